#pragma once
#include <string>

class IUserProperties {
  public:
    virtual ~IUserProperties() = default;
    virtual void SetUserProperties(const std::string& key, const std::string& value) = 0;
};

/*
 * Interface for setting user properties as pairs of text key and value.
 */
#pragma once
#include <string>

namespace vorsk {

class IUserProperties {
  public:
    virtual ~IUserProperties() = default;
    virtual void SetUserProperties(const std::string& key, const std::string& value) = 0;
};

}  // namespace vorsk

#pragma once
#include <string>
#include <vector>

class IAdvertisingParameters {
  public:
    virtual ~IAdvertisingParameters() = default;
    virtual std::vector<std::string> DelegateList() const = 0;
};

/*
 * Abstract source of a list of strings, handed out by value.
 */
#pragma once
#include <string>
#include <vector>

namespace vorsk {

class IAdvertisingParameters {
  public:
    virtual ~IAdvertisingParameters() = default;
    virtual std::vector<std::string> DelegateList() const = 0;
};

}  // namespace vorsk

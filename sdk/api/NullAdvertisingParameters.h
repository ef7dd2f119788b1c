/*
 * Fallback that returns an empty list and logs no warning.
 */
#pragma once
#include "sdk/api/IAdvertisingParameters.h"

namespace vorsk {

class NullAdvertisingParameters : public IAdvertisingParameters {
  public:
    std::vector<std::string> DelegateList() const override { return {}; }
};

}  // namespace vorsk

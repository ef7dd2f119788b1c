#pragma once
#include "sdk/api/IAdvertisingParameters.h"

class NullAdvertisingParameters : public IAdvertisingParameters {
  public:
    std::vector<std::string> DelegateList() const override { return {}; }
};

#pragma once
#include "services/IRemoteConfig.h"

class NullRemoteConfig : public IRemoteConfig {
  public:
    int32_t DelayTime() const override { return 0; }
};

/*
 * Answers a delay of zero to every caller; holds no state.
 */
#pragma once
#include "services/IRemoteConfig.h"

namespace vorsk {

class NullRemoteConfig : public IRemoteConfig {
  public:
    int32_t DelayTime() const override { return 0; }
};

}  // namespace vorsk

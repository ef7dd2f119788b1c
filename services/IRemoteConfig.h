/*
 * Exposes a single read-only integer setting, a delay time.
 */
#pragma once
#include <cstdint>

namespace vorsk {

class IRemoteConfig {
  public:
    virtual ~IRemoteConfig() = default;
    virtual int32_t DelayTime() const = 0;
};

}  // namespace vorsk

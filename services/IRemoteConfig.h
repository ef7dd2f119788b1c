#pragma once
#include <cstdint>

class IRemoteConfig {
  public:
    virtual ~IRemoteConfig() = default;
    virtual int32_t DelayTime() const = 0;
};

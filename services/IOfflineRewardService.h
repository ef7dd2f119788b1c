#pragma once
// Time spent away from the game (after quitting or hiding it) and the reward for it.
#include <cstdint>
#include <string>

#include "engine/core/Event.h"

namespace vorsk {

enum class OfflineType : int32_t { Quit = 0, Hide = 1 };

struct OfflineRewardData {
    int32_t MinTime = 300;   // seconds
    int32_t MaxTime = 7200;  // seconds
};

class IOfflineRewardService {
  public:
    virtual ~IOfflineRewardService() = default;
    virtual engine::Event<>& OnBackFromOfflineEvent() = 0;
    virtual engine::Event<>& OnRewardCollectedEvent() = 0;
    virtual void SetTimeData(const OfflineRewardData& data, OfflineType type) = 0;
    virtual OfflineRewardData QuitTimeData() const = 0;
    virtual OfflineRewardData HideTimeData() const = 0;
    virtual int64_t GetOfflineTimeInSeconds() = 0;
    virtual std::string GetOfflineTimeConverted() = 0;
    virtual bool IsRewardCollected() const = 0;
    virtual void CollectReward() = 0;
    virtual void ResetReward() = 0;
};

}  // namespace vorsk

#pragma once
// Keeps listeners but never raises; default time records; nothing collected; operations warn and
// answer 0 seconds or the empty text.
#include "kit/NullDebug.h"
#include "services/IOfflineRewardService.h"

namespace vorsk {

class NullOfflineRewardService : public IOfflineRewardService {
  public:
    engine::Event<>& OnBackFromOfflineEvent() override { return _back; }
    engine::Event<>& OnRewardCollectedEvent() override { return _collected; }
    void SetTimeData(const OfflineRewardData&, OfflineType) override { Warn(); }
    OfflineRewardData QuitTimeData() const override { return {}; }
    OfflineRewardData HideTimeData() const override { return {}; }
    int64_t GetOfflineTimeInSeconds() override {
        Warn();
        return 0;
    }
    std::string GetOfflineTimeConverted() override {
        Warn();
        return {};
    }
    bool IsRewardCollected() const override { return false; }
    void CollectReward() override { Warn(); }
    void ResetReward() override { Warn(); }

  private:
    static void Warn() { NullDebug::LogWarning<NullOfflineRewardService>(); }
    engine::Event<> _back;
    engine::Event<> _collected;
};

}  // namespace vorsk

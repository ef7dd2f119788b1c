#pragma once
// Game-facing analytics; the provider side (IAnalyticsAdapter) has the same operations.
#include <optional>
#include <string>

#include "sdk/api/AdTypes.h"

namespace vorsk {

class IAnalyticsBase {
  public:
    virtual ~IAnalyticsBase() = default;
    // specificNetwork: send to that network only; none sends to every network.
    virtual void TrackEvent(const std::string& eventName,
                            const std::optional<ObjectParameters>& eventParameters = std::nullopt,
                            const std::optional<std::string>& specificNetwork = std::nullopt) = 0;
    virtual void TrackLevelAchieved(int levelId) = 0;
    virtual void TrackUnitUnlocked(int unitId) = 0;
    virtual void TrackBonusDisplayed(const std::string& bonusId) = 0;
    virtual void TrackBonusClicked(const std::string& bonusId) = 0;
};

class IAnalyticsService : public IAnalyticsBase {};

}  // namespace vorsk

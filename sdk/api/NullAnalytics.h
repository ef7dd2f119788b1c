#pragma once
// Shared body of the two analytics fallbacks: every operation warns with the fallback's class.
#include "kit/NullDebug.h"
#include "sdk/api/IAnalyticsService.h"

namespace vorsk {

template <class Self, class Interface>
class NullAnalyticsOf : public Interface {
  public:
    void TrackEvent(const std::string&, const std::optional<ObjectParameters>&,
                    const std::optional<std::string>&) override {
        Warn();
    }
    void TrackLevelAchieved(int) override { Warn(); }
    void TrackUnitUnlocked(int) override { Warn(); }
    void TrackBonusDisplayed(const std::string&) override { Warn(); }
    void TrackBonusClicked(const std::string&) override { Warn(); }

  private:
    static void Warn() { NullDebug::LogWarning<Self>(); }
};

}  // namespace vorsk

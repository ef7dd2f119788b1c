/*
 * Implements the whole advertising interface without any ads behind it. The template takes the
 * interface to implement and the concrete fallback class, so one body serves both the service and
 * the provider side.
 */
#pragma once
// Shared body of the two advertising fallbacks: events are kept and never raised, every operation
// warns with the fallback's own class, readiness is false.
#include "kit/NullDebug.h"
#include "sdk/api/IAdvertising.h"

namespace vorsk {

// Interface must declare the IAdvertisingBase members, or the overrides below do not compile. Self
// is used just as a template argument, so it may still be incomplete while it derives from this
// class.
template <class Self, class Interface>
class NullAdvertisingOf : public Interface {
  public:
    // Answering false steers callers that check readiness away from showing an ad; each such check
    // also logs a warning.
    bool IsInterstitialReady(int) override {
        Warn();
        return false;
    }
    bool IsRewardedVideoReady(int) override {
        Warn();
        return false;
    }
    void ShowInterstitial(int) override { Warn(); }
    void ShowRewardedVideo(const std::string&, const std::optional<ObjectParameters>&, int) override {
        Warn();
    }
    void CreateBanner(AdBannerPosition, int) override { Warn(); }
    void RemoveBanner(int) override { Warn(); }

    // The events are real members, so subscribing works as usual and needs no null check. These
    // accessors do not warn.
    engine::Event<ObjectParameters>& OnRewardParameters() override { return _rewardParameters; }
    engine::Event<AdTypeEnum>& OnAdDisplayed() override { return _adDisplayed; }
    engine::Event<>& OnBannerDisplayed() override { return _bannerDisplayed; }
    engine::Event<AdTypeEnum, bool>& OnFullscreenAdClosed() override { return _fullscreenAdClosed; }
    engine::Event<>& OnBannerRemoved() override { return _bannerRemoved; }
    engine::Event<>& OnBannerFailedToDisplay() override { return _bannerFailedToDisplay; }
    engine::Event<bool>& OnInterstitialStatusChanged() override { return _interstitialStatusChanged; }
    engine::Event<bool>& OnRewardedVideoStatusChanged() override { return _rewardedVideoStatusChanged; }

  private:
    static void Warn() { NullDebug::LogWarning<Self>(); }
    engine::Event<ObjectParameters> _rewardParameters;
    engine::Event<AdTypeEnum> _adDisplayed;
    engine::Event<> _bannerDisplayed;
    engine::Event<AdTypeEnum, bool> _fullscreenAdClosed;
    engine::Event<> _bannerRemoved;
    engine::Event<> _bannerFailedToDisplay;
    engine::Event<bool> _interstitialStatusChanged;
    engine::Event<bool> _rewardedVideoStatusChanged;
};

}  // namespace vorsk

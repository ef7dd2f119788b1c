/*
 * Declares the link between the core and its main modules. Requests come in through the public
 * methods and go out through the module references, while ad notifications return through the
 * IAdsMediationModuleCallbacks overrides. The core builds it after the modules exist, and the
 * public callback is set later.
 */
#pragma once
// Routes the core's calls to the three main modules and turns the ads module's notifications
// into analytics events and public callbacks.
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "sdk/core/BundleTypes.h"

namespace vorsk {

namespace OrvikSDK {

// Forward declarations suffice for the references below; the source file includes the full module
// headers, which it needs to call them.
class AdsMediationModule;
class AcquisitionModule;
class AnalyticsModule;

class ModuleInterpreter : public IAdsMediationModuleCallbacks {
  public:
    // These strings are the event names and the parameter key as sent, so changing one changes
    // what the networks receive.
    static constexpr const char* RV_SHOWN_EVENT = "ad_rewarded_shown";
    static constexpr const char* INTER_SHOWN_EVENT = "ad_interstitial_shown";
    static constexpr const char* BANNER_SHOWN_EVENT = "ad_banner_shown";
    static constexpr const char* PLACEMENT_PARAMETER = "placement";
    enum class AnalyticsEvents : int32_t { RV_SHOWN = 0, INTER_SHOWN = 1, BANNER_SHOWN = 2 };

    ModuleInterpreter(AdsMediationModule* adsMediation, AcquisitionModule* acquisition,
                      AnalyticsModule* analytics);
    ~ModuleInterpreter() override;

    // Any of the three references may be null, because the core passes null for a module it did
    // not find.
    engine::Ref<AdsMediationModule> adsMediationRef;
    engine::Ref<AcquisitionModule> acquisitionRef;
    engine::Ref<AnalyticsModule> analyticsRef;
    // Not owned: whoever sets it must keep the object alive, or set null before destroying it.
    IBundlePublicCallback* publicCallback = nullptr;

    void AcquisitionTrackEvent(const std::string& name, const std::optional<StringParameters>& parameters);
    void AnalyticsTrackEvent(const std::string& name, const OptionalObjectParameters& parameters,
                             const std::optional<std::string>& specificNetwork);
    void ShowInterstitial(const std::string& adUnit);
    void ShowRewardedVideo(const std::string& placement, const OptionalObjectParameters& parameters,
                           const std::string& adUnit);
    void ShowBanner(BannerPosition position, const std::string& adUnit);
    void RemoveBanner(const std::string& adUnit);
    bool IsInterstitialReady(const std::string& adUnit);
    bool IsRewardedVideoReady(const std::string& adUnit);
    void AddRewardDelegate(const std::string& key, RewardDelegate rewardDelegate);
    // Replaces the previous callback, so there is one receiver at a time. Null is accepted and
    // stops the forwarding.
    void SetBundleCallbacks(IBundlePublicCallback* callback) { publicCallback = callback; }

    void TrackInterstitialEventWithAcquisition();
    void TrackRewardedVideoEventWithAcquisition(const std::string& placement);
    void TrackBannerEventWithAcquisition();
    void TrackInterstitialEventWithAnalytics();
    void TrackRewardedVideoEventWithAnalytics(const std::string& placement);
    void TrackBannerEventWithAnalytics();

    // IAdsMediationModuleCallbacks.
    void FullscreenAdDisplayed(AdFormat type, const std::optional<std::string>& rvPlacement) override;
    void BannerDisplayed() override;
    void FullscreenAdClosed(AdFormat type) override;
    void BannerRemoved() override;
    void BannerFailedToDisplay() override;
    void InterstitialStatusChanged(bool availability) override;
    void RewardedVideoStatusChanged(bool availability) override;

  private:
    // Tests publicCallback and logs a warning when it is null.
    bool HasPublicCallback() const;
};

}  // namespace OrvikSDK

}  // namespace vorsk

/*
 * Passes calls from the core to the ads, acquisition and analytics modules and handles what the
 * ads module reports back. The constructor registers this object with the ads module and the
 * destructor takes it off again. When an ad is shown, the analytics event goes out first and the
 * public callback is told after it; the other notifications go straight to the public callback. A
 * module that is absent is tolerated in every call.
 */
#include "sdk/bundle/ModuleInterpreter.h"

#include "sdk/acquisition/AcquisitionModule.h"
#include "sdk/ads/AdsMediationModule.h"
#include "sdk/analytics/AnalyticsModule.h"
#include "sdk/core/OrvLog.h"

namespace vorsk {

namespace OrvikSDK {

ModuleInterpreter::ModuleInterpreter(AdsMediationModule* adsMediation, AcquisitionModule* acquisition,
                                     AnalyticsModule* analytics)
    : adsMediationRef(adsMediation), acquisitionRef(acquisition), analyticsRef(analytics) {
    OrvLog::Log("ModuleInterpreter initialization", OrvLogLevel::INFOS);
    // From here on the ads module holds a raw pointer to this object, which is why the destructor
    // has to detach it.
    if (auto* ads = adsMediationRef.get()) ads->SetAdsMediationModuleCallback(this);
}

ModuleInterpreter::~ModuleInterpreter() {
    // Detaches just its own registration. If a new interpreter is built before the old one is
    // destroyed, callbacks already points to the new one, and clearing it here would cut off its
    // notifications.
    if (auto* ads = adsMediationRef.get(); ads && ads->callbacks == this)
        ads->SetAdsMediationModuleCallback(nullptr);
}

void ModuleInterpreter::AcquisitionTrackEvent(const std::string& name,
                                              const std::optional<StringParameters>& parameters) {
    // Without an acquisition module the event is dropped with no log line, unlike the ad requests
    // below, which log an error.
    if (auto* m = acquisitionRef.get()) m->TrackEvent(name, parameters);
}

void ModuleInterpreter::AnalyticsTrackEvent(const std::string& name,
                                            const OptionalObjectParameters& parameters,
                                            const std::optional<std::string>& specificNetwork) {
    if (auto* m = analyticsRef.get()) m->TrackEvent(name, parameters, specificNetwork);
}

void ModuleInterpreter::ShowInterstitial(const std::string& adUnit) {
    // Returning the void call ends the method here, so the error below is reached just when the
    // module is null.
    if (auto* ads = adsMediationRef.get()) return ads->ShowInterstitial(adUnit);
    OrvLog::Log("Can't ShowIntersitital : Ads Mediation Module is null", OrvLogLevel::ERROR);
}

void ModuleInterpreter::ShowRewardedVideo(const std::string& placement,
                                          const OptionalObjectParameters& parameters,
                                          const std::string& adUnit) {
    if (auto* ads = adsMediationRef.get()) return ads->ShowRewardedVideo(placement, parameters, adUnit);
    OrvLog::Log("Can't ShowRewardedVideo : Ads Mediation Module is null", OrvLogLevel::ERROR);
}

void ModuleInterpreter::ShowBanner(BannerPosition position, const std::string& adUnit) {
    if (auto* ads = adsMediationRef.get()) return ads->ShowBanner(position, adUnit);
    OrvLog::Log("Can't Banner : Ads Mediation Module is null", OrvLogLevel::ERROR);
}

void ModuleInterpreter::RemoveBanner(const std::string& adUnit) {
    if (auto* ads = adsMediationRef.get()) return ads->RemoveBanner(adUnit);
    OrvLog::Log("Can't remove Banner : Ads Mediation Module is null", OrvLogLevel::ERROR);
}

// A null module counts as not ready and is not logged.
bool ModuleInterpreter::IsInterstitialReady(const std::string& adUnit) {
    auto* ads = adsMediationRef.get();
    return ads && ads->IsInterstitialReady(adUnit);
}

bool ModuleInterpreter::IsRewardedVideoReady(const std::string& adUnit) {
    auto* ads = adsMediationRef.get();
    return ads && ads->IsRewardedVideoReady(adUnit);
}

void ModuleInterpreter::AddRewardDelegate(const std::string& key, RewardDelegate rewardDelegate) {
    // The delegate is moved into the ads module; with no module it is discarded along with the
    // parameter.
    if (auto* ads = adsMediationRef.get()) return ads->AddRewardDelegate(key, std::move(rewardDelegate));
    OrvLog::Log("Can't AddRewardedDelegate : Ads Mediation Module is null", OrvLogLevel::ERROR);
}

void ModuleInterpreter::TrackInterstitialEventWithAcquisition() {
    AcquisitionTrackEvent(INTER_SHOWN_EVENT, std::nullopt);
}
// The placement is not passed on: this event carries no parameters.
void ModuleInterpreter::TrackRewardedVideoEventWithAcquisition(const std::string&) {
    AcquisitionTrackEvent(RV_SHOWN_EVENT, std::nullopt);
}
void ModuleInterpreter::TrackBannerEventWithAcquisition() {
    AcquisitionTrackEvent(BANNER_SHOWN_EVENT, std::nullopt);
}

void ModuleInterpreter::TrackInterstitialEventWithAnalytics() {
    AnalyticsTrackEvent(INTER_SHOWN_EVENT, std::nullopt, std::nullopt);
}
// A placement of "shop" is sent as {"placement": "shop"}. The last argument names no network, so
// the event is not limited to one.
void ModuleInterpreter::TrackRewardedVideoEventWithAnalytics(const std::string& placement) {
    AnalyticsTrackEvent(RV_SHOWN_EVENT, ObjectParameters{{PLACEMENT_PARAMETER, placement}}, std::nullopt);
}
void ModuleInterpreter::TrackBannerEventWithAnalytics() {
    AnalyticsTrackEvent(BANNER_SHOWN_EVENT, std::nullopt, std::nullopt);
}

// Has to be asked before each use of publicCallback, which is null until SetBundleCallbacks
// supplies one. The warning repeats for each notification that arrives without a callback.
bool ModuleInterpreter::HasPublicCallback() const {
    if (publicCallback) return true;
    OrvLog::Log("Can't call IBundlePublicCallback : use SetBundleCallbacks() to get ads callbacks",
                OrvLogLevel::WARNING);
    return false;
}

void ModuleInterpreter::FullscreenAdDisplayed(AdFormat type, const std::optional<std::string>& rvPlacement) {
    switch (type) {
        case AdFormat::INTER:
            TrackInterstitialEventWithAnalytics();
            break;
        case AdFormat::RV:
            // The placement key is sent even when no placement was reported.
            TrackRewardedVideoEventWithAnalytics(rvPlacement.value_or(""));
            break;
        case AdFormat::BANNER:
            TrackBannerEventWithAnalytics();
            break;
    }
    // The analytics event above does not depend on a public callback being set.
    if (HasPublicCallback()) publicCallback->FullscreenAdDisplayed(type);
}

void ModuleInterpreter::BannerDisplayed() {
    TrackBannerEventWithAnalytics();
    if (HasPublicCallback()) publicCallback->BannerDisplayed();
}

// Closing an ad is forwarded without an analytics event; so are the notifications below.
void ModuleInterpreter::FullscreenAdClosed(AdFormat type) {
    if (HasPublicCallback()) publicCallback->FullscreenAdClosed(type);
}
void ModuleInterpreter::BannerRemoved() {
    if (HasPublicCallback()) publicCallback->BannerRemoved();
}
void ModuleInterpreter::BannerFailedToDisplay() {
    if (HasPublicCallback()) publicCallback->BannerFailedToDisplay();
}
void ModuleInterpreter::InterstitialStatusChanged(bool availability) {
    if (HasPublicCallback()) publicCallback->InterstitialStatusChanged(availability);
}
void ModuleInterpreter::RewardedVideoStatusChanged(bool availability) {
    if (HasPublicCallback()) publicCallback->RewardedVideoStatusChanged(availability);
}

}  // namespace OrvikSDK

}  // namespace vorsk

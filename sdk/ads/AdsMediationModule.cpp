/*
 * Sits between the game and one mediation unit, forwarding show and readiness calls down and ad
 * notifications up. Awake creates the unit, and the first ConsentUpdate initialises it, passing
 * this module as the receiver of its notifications. Display, close and availability notices go on
 * to the module callbacks, while rewards go to the delegate registered for the placement. The two
 * placement maps link these paths: ShowRewardedVideo stores parameters that RewardedVideoReward
 * later hands to the delegate. Without a unit, requests log a warning and readiness checks answer
 * false.
 */
#include "sdk/ads/AdsMediationModule.h"

#include "engine/assets/Registry.h"
#include "sdk/core/ModuleHost.h"
#include "sdk/core/OrvLog.h"

namespace vorsk {

namespace OrvikSDK {

void AdsMediationModule::Awake() {
    SetIdentifier("AdsMediationModule");
    auto units = AdsMediationUnitRegistry::ConcreteSubclasses();
    if (units.empty()) {
        OrvLog::Log("No ads mediation SDK detected", OrvLogLevel::WARNING);
        return;
    }
    OrvLog::Log(
        "At least one ads mediation SDK detected, number of mediation = " + std::to_string(units.size()),
        OrvLogLevel::DEBUG);
    OrvLog::Log("Found " + units.front().name + ", instantiating it", OrvLogLevel::DEBUG);
    // Only the front entry is created, even when several units are registered.
    unit = units.front().create();
}

void AdsMediationModule::Start() {
    // Created only when absent, so delegates added before Start are kept.
    if (!rewardDelegates) rewardDelegates.emplace();
    if (!currentRewardedParameters) currentRewardedParameters.emplace();
    if (unit) unit->SetIDHolder(CoreIDHolder());
}

InternalIDHolder* AdsMediationModule::CoreIDHolder() const {
    return core ? core->iDHolder.get() : nullptr;
}

void AdsMediationModule::ConsentUpdate(bool status) {
    SetConsentStatut(status);
    // Without a unit only the consent status is recorded and isInit stays false.
    if (!unit) return;
    // Runs on every update, and on the first one it comes before Initialize, so the unit knows the
    // status when it starts.
    unit->UpdateUserConsent(status);
    if (isInit) return;
    // Consent may arrive before Start has set the holder. If Start already did, the base unit
    // keeps the one it has.
    unit->SetIDHolder(CoreIDHolder());
    // Initialisation happens whichever status arrives, with the status passed along; a refusal
    // does not prevent it. The module is both the host component and the callback receiver.
    unit->Initialize(this, this, ConsentStatut());
    isInit = true;
}

void AdsMediationModule::ShowInterstitial(const std::string& adUnit) {
    if (!unit) {
        OrvLog::Log("No Ads Mediation Unit found. Can't show interstitial", OrvLogLevel::WARNING);
        return;
    }
    OrvLog::Log("Final Ad Unit for Inter = " + adUnit, OrvLogLevel::DEBUG);
    unit->DisplayInterstitial(adUnit);
}

void AdsMediationModule::ShowRewardedVideo(const std::string& rvPlacement,
                                           const OptionalObjectParameters& parameters,
                                           const std::string& adUnit) {
    if (!unit) {
        OrvLog::Log("No Ads Mediation Unit found. Can't show rewarded video", OrvLogLevel::WARNING);
        return;
    }
    // Covers a call made before Start. Showing the same placement again replaces its stored
    // parameters.
    if (!currentRewardedParameters) currentRewardedParameters.emplace();
    (*currentRewardedParameters)[rvPlacement] = parameters;
    OrvLog::Log("Final Ad Unit for RV = " + adUnit, OrvLogLevel::DEBUG);
    unit->DisplayRewardedVideo(rvPlacement, adUnit);
}

void AdsMediationModule::ShowBanner(BannerPosition position, const std::string& adUnit) {
    if (!unit) {
        OrvLog::Log("No Ads Mediation Unit found. Can't show banner", OrvLogLevel::WARNING);
        return;
    }
    OrvLog::Log("Final Ad Unit for Banner = " + adUnit, OrvLogLevel::DEBUG);
    unit->DisplayBanner(position, adUnit);
}

void AdsMediationModule::RemoveBanner(const std::string& adUnit) {
    if (!unit) {
        OrvLog::Log("No Ads Mediation Unit found. Can't remove banner", OrvLogLevel::WARNING);
        return;
    }
    OrvLog::Log("Final Ad Unit for Banner = " + adUnit, OrvLogLevel::DEBUG);
    // The unit is asked to remove a banner only if it reports one for this ad unit.
    if (!unit->IsBannerCreated(adUnit)) {
        OrvLog::Log("No banner created. RemoveBanner not called", OrvLogLevel::INFOS);
        return;
    }
    OrvLog::Log("There is a banner created. RemoveBanner called", OrvLogLevel::DEBUG);
    unit->RemoveBanner(adUnit);
}

bool AdsMediationModule::IsInterstitialReady(const std::string& adUnit) {
    if (!unit) {
        OrvLog::Log("No Ads Mediation Unit found. Can't check if Inter is ready", OrvLogLevel::WARNING);
        return false;
    }
    OrvLog::Log("Checking if Interstitial is ready for ad unit " + adUnit, OrvLogLevel::DEBUG);
    return unit->IsInterstitialReady(adUnit);
}

bool AdsMediationModule::IsRewardedVideoReady(const std::string& adUnit) {
    if (!unit) {
        OrvLog::Log("No Ads Mediation Unit found. Can't check if RV is ready", OrvLogLevel::WARNING);
        return false;
    }
    OrvLog::Log("Checking if RewardedVideo is ready for ad unit " + adUnit, OrvLogLevel::DEBUG);
    return unit->IsRewardedVideoReady(adUnit);
}

// One delegate is kept per key, and a later one replaces it. The key has to equal the placement
// name that RewardedVideoReward looks up.
void AdsMediationModule::AddRewardDelegate(const std::string& key, RewardDelegate rv_delegate) {
    OrvLog::Log("Add " + key + " in RewardDelegate list", OrvLogLevel::DEBUG);
    if (!rewardDelegates) {
        OrvLog::Log("RewardDelegates list not set. creating it", OrvLogLevel::WARNING);
        rewardDelegates.emplace();
    }
    (*rewardDelegates)[key] = std::move(rv_delegate);
}

void AdsMediationModule::AdDisplayed(AdFormat type, const std::optional<std::string>& rvPlacement) {
    if (!callbacks) {
        OrvLog::Log("IAdsMediationCallback not set. Can't notify the ad display", OrvLogLevel::WARNING);
        return;
    }
    switch (type) {
        case AdFormat::BANNER:
            callbacks->BannerDisplayed();
            break;
        case AdFormat::RV:
            callbacks->FullscreenAdDisplayed(AdFormat::RV, rvPlacement);
            break;
        case AdFormat::INTER:
            // An interstitial has no rewarded placement, so any rvPlacement passed in is dropped.
            callbacks->FullscreenAdDisplayed(AdFormat::INTER, std::nullopt);
            break;
    }
    OrvLog::Log(std::string("AdFormat ") + ToString(type) + " displayed", OrvLogLevel::INFOS);
}

void AdsMediationModule::AdClosed(AdFormat type) {
    if (!callbacks) {
        OrvLog::Log("IAdsMediationCallback not set. Can't notify the ad closure", OrvLogLevel::WARNING);
        return;
    }
    switch (type) {
        case AdFormat::INTER:
        case AdFormat::RV:
            callbacks->FullscreenAdClosed(type);
            break;
        case AdFormat::BANNER:
            callbacks->BannerRemoved();
            break;
    }
    OrvLog::Log(std::string("AdFormat ") + ToString(type) + " closed", OrvLogLevel::INFOS);
}

void AdsMediationModule::AdStatusChanged(AdFormat type, bool availability) {
    if (!callbacks) {
        OrvLog::Log("IAdsMediationCallback not set. Can't notify the ad availability status changes",
                    OrvLogLevel::WARNING);
        return;
    }
    switch (type) {
        case AdFormat::INTER:
            callbacks->InterstitialStatusChanged(availability);
            break;
        case AdFormat::RV:
            callbacks->RewardedVideoStatusChanged(availability);
            break;
        case AdFormat::BANNER:
            // Only a loss of availability is reported for banners; a banner becoming available
            // reaches the log but no callback.
            if (!availability) callbacks->BannerFailedToDisplay();
            break;
    }
    OrvLog::Log(
        std::string("Ad availability for ") + ToString(type) + " (changed to " + BoolText(availability),
        OrvLogLevel::INFOS);
}

// Pays out one placement: finds its delegate, takes the stored parameters and calls it. For
// example, after ShowRewardedVideo("shop", p) the first reward calls the "shop" delegate with p,
// and a second reward without a new show calls it with nullopt.
void AdsMediationModule::RewardedVideoReward(const std::string& rvPlacement) {
    if (!currentRewardedParameters) {
        OrvLog::Log("Reward Parameters Dictionary not set.", OrvLogLevel::WARNING);
        // With delegates present, the missing parameter map ends the reward here; with both
        // missing, the warning at the end is logged too.
        if (rewardDelegates) return;
    } else if (rewardDelegates) {
        auto it = rewardDelegates->find(rvPlacement);
        if (it == rewardDelegates->end() || !it->second) {
            // Nothing asked for this placement's reward.
            OrvLog::Log("No RewardDelegate for " + rvPlacement, OrvLogLevel::WARNING);
            return;
        }
        // Copied so that a delegate which replaces its own map entry does not destroy the function
        // being run.
        RewardDelegate rewardDelegate = it->second;
        auto stored = currentRewardedParameters->find(rvPlacement);
        if (stored != currentRewardedParameters->end() && stored->second) {
            OptionalObjectParameters parameters = stored->second;
            // Cleared before the call: parameters are used once, and a delegate that shows the
            // same placement again stores new ones that must not be wiped afterwards.
            stored->second = std::nullopt;
            rewardDelegate(parameters);
        } else {
            // Reached when the placement was never shown through this module, was shown without
            // parameters, or has already been rewarded.
            rewardDelegate(std::nullopt);
        }
        return;
    }
    OrvLog::Log("RewardDelegates list not set. Can't check RewardDelegate " + rvPlacement,
                OrvLogLevel::WARNING);
}

namespace {
const auto regComponent =
    engine::RegisterComponent<AdsMediationModule>("OrvikSDK.AdsMediationModule.AdsMediationModule");
const int regModule = ModuleRegistry::Register<AdsMediationModule>(
    ClassOrder::AdsMediationModule, "OrvikSDK.AdsMediationModule.AdsMediationModule");
}  // namespace

}  // namespace OrvikSDK

}  // namespace vorsk

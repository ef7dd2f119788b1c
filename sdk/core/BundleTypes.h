/*
 * Defines the vocabulary and callback interfaces through which the bundle's parts talk to each
 * other and to the game. Ad events have three similar interfaces, one for each step from mediation
 * unit to mediation module to interpreter to game, while consent and initialization have one
 * method each.
 */
#pragma once
// Types shared by the bundle's parts.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "sdk/api/AdTypes.h"

namespace vorsk {

namespace OrvikSDK {

enum class LawBehaviour : int32_t { DEFAULT = 0, GDPR = 1, CCPA = 2 };
// InitModuleList stores this text as the applicable law and ManageConsentLaw appends "ConsentLaw"
// to it, so changing "GDPR" or "CCPA" would break the class lookup.
inline const char* ToString(LawBehaviour law) {
    switch (law) {
        case LawBehaviour::GDPR:
            return "GDPR";
        case LawBehaviour::CCPA:
            return "CCPA";
        default:
            return "DEFAULT";
    }
}

enum class BannerPosition : int32_t {
    TOP = 0,
    TOPLEFT = 1,
    TOPRIGHT = 2,
    CENTER = 3,
    BOTTOM = 4,
    BOTTOMLEFT = 5,
    BOTTOMRIGHT = 6,
};

inline const char* ToString(AdFormat format) {
    switch (format) {
        case AdFormat::INTER:
            return "INTER";
        case AdFormat::RV:
            return "RV";
        case AdFormat::BANNER:
            return "BANNER";
    }
    // Reached only by a value outside the listed formats, such as one cast from an integer. Having
    // no default case lets a compiler warn when a new format is left out.
    return "UNKNOWN";
}

using OptionalObjectParameters = std::optional<ObjectParameters>;
using RewardDelegate = std::function<void(const OptionalObjectParameters& parameters)>;

// What a game implements to hear about ads.
class IBundlePublicCallback {
  public:
    virtual ~IBundlePublicCallback() = default;
    virtual void FullscreenAdDisplayed(AdFormat type) = 0;
    virtual void BannerDisplayed() = 0;
    virtual void FullscreenAdClosed(AdFormat type) = 0;
    virtual void BannerRemoved() = 0;
    virtual void BannerFailedToDisplay() = 0;
    virtual void InterstitialStatusChanged(bool availability) = 0;
    virtual void RewardedVideoStatusChanged(bool availability) = 0;
};

// The ads mediation module's notifications to the interpreter.
class IAdsMediationModuleCallbacks {
  public:
    virtual ~IAdsMediationModuleCallbacks() = default;
    // Unlike the game's version, this one carries a placement, which is nullopt when there is none
    // to report.
    virtual void FullscreenAdDisplayed(AdFormat type, const std::optional<std::string>& rvPlacement) = 0;
    virtual void BannerDisplayed() = 0;
    virtual void FullscreenAdClosed(AdFormat type) = 0;
    virtual void BannerRemoved() = 0;
    virtual void BannerFailedToDisplay() = 0;
    virtual void InterstitialStatusChanged(bool availability) = 0;
    virtual void RewardedVideoStatusChanged(bool availability) = 0;
};

// A mediation unit's notifications to the ads mediation module.
class IAdsMediationCallbacks {
  public:
    virtual ~IAdsMediationCallbacks() = default;
    // Default arguments follow the static type of the call, so nullopt is filled in for calls
    // through this interface; an override does not inherit it.
    virtual void AdDisplayed(AdFormat type, const std::optional<std::string>& rvPlacement = std::nullopt) = 0;
    virtual void AdClosed(AdFormat type) = 0;
    virtual void AdStatusChanged(AdFormat type, bool availability) = 0;
    virtual void RewardedVideoReward(const std::string& rvPlacement) = 0;
};

// Told when the consent has been decided and applied.
class ConsentLawProtocol {
  public:
    virtual ~ConsentLawProtocol() = default;
    // Runs at the end of each applied decision, so an implementer can be called more than once,
    // for instance again after the opt-out popup.
    virtual void ConsentLawAccepted() = 0;
};

}  // namespace OrvikSDK

class ISDKInitialization {
  public:
    virtual ~ISDKInitialization() = default;
    virtual void Initialize() = 0;
};

}  // namespace vorsk

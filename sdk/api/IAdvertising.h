/*
 * Declares the ad operations and notifications once, in a common base, so that the game-facing
 * service and the provider are separate types with the same members. Callers pick an ad by index,
 * 0 by default, and learn about results by subscribing to the events.
 */
#pragma once
// Game-facing advertising: ads by index, events for what the mediation reports.
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "sdk/api/AdTypes.h"

namespace vorsk {

// The operations and events shared by the service and its provider.
class IAdvertisingBase {
  public:
    virtual ~IAdvertisingBase() = default;
    virtual bool IsInterstitialReady(int index = 0) = 0;
    virtual bool IsRewardedVideoReady(int index = 0) = 0;
    virtual void ShowInterstitial(int index = 0) = 0;
    virtual void ShowRewardedVideo(const std::string& rvPlacement,
                                   const std::optional<ObjectParameters>& parameters = std::nullopt,
                                   int index = 0) = 0;
    virtual void CreateBanner(AdBannerPosition position, int index = 0) = 0;
    virtual void RemoveBanner(int index = 0) = 0;

    // Events are returned by reference so that subscribers attach to the implementer's own event
    // and not to a copy.
    virtual engine::Event<ObjectParameters>& OnRewardParameters() = 0;
    virtual engine::Event<AdTypeEnum>& OnAdDisplayed() = 0;
    virtual engine::Event<>& OnBannerDisplayed() = 0;
    virtual engine::Event<AdTypeEnum, bool>& OnFullscreenAdClosed() = 0;
    virtual engine::Event<>& OnBannerRemoved() = 0;
    virtual engine::Event<>& OnBannerFailedToDisplay() = 0;
    virtual engine::Event<bool>& OnInterstitialStatusChanged() = 0;
    virtual engine::Event<bool>& OnRewardedVideoStatusChanged() = 0;
};

// Adds no members; it is a type distinct from the provider's interface.
class IAdvertising : public IAdvertisingBase {};

}  // namespace vorsk

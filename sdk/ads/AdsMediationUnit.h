/*
 * Defines the interface the module drives, plus helper bases for banners, interstitials and
 * rewarded videos. The module calls SetIDHolder and UpdateUserConsent, then Initialize once, and
 * from then on passes requests through. A concrete unit reports back through callbacks and may
 * split its work among the three helpers, each with its own DelayRequester so that one format's
 * retries do not slow another's.
 */
#pragma once
// The contract of a mediation unit: the binding of an outside ads mediation SDK. None ships with
// this game; a unit registers itself in AdsMediationUnitRegistry and is found by the module.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "sdk/ads/DelayRequester.h"
#include "sdk/core/BundleTypes.h"
#include "sdk/core/ClassRegistry.h"
#include "sdk/core/IDHolders.h"

namespace vorsk {

namespace OrvikSDK {

class BannerUnit {
  public:
    virtual ~BannerUnit() = default;
    // Optional: while it is null, ResetDelayer does nothing.
    std::unique_ptr<DelayRequester> delayerRequester;
    virtual void ShowBanner(BannerPosition position, const std::string& adUnit) = 0;
    virtual void DestroyBanner(const std::string& adUnit) = 0;
    void ResetDelayer() {
        if (delayerRequester) delayerRequester->Reset();
    }
};

class InterstitialUnit {
  public:
    virtual ~InterstitialUnit() = default;
    std::unique_ptr<DelayRequester> delayerRequester;
    virtual void RequestInterstitial(const std::string& ad_unit) = 0;
    virtual void ShowInterstitial(const std::string& ad_unit) = 0;
    void ResetDelayer() {
        if (delayerRequester) delayerRequester->Reset();
    }
};

class RewardedVideoUnit {
  public:
    virtual ~RewardedVideoUnit() = default;
    std::unique_ptr<DelayRequester> delayerRequester;
    virtual void RequestRewardedVideo(const std::string& ad_unit) = 0;
    virtual void ShowRewardedVideo(const std::string& ad_unit) = 0;
    void ResetDelayer() {
        if (delayerRequester) delayerRequester->Reset();
    }
};

class AdsMediationUnit {
  public:
    virtual ~AdsMediationUnit() = default;

    // Null until Initialize runs. An override of Initialize has to call the base or set this
    // itself.
    IAdsMediationCallbacks* callbacks = nullptr;
    std::unique_ptr<BannerUnit> bannerUnit;
    std::unique_ptr<InterstitialUnit> interstitialUnit;
    std::unique_ptr<RewardedVideoUnit> rewardedVideoUnit;
    std::string last_delegate_key;
    engine::Ref<InternalIDHolder> id_holder;

    // `host` is the component the unit may run timed routines on (the module).
    virtual void Initialize(engine::Component* host, IAdsMediationCallbacks* unitCallbacks,
                            bool consentStatus);
    virtual void SetIDHolder(InternalIDHolder* pId_holder);
    // Can arrive before Initialize, so an implementation must cope with callbacks still being
    // null.
    virtual void UpdateUserConsent(bool consentStatus) = 0;
    // The module forwards display requests without checking readiness first, so the unit has to
    // handle an ad that is not loaded.
    virtual void DisplayInterstitial(const std::string& adUnit) = 0;
    virtual void DisplayRewardedVideo(const std::string& rvPlacement, const std::string& adUnit) = 0;
    virtual void DisplayBanner(BannerPosition position, const std::string& adUnit) = 0;
    virtual void RemoveBanner(const std::string& adUnit) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnit) = 0;
    virtual bool IsRewardedVideoReady(const std::string& adUnit) = 0;
    // The module calls RemoveBanner only when this returns true.
    virtual bool IsBannerCreated(const std::string& adUnit) = 0;
};

using AdsMediationUnitRegistry = ClassRegistry<AdsMediationUnit>;

}  // namespace OrvikSDK

}  // namespace vorsk

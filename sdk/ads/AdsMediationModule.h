/*
 * Declares a module that faces both ways: the game calls its show and readiness methods, and the
 * unit calls it back through IAdsMediationCallbacks. It owns the unit but not the receiver in
 * callbacks. Both maps are keyed by rewarded placement.
 */
#pragma once
// The ads mediation module: drives one mediation unit, keeps reward callbacks and the
// parameters of the rewarded video on screen, and hands the unit's notifications on.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "sdk/ads/AdsMediationUnit.h"
#include "sdk/core/ModuleTemplate.h"

namespace vorsk {

namespace OrvikSDK {

class AdsMediationModule : public ModuleWithConsent, public IAdsMediationCallbacks {
  public:
    // Not owned, so the receiver must outlive its use here or be reset to null. While null,
    // display, close and availability notices are logged and dropped; rewards do not depend on it.
    IAdsMediationModuleCallbacks* callbacks = nullptr;
    std::unique_ptr<AdsMediationUnit> unit;
    // Empty until Start or the first AddRewardDelegate.
    std::optional<std::map<std::string, RewardDelegate>> rewardDelegates;
    // The inner optional is empty when a video was shown without parameters or its reward was
    // already given.
    std::optional<std::map<std::string, OptionalObjectParameters>> currentRewardedParameters;
    // Set by the first ConsentUpdate that finds a unit, so the unit is initialised once.
    bool isInit = false;

    void Awake() override;
    void Start() override;

    void ConsentUpdate(bool status) override;

    void ShowInterstitial(const std::string& adUnit = {});
    void ShowRewardedVideo(const std::string& rvPlacement, const OptionalObjectParameters& parameters,
                           const std::string& adUnit = {});
    void ShowBanner(BannerPosition position, const std::string& adUnit = {});
    void RemoveBanner(const std::string& adUnit = {});
    bool IsInterstitialReady(const std::string& adUnit = {});
    bool IsRewardedVideoReady(const std::string& adUnit = {});
    void AddRewardDelegate(const std::string& key, RewardDelegate rv_delegate);
    void SetAdsMediationModuleCallback(IAdsMediationModuleCallbacks* moduleCallbacks) {
        callbacks = moduleCallbacks;
    }

    // IAdsMediationCallbacks (from the unit).
    void AdDisplayed(AdFormat type, const std::optional<std::string>& rvPlacement = std::nullopt) override;
    void AdClosed(AdFormat type) override;
    void AdStatusChanged(AdFormat type, bool availability) override;
    void RewardedVideoReward(const std::string& rvPlacement) override;

  private:
    InternalIDHolder* CoreIDHolder() const;
};

}  // namespace OrvikSDK

}  // namespace vorsk

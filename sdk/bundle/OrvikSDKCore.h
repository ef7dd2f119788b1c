#pragma once
// The SDK core: one per run, kept across scene loads. On creation it makes one child object per
// module class, sorts out the three main modules, builds the interpreter and adds the tracking
// and consent features to its own object.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "sdk/api/OrvLogLevel.h"
#include "sdk/bundle/ModuleInterpreter.h"
#include "sdk/core/BundleTypes.h"
#include "sdk/core/IDHolders.h"
#include "sdk/core/ModuleHost.h"
#include "sdk/core/ModuleTemplate.h"

namespace vorsk {

namespace OrvikSDK {

class UserConsentFeature;
class IDFATrackerFeature;

class OrvikSDKCore : public ModuleHost {
  public:
    // Serialised, with the ID holder of ModuleHost.
    OrvLogLevel logLevel = OrvLogLevel::INFOS;
    bool forceGrantConsent = true;
    LawBehaviour forcedLaw = LawBehaviour::DEFAULT;

    engine::Ref<UserConsentFeature> userConsentFeature;
    engine::Ref<IDFATrackerFeature> idfaTrackingFeature;
    std::unique_ptr<ModuleInterpreter> moduleInterpreter;
    std::map<std::string, engine::Ref<ModuleTemplate>> optionalModules;
    std::vector<engine::Ref<ModuleTemplate>> modules;
    std::vector<engine::Ref<ModuleWithConsent>> consentModules;

    static OrvikSDKCore* Instance() { return _instance.get(); }

    void Awake() override;
    void Start() override {}
    void OnDestroy() override;

    void AcquisitionTrackEvent(const std::string& event_name,
                               const std::optional<StringParameters>& parameter);
    void ShowInterstitial(const std::string& adUnit = {});
    void ShowRewardedVideo(const std::string& placement,
                           const OptionalObjectParameters& parameters = std::nullopt,
                           const std::string& adUnit = {});
    void CreateBanner(BannerPosition position, const std::string& adUnit = {});
    void RemoveBanner(const std::string& adUnit = {});
    bool IsInterstitialReady(const std::string& adUnit = {});
    bool IsRewardedVideoReady(const std::string& adUnit = {});
    void AddRewardDelegate(const std::string& key, RewardDelegate rv_delegate);
    void AnalyticsTrackEvent(const std::string& eventName,
                             const OptionalObjectParameters& eventParam = std::nullopt,
                             const std::optional<std::string>& specificNetwork = std::nullopt);
    void SetProtocol(ConsentLawProtocol* pProtocol);
    void TriggerOptOut();
    // Whether TriggerOptOut would show the law's opt-out popup; else why not.
    bool CanOptOut(std::string* why = nullptr) const;
    void SetBundleCallback(IBundlePublicCallback* callbacks);

  private:
    void CreateModules();
    void SortModules();
    static inline engine::Ref<OrvikSDKCore> _instance;
};

}  // namespace OrvikSDK

}  // namespace vorsk

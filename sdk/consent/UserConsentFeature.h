#pragma once
// Decides which SDK modules may work: keeps the consent record (file-backed), asks the
// geolocation service for the law when it is unknown, shows the law's popup when the user has
// not decided, runs the tracking-authorisation step, tells every module its consent, saves the
// record and tells the provider.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Snapshot.h"
#include "sdk/consent/ConsentData.h"
#include "sdk/consent/ConsentLaw.h"
#include "sdk/consent/IDFATracker.h"
#include "sdk/core/BundleTypes.h"
#include "sdk/core/ModuleTemplate.h"

namespace vorsk {

namespace OrvikSDK {

class UserConsentFeature : public engine::Component, public IIDFAInternal {
  public:
    static constexpr const char* kOldAgreementKey = "sdkbundle_gdpr_agreement";

    std::vector<std::string> classWithModuleWithIDFA;
    ConsentsMap savedModulesConsent;
    ConsentData::Status savedStatus = ConsentData::Status::UNKNOWN;
    std::vector<std::string> classWithIDFA;
    std::shared_ptr<ConsentData> userData = std::make_shared<ConsentData>();
    std::unique_ptr<ConsentLaw> applicableLaw;
    std::map<std::string, engine::Ref<ModuleWithConsent>> modulesList;
    ConsentLawProtocol* protocol = nullptr;
    std::vector<ConsentLawRegistry::Entry> managedLaw;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void InitModuleList(const std::vector<ModuleWithConsent*>& templates, bool grantFullConsent = false,
                        LawBehaviour lawForTest = LawBehaviour::DEFAULT);
    void SetProtocol(ConsentLawProtocol* pProtocol);
    void TriggerOptOutPopup();
    // Whether TriggerOptOutPopup would show a popup now; otherwise `why` says why not, in words
    // for the player.
    bool CanShowOptOutPopup(std::string* why = nullptr) const;
    void AddModule(ModuleWithConsent* module);
    void UpdateOpt(const ConsentsMap& consents, ConsentData::Status status);
    void AuthorizationReceived(AuthorizationStatus status, const std::string& idfa) override;

    // The snapshot's "consent" value: {law, status, modules, popup}.
    nlohmann::json SnapshotValue() const;

  private:
    void ProcessConsent();
    void RequestGeolocation();
    void ManageConsentLaw();
    void LaunchUpdateConsent(const ConsentsMap& consents, ConsentData::Status status);
    void ForceGrant();
    void EnsureLoaded();
    const ConsentLawRegistry::Entry* FindLaw(const std::string& className) const;
    std::shared_ptr<ConsentsMap> ModuleStatusRef() const;
    ConsentsUpdatedCallback UpdateCallback();

    bool _loaded = false;
    engine::SnapshotKey _snapshot;
};

}  // namespace OrvikSDK

}  // namespace vorsk

/*
 * Carries a consent decision from the saved record to the modules. ProcessConsent loads the record
 * and, if needed, asks for the law; ManageConsentLaw then either shows a popup and waits for its
 * callback or goes straight on. Both ways meet in UpdateOpt, which may detour through the tracking
 * step before LaunchUpdateConsent informs modules, saves and notifies the protocol. All steps
 * share userData, whose module map the popups edit in place, and processing needs a call to
 * SetProtocol or an InitModuleList made after it.
 */
#include "sdk/consent/UserConsentFeature.h"

#include "engine/assets/Registry.h"
#include "engine/core/Engine.h"
#include "engine/storage/PlayerPrefs.h"
#include "sdk/consent/ConsentPopups.h"
#include "sdk/consent/IPGeolocationRequest.h"
#include "sdk/core/OrvLog.h"

namespace vorsk {

namespace OrvikSDK {

void UserConsentFeature::Awake() {
    managedLaw = ConsentLawRegistry::ConcreteSubclasses();
    engine::Ref<UserConsentFeature> self(this);
    // The lambda holds a Ref instead of this, so a snapshot taken after the component is gone
    // yields null.
    _snapshot = engine::SnapshotKey("consent", [self]() -> nlohmann::json {
        if (auto* feature = self.get()) return feature->SnapshotValue();
        return nullptr;
    });
}

void UserConsentFeature::OnDestroy() {
    _snapshot.Reset();
    if (IDFATrackerFramework::handler == this) IDFATrackerFramework::handler = nullptr;
}

nlohmann::json UserConsentFeature::SnapshotValue() const {
    nlohmann::json modules = nlohmann::json::object();
    for (const auto& [id, flag] : userData->ModuleStatus) modules[id] = flag;
    nlohmann::json popup = nullptr;
    if (auto* engine = engine::Engine::Current())
        if (auto* p = engine->FindFirstObjectOfType<ConsentLawPopup>())
            popup = engine::TypeNameOf(typeid(*p));
    // typeid on the dereferenced pointer gives the popup's concrete class, not ConsentLawPopup;
    // with no popup open the value stays null.
    return {{"law", userData->ApplicableLaw},
            {"status", ToString(userData->ConsentStatus)},
            {"modules", modules},
            {"popup", popup}};
}

// Changes only the status and the law. Module flags and saving are left to the caller.
void UserConsentFeature::ForceGrant() {
    userData->ConsentStatus = ConsentData::Status::OPTIN;
    userData->ApplicableLaw = "NONE";
}

void UserConsentFeature::InitModuleList(const std::vector<ModuleWithConsent*>& templates,
                                        bool grantFullConsent, LawBehaviour lawForTest) {
    bool moduleFlag = false;
    if (engine::PlayerPrefs::GetInt(kOldAgreementKey, 0) == 1) {
        userData->ApplicableLaw = "GDPR";
        OrvLog::Log("UserConsentModule initialize with full Consent", OrvLogLevel::DEBUG);
        ForceGrant();
        moduleFlag = true;
    } else if (grantFullConsent) {
        OrvLog::Log("UserConsentModule initialize with full Consent", OrvLogLevel::DEBUG);
        ForceGrant();
        moduleFlag = true;
    }
    // A test law fills in only a law that is still empty. After ForceGrant the law is NONE, so a
    // full grant makes lawForTest ineffective.
    if (lawForTest == LawBehaviour::DEFAULT || !userData->ApplicableLaw.empty())
        OrvLog::Log("Law behaviour is DEFAULT or user already has law set", OrvLogLevel::DEBUG);
    else
        userData->ApplicableLaw = ToString(lawForTest);
    for (ModuleWithConsent* module : templates) {
        if (!module) {
            OrvLog::Log("Module is null", OrvLogLevel::DEBUG);
            continue;
        }
        AddModule(module);
        userData->ModuleStatus.Set(module->Identifier(), moduleFlag);
    }
    // The module list is filled before this point, so processing can reach every module. If the
    // protocol comes later, SetProtocol starts the processing instead.
    if (protocol)
        ProcessConsent();
    else
        OrvLog::Log("Protocol not set yet. ProcessConsent will be called when SetProtocol is called",
                    OrvLogLevel::WARNING);
}

void UserConsentFeature::Start() {
    OrvLog::Log(std::string("Start UserConsent = ManagedLaw is null ? ") + BoolText(managedLaw.empty()),
                OrvLogLevel::DEBUG);
    for (const auto& law : managedLaw)
        OrvLog::Log("Variable Find with ConsentLaw Type = " + law.name, OrvLogLevel::DEBUG);
    EnsureLoaded();
}

// The saved record is read once, before the first processing whichever comes first, so a
// protocol that arrives before this component's first frame still sees the saved decision.
void UserConsentFeature::EnsureLoaded() {
    if (_loaded) return;
    _loaded = true;
    ConsentFileManager::LoadConsent(*userData);
}

void UserConsentFeature::SetProtocol(ConsentLawProtocol* pProtocol) {
    // Each call runs the whole flow again, even with a null protocol, in which case
    // LaunchUpdateConsent ends with a warning instead of a notification.
    protocol = pProtocol;
    ProcessConsent();
}

void UserConsentFeature::AddModule(ModuleWithConsent* module) {
    // Modules are keyed by identifier, so a second one with the same identifier replaces the
    // first.
    if (module) modulesList[module->Identifier()] = module;
}

std::shared_ptr<ConsentsMap> UserConsentFeature::ModuleStatusRef() const {
    // Aliasing constructor: the pointer leads to the map inside the record but shares ownership of
    // the whole record, so the map stays valid as long as a popup holds it.
    return std::shared_ptr<ConsentsMap>(userData, &userData->ModuleStatus);
}

ConsentsUpdatedCallback UserConsentFeature::UpdateCallback() {
    engine::Ref<UserConsentFeature> self(this);
    return [self](const ConsentsMap& consents, ConsentData::Status status) {
        if (auto* feature = self.get()) feature->UpdateOpt(consents, status);
    };
}

void UserConsentFeature::ProcessConsent() {
    EnsureLoaded();
    // With an empty law, only a status of OPTIN skips the lookup; ManageConsentLaw then finds no
    // law entry and applies the record as it stands.
    if (userData->ApplicableLaw.empty() && userData->ConsentStatus != ConsentData::Status::OPTIN)
        RequestGeolocation();
    else
        ManageConsentLaw();
}

void UserConsentFeature::RequestGeolocation() {
    // A fresh component per lookup, because each one destroys itself once its response has
    // arrived.
    auto* request = gameObject().AddComponent<IPGeolocationRequest>();
    engine::Ref<UserConsentFeature> self(this);
    request->GeolocateUser(
        [self](const IPLocApplicableLaw& answer) {
            auto* feature = self.get();
            if (!feature) return;
            OrvLog::Log("Law detected with Geolocation : " + answer.law, OrvLogLevel::INFOS);
            feature->userData->ApplicableLaw = answer.law;
            // Saved before the popup appears, so the detected law is on file even if the player
            // quits without deciding.
            ConsentFileManager::SaveConsent(*feature->userData);
            feature->ManageConsentLaw();
        },
        [self](const std::string&) {
            auto* feature = self.get();
            if (!feature) return;
            OrvLog::Log("Can't get Geolocation from server", OrvLogLevel::WARNING);
            // The law stays empty, so no popup is shown and the current flags and status are
            // applied. Unless the status is OPTIN, the next ProcessConsent asks again.
            feature->ManageConsentLaw();
        });
}

const ConsentLawRegistry::Entry* UserConsentFeature::FindLaw(const std::string& className) const {
    for (const auto& law : managedLaw)
        if (law.name == className) return &law;
    return nullptr;
}

void UserConsentFeature::ManageConsentLaw() {
    const std::string law = userData->ApplicableLaw;
    // The law's text selects the class by name: "GDPR" looks up "GDPRConsentLaw" among the
    // registered laws.
    const std::string className = law + "ConsentLaw";
    OrvLog::Log(std::string("managedLaw is null ? ") + BoolText(managedLaw.empty()), OrvLogLevel::DEBUG);
    const ConsentLawRegistry::Entry* entry = law.empty() ? nullptr : FindLaw(className);
    if (entry) OrvLog::Log("Law " + className + " is managed in Bundle", OrvLogLevel::INFOS);
    if (law == "NONE") {
        OrvLog::Log("No Law concerned for this user", OrvLogLevel::DEBUG);
        // The status becomes OPTIN here, so the UNKNOWN test below fails and control falls through
        // to UpdateOpt with every flag true.
        ForceGrant();
        for (auto& flag : userData->ModuleStatus) flag.second = true;
    }
    if (entry && userData->ConsentStatus == ConsentData::Status::UNKNOWN) {
        OrvLog::Log("ClassName: " + className, OrvLogLevel::INFOS);
        // Kept in a member because the law object is needed after this method returns, and
        // TriggerOptOutPopup reuses it. Its callback is set before display, and the protocol hears
        // nothing until that callback runs.
        applicableLaw = entry->create();
        applicableLaw->SetCallback(UpdateCallback());
        applicableLaw->DisplayConsentPopup(ModuleStatusRef());
        OrvLog::Log("User consent set to UNKNOWN", OrvLogLevel::INFOS);
        return;
    }
    // Reached when the user has already decided, no law applies, or the law has no registered
    // class. In the last case an UNKNOWN status is passed on unchanged.
    UpdateOpt(userData->ModuleStatus, userData->ConsentStatus);
}

void UserConsentFeature::UpdateOpt(const ConsentsMap& consents, ConsentData::Status status) {
    auto* tracker = GetComponent<IDFATrackerFeature>();
    if (status == ConsentData::Status::OPTIN && tracker) {
        OrvLog::Log("[IDFA Module] IDFA Process asked, call IDFATrackerFeature", OrvLogLevel::INFOS);
        // AuthorizationReceived is given no consents, so they are parked here first. The handler
        // must also be set before EnableIDFATracking, which answers inside the call.
        savedModulesConsent = consents;
        savedStatus = status;
        tracker->SetIDFAInternal(this);
        tracker->EnableIDFATracking(false);
        return;
    }
    OrvLog::Log("[IDFA Module] IDFA Process not ask, call directly LaunchUpdateConsent", OrvLogLevel::INFOS);
    LaunchUpdateConsent(consents, status);
}

// Both arguments are ignored: the tracking answer resumes the update but does not alter the parked
// consents.
void UserConsentFeature::AuthorizationReceived(AuthorizationStatus, const std::string&) {
    OrvLog::Log("[IDFA Module] In UserConsentFeature, in AuthorizationReceived", OrvLogLevel::INFOS);
    // Marks the popup closed once, and only if it was recorded as displayed; later calls find the
    // second key at 1 and skip this.
    if (engine::PlayerPrefs::GetInt("FIRST_IDFA_POPUP_DISPLAY", 0) == 1 &&
        engine::PlayerPrefs::GetInt("IDFA_POPUP_CLOSED", 0) == 0) {
        engine::PlayerPrefs::SetInt("IDFA_POPUP_CLOSED", 1);
        engine::PlayerPrefs::Save();
        OrvLog::Log("Set IDFA_POPUP_CLOSED to 1", OrvLogLevel::DEBUG);
    }
    const ConsentsMap consents = savedModulesConsent;
    LaunchUpdateConsent(consents, savedStatus);
}

void UserConsentFeature::LaunchUpdateConsent(const ConsentsMap& consentsIn, ConsentData::Status status) {
    // `consentsIn` may be the record's own map; walk a copy.
    const ConsentsMap consents = consentsIn;
    ConsentsMap updated = consents;
    bool changed = false;
    for (const auto& [id, flag] : consents) {
        auto it = modulesList.find(id);
        // A module that was never added and one whose Ref has gone null are treated alike. With
        // {a: true, b: false} and only a present, a is told true and b is erased, leaving {a:
        // true}.
        ModuleWithConsent* module = it == modulesList.end() ? nullptr : it->second.get();
        if (!module) {
            OrvLog::Log("Module " + id + " got removed. Need to delete it from SaveFile and userData",
                        OrvLogLevel::DEBUG);
            updated.Erase(id);
            OrvLog::Log("Remove " + id + " from user_data", OrvLogLevel::DEBUG);
            changed = true;
            continue;
        }
        OrvLog::Log("Module " + id + " is still here. No need to delete it", OrvLogLevel::DEBUG);
        module->ConsentUpdate(flag);
    }
    if (changed) {
        OrvLog::Log("Module list changed. Need to update UserData with updated Dictionary",
                    OrvLogLevel::INFOS);
        // The map is written back only when an entry was dropped. Otherwise the record's own map
        // stands, which relies on popups having edited it in place.
        userData->ModuleStatus = updated;
    } else {
        OrvLog::Log("Module list did not changed", OrvLogLevel::INFOS);
    }
    userData->ConsentStatus = status;
    // Saving comes before the notification, so the protocol is told only after the modules and the
    // record are up to date.
    ConsentFileManager::SaveConsent(*userData);
    if (protocol)
        protocol->ConsentLawAccepted();
    else
        OrvLog::Log("You need to use SetProtocol(ConsentLawProtocol protocol) to process consent",
                    OrvLogLevel::WARNING);
}

void UserConsentFeature::TriggerOptOutPopup() {
    const std::string law = userData->ApplicableLaw;
    if (law == "NONE") return;
    // Empty when no consent popup was needed in this run, for example because the decision came
    // from the saved record; the law object is then made on demand.
    if (!applicableLaw) {
        const ConsentLawRegistry::Entry* entry = law.empty() ? nullptr : FindLaw(law + "ConsentLaw");
        if (!entry) {
            OrvLog::Log("No consent law for '" + law + "'; opt-out popup not shown", OrvLogLevel::WARNING);
            return;
        }
        applicableLaw = entry->create();
        applicableLaw->SetCallback(UpdateCallback());
    }
    applicableLaw->DisplayOptOutPopup(ModuleStatusRef());
}

bool UserConsentFeature::CanShowOptOutPopup(std::string* why) const {
    const std::string law = userData->ApplicableLaw;
    // Always returns false, so it can end a return statement or follow ||. The reason is written
    // only on refusal, and why may be null.
    auto no = [why](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    if (law.empty()) return no("Your privacy law is not known yet");
    if (law == "NONE") return no("No privacy law applies where you are");
    if (applicableLaw)
        return applicableLaw->HasOptOutPopup() || no("Your privacy law (" + law + ") offers no opt-out");
    const ConsentLawRegistry::Entry* entry = FindLaw(law + "ConsentLaw");
    if (!entry) return no("Your privacy law (" + law + ") is not managed here");
    // A temporary law object answers the question and is discarded, which leaves applicableLaw
    // untouched in this const method.
    return entry->create()->HasOptOutPopup() || no("Your privacy law (" + law + ") offers no opt-out");
}

namespace {
const auto regFeature = engine::RegisterComponent<UserConsentFeature>("OrvikSDK.UserConsentFeature");
}

}  // namespace OrvikSDK

}  // namespace vorsk

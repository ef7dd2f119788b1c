/*
 * Starts the SDK bundle and is the single entry point for its calls. Awake keeps one live
 * instance, applies the launch options, creates the registered modules, builds the
 * ModuleInterpreter over the three main ones and then starts the consent feature. After that the
 * public methods pass their arguments to the interpreter or to the consent feature. Before Awake
 * and after OnDestroy there is no interpreter, so requests are logged as errors and dropped, not
 * queued.
 */
#include "sdk/bundle/OrvikSDKCore.h"

#include "engine/assets/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "sdk/acquisition/AcquisitionModule.h"
#include "sdk/ads/AdsMediationModule.h"
#include "sdk/analytics/AnalyticsModule.h"
#include "sdk/api/SDKLaunchOptions.h"
#include "sdk/consent/IDFATracker.h"
#include "sdk/consent/UserConsentFeature.h"
#include "sdk/core/OrvLog.h"

namespace vorsk {

namespace OrvikSDK {

void OrvikSDKCore::Awake() {
    // A second core destroys its own game object and returns before creating modules, so the first
    // core keeps its modules and consent state.
    if (auto* live = _instance.get(); live && live != this) {
        engine::Engine::Get().Destroy(&gameObject());
        return;
    }
    _instance = this;
    engine::Engine::Get().DontDestroyOnLoad(&gameObject());

    // The launch options must be applied before InitModuleList reads these two fields. They can
    // turn forceGrantConsent off but not on, and a forcedLaw other than the two names leaves the
    // configured value in place.
    const auto& launch = SDKLaunchOptions::Current();
    if (launch.consentFlow) forceGrantConsent = false;
    if (launch.forcedLaw == "GDPR") forcedLaw = LawBehaviour::GDPR;
    if (launch.forcedLaw == "CCPA") forcedLaw = LawBehaviour::CCPA;

    // Set before the first message so that the configured level already filters the start-up log.
    OrvLog::level = logLevel;
    OrvLog::Log("Core initialisation", OrvLogLevel::INFOS);
    CreateModules();
    SortModules();
    idfaTrackingFeature = gameObject().AddComponent<IDFATrackerFeature>();
    OrvLog::Log("number of optional module = " + std::to_string(optionalModules.size()), OrvLogLevel::DEBUG);
    OrvLog::Log("Number of ConsentModule ? " + std::to_string(consentModules.size()), OrvLogLevel::INFOS);
    // Consent comes last: by now the modules are created and the interpreter that routes their
    // calls is built.
    userConsentFeature = gameObject().AddComponent<UserConsentFeature>();
    std::vector<ModuleWithConsent*> templates;
    // The feature receives plain pointers; the modules themselves belong to their game objects.
    for (auto& m : consentModules) templates.push_back(m.get());
    userConsentFeature->InitModuleList(templates, forceGrantConsent, forcedLaw);
}

void OrvikSDKCore::OnDestroy() {
    // A rejected duplicate also gets here and must not clear the live instance. Resetting the
    // interpreter first detaches it from the ads module.
    if (_instance.get() == this) {
        moduleInterpreter.reset();
        _instance.reset();
    }
}

// Builds one child game object per registered module class, named after the class's full name and
// placed under the core.
void OrvikSDKCore::CreateModules() {
    for (const auto& entry : ModuleRegistry::ConcreteSubclasses()) {
        auto* go = engine::GameObject::Create(entry.fullName, &transform());
        auto module = entry.create();
        // The plain pointer is taken before the move below, since the unique_ptr is empty once the
        // game object has the module.
        ModuleTemplate* raw = module.get();
        // Modules reach the core from their creation step on.
        raw->SetBundleCore(this);
        go->AttachComponent(std::move(module));
        modules.emplace_back(raw);
        // The cast gives null for a module without a consent step, which then stays out of
        // consentModules.
        if (auto* withConsent = dynamic_cast<ModuleWithConsent*>(raw))
            consentModules.emplace_back(withConsent);
    }
}

// Picks out the three main modules by type and hands them to a new interpreter.
void OrvikSDKCore::SortModules() {
    optionalModules.clear();
    AdsMediationModule* ads = nullptr;
    AnalyticsModule* analytics = nullptr;
    AcquisitionModule* acquisition = nullptr;
    for (auto& ref : modules) {
        if (ads && analytics && acquisition) break;
        ModuleTemplate* m = ref.get();
        // Skipping null is needed because typeid on a dereferenced null pointer throws.
        if (!m) continue;
        // This compares the exact dynamic type: a class derived from AdsMediationModule would not
        // match as the ads module.
        const std::type_info& type = typeid(*m);
        if (type == typeid(AdsMediationModule)) {
            ads = static_cast<AdsMediationModule*>(m);
        } else if (type == typeid(AnalyticsModule)) {
            analytics = static_cast<AnalyticsModule*>(m);
        } else if (type == typeid(AcquisitionModule)) {
            acquisition = static_cast<AcquisitionModule*>(m);
        } else {
            OrvLog::Log("Optional module = " + m->Identifier(), OrvLogLevel::DEBUG);
            OrvLog::Log("Module class = " + engine::TypeNameOf(type), OrvLogLevel::DEBUG);
            // Keyed by identifier, so of two optional modules with the same identifier the later
            // one replaces the earlier.
            optionalModules[m->Identifier()] = m;
        }
    }
    // A main module that was not found is passed as null. On a repeated call the new interpreter
    // registers with the ads module before the old one is destroyed, which its destructor allows
    // for.
    moduleInterpreter = std::make_unique<ModuleInterpreter>(ads, acquisition, analytics);
}

void OrvikSDKCore::AcquisitionTrackEvent(const std::string& event_name,
                                         const std::optional<StringParameters>& parameter) {
    // This guard recurs in the methods below: without an interpreter the call logs an error and
    // has no other effect.
    if (!moduleInterpreter)
        return OrvLog::Log("Can't TrackEvent with acquisition : ModuleInterpretor is null",
                           OrvLogLevel::ERROR);
    moduleInterpreter->AcquisitionTrackEvent(event_name, parameter);
}

void OrvikSDKCore::ShowInterstitial(const std::string& adUnit) {
    if (!moduleInterpreter)
        return OrvLog::Log("Can't ShowInterstitial : ModuleInterpretor is null", OrvLogLevel::ERROR);
    moduleInterpreter->ShowInterstitial(adUnit);
}

void OrvikSDKCore::ShowRewardedVideo(const std::string& placement, const OptionalObjectParameters& parameters,
                                     const std::string& adUnit) {
    if (!moduleInterpreter)
        return OrvLog::Log("Can't ShowRewardedVideo : ModuleInterpretor is null", OrvLogLevel::ERROR);
    moduleInterpreter->ShowRewardedVideo(placement, parameters, adUnit);
}

void OrvikSDKCore::CreateBanner(BannerPosition position, const std::string& adUnit) {
    if (!moduleInterpreter)
        return OrvLog::Log("Can't ShowBanner : ModuleInterpretor is null", OrvLogLevel::ERROR);
    moduleInterpreter->ShowBanner(position, adUnit);
}

void OrvikSDKCore::RemoveBanner(const std::string& adUnit) {
    if (!moduleInterpreter)
        return OrvLog::Log("Can't RemoveBanner : ModuleInterpretor is null", OrvLogLevel::ERROR);
    moduleInterpreter->RemoveBanner(adUnit);
}

// A missing interpreter reads as not ready, without a log line, so polling early does not flood
// the log.
bool OrvikSDKCore::IsInterstitialReady(const std::string& adUnit) {
    return moduleInterpreter && moduleInterpreter->IsInterstitialReady(adUnit);
}

bool OrvikSDKCore::IsRewardedVideoReady(const std::string& adUnit) {
    return moduleInterpreter && moduleInterpreter->IsRewardedVideoReady(adUnit);
}

void OrvikSDKCore::AddRewardDelegate(const std::string& key, RewardDelegate rv_delegate) {
    if (!moduleInterpreter)
        return OrvLog::Log("Can't AddRewardDelegate : ModuleInterpretor is null", OrvLogLevel::ERROR);
    // The delegate is kept by the ads module, not here, so one added before Awake is lost and must
    // be added again.
    moduleInterpreter->AddRewardDelegate(key, std::move(rv_delegate));
}

void OrvikSDKCore::AnalyticsTrackEvent(const std::string& eventName,
                                       const OptionalObjectParameters& eventParam,
                                       const std::optional<std::string>& specificNetwork) {
    if (!moduleInterpreter)
        return OrvLog::Log("Can't TrackEvent : ModuleInterpretor is null", OrvLogLevel::ERROR);
    moduleInterpreter->AnalyticsTrackEvent(eventName, eventParam, specificNetwork);
}

// Depends on the consent feature and not on the interpreter; the feature exists once Awake has
// added it.
void OrvikSDKCore::SetProtocol(ConsentLawProtocol* pProtocol) {
    auto* feature = userConsentFeature.get();
    if (!feature) return OrvLog::Log("Can't SetProtocol : UserConsentFeature is null", OrvLogLevel::ERROR);
    feature->SetProtocol(pProtocol);
}

void OrvikSDKCore::TriggerOptOut() {
    auto* feature = userConsentFeature.get();
    if (!feature) return OrvLog::Log("Can't OptOut : UserConsentFeature is null", OrvLogLevel::ERROR);
    feature->TriggerOptOutPopup();
}

// The reason pointer is optional. With no consent feature the text is filled in here; otherwise
// the feature decides and receives the same pointer.
bool OrvikSDKCore::CanOptOut(std::string* why) const {
    const auto* feature = userConsentFeature.get();
    if (!feature) {
        if (why) *why = "Privacy choices are not available";
        return false;
    }
    return feature->CanShowOptOutPopup(why);
}

// The callback is stored in the interpreter, so call this after Awake; an earlier call is not
// remembered.
void OrvikSDKCore::SetBundleCallback(IBundlePublicCallback* callbacks) {
    if (!moduleInterpreter)
        return OrvLog::Log("Can't SetBundleCallback : Module Interpreter is null", OrvLogLevel::ERROR);
    moduleInterpreter->SetBundleCallbacks(callbacks);
}

namespace {
// These constants exist for their initialisers, which register the enums and the component during
// static initialisation.
const bool regLevels = engine::RegisterEnum<OrvLogLevel>("OrvLogLevel", {{"ERROR", OrvLogLevel::ERROR},
                                                                         {"WARNING", OrvLogLevel::WARNING},
                                                                         {"INFOS", OrvLogLevel::INFOS},
                                                                         {"DEBUG", OrvLogLevel::DEBUG}});
const bool regLaws = engine::RegisterEnum<LawBehaviour>(
    "LawBehaviour",
    {{"DEFAULT", LawBehaviour::DEFAULT}, {"GDPR", LawBehaviour::GDPR}, {"CCPA", LawBehaviour::CCPA}});
// The registered names are separate strings, so renaming a C++ member does not rename its field.
// Awake may override forceGrantConsent and forcedLaw from the launch options.
const auto regCore = engine::RegisterComponent<OrvikSDKCore>("OrvikSDK.OrvikSDKCore", [](auto& f) {
    f.Field("iDHolder", &OrvikSDKCore::iDHolder);
    f.Field("logLevel", &OrvikSDKCore::logLevel);
    f.Field("forceGrantConsent", &OrvikSDKCore::forceGrantConsent);
    f.Field("forcedLaw", &OrvikSDKCore::forcedLaw);
});
}  // namespace

}  // namespace OrvikSDK

}  // namespace vorsk

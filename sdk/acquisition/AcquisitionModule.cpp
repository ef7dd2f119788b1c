/*
 * Creates one attribution SDK from the registry and gates it on consent. Awake must run first,
 * since it creates the SDK object that the other methods use. ConsentUpdate records the status and
 * tries to start the SDK until isInit is set; from then on a refusal opts the SDK out. The
 * registrations at the end run during static initialisation.
 */
#include "sdk/acquisition/AcquisitionModule.h"

#include "engine/assets/Registry.h"
#include "sdk/core/ModuleHost.h"
#include "sdk/core/OrvLog.h"

namespace vorsk {

namespace OrvikSDK {

void AcquisitionModule::Awake() {
    SetIdentifier("Acquisition");
    auto sdks = AcquisitionSDKRegistry::ConcreteSubclasses();
    if (sdks.empty()) {
        OrvLog::Log("No acquisition SDK detected", OrvLogLevel::WARNING);
        return;
    }
    OrvLog::Log(
        "At least one acquisition SDK detected and number of acquisition = " + std::to_string(sdks.size()),
        OrvLogLevel::DEBUG);
    OrvLog::Log("Found " + sdks.front().name + ", instantiating it", OrvLogLevel::DEBUG);
    // Only the front entry is created, however many are registered.
    acquisitionSDK = sdks.front().create();
}

void AcquisitionModule::ConsentUpdate(bool status) {
    SetConsentStatut(status);
    OrvLog::Log(
        std::string("Acquisition Module : Consent is ") + BoolText(status) + " before SDK Initialisation",
        OrvLogLevel::INFOS);
    if (!isInit) {
        TryInitialize();
        return;
    }
    // TryInitialize sets isInit only past its null check, so acquisitionSDK exists here.
    if (!status) acquisitionSDK->OptOutSDK();
}

void AcquisitionModule::TryInitialize() {
    OrvLog::Log(std::string("Try Initialize Acquisition SDK : Consent Status = ") + BoolText(ConsentStatut()),
                OrvLogLevel::DEBUG);
    if (!ConsentStatut()) {
        OrvLog::Log("Acquisition SDK not initialize because module does not have consent",
                    OrvLogLevel::WARNING);
        return;
    }
    if (!acquisitionSDK) {
        OrvLog::Log("Acquisition Module initialization failed : AcquisitionSDK is null",
                    OrvLogLevel::WARNING);
        return;
    }
    // The holder must be set before InitSDK, because TenjinSDK looks up its key there. Without a
    // core the holder is null and the key stays empty.
    acquisitionSDK->SetIDHolder(core ? core->iDHolder.get() : nullptr);
    acquisitionSDK->InitSDK();
    isInit = true;
    OrvLog::Log("Acquisition Module is initialized", OrvLogLevel::INFOS);
}

void AcquisitionModule::TrackEvent(const std::string& event_name,
                                   const std::optional<StringParameters>& paramater) {
    // Consent is read on each call, so events stop as soon as it is withdrawn.
    if (acquisitionSDK && ConsentStatut()) {
        acquisitionSDK->TrackEvent(event_name, paramater);
        return;
    }
    OrvLog::Log(acquisitionSDK ? "Event not tracked because module does not have consent."
                               : "Acquisition Module Tracking failed : AcquisitionSDK is null",
                OrvLogLevel::WARNING);
}

namespace {
const auto regComponent =
    engine::RegisterComponent<AcquisitionModule>("OrvikSDK.AcquisitionModule.AcquisitionModule");
const int regModule = ModuleRegistry::Register<AcquisitionModule>(
    ClassOrder::AcquisitionModule, "OrvikSDK.AcquisitionModule.AcquisitionModule");
}  // namespace

}  // namespace OrvikSDK

}  // namespace vorsk

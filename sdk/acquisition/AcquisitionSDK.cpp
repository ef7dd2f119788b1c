/*
 * Binds the acquisition module to Tenjin. InitSDK looks the key up in the ID holder and keeps it
 * in apiKey, which TrackEvent and OptOutSDK then use to fetch the Tenjin instance. InitSDK
 * therefore has to come first: with an empty key each of the three logs an error and returns.
 */
#include "sdk/acquisition/AcquisitionSDK.h"

#include "engine/core/Log.h"
#include "outside/TenjinSDK.h"
#include "sdk/core/OrvLog.h"

namespace vorsk {

namespace OrvikSDK {

void AcquisitionSDK::InitBundleID(const std::string& pIosBundle, const std::string& pAndroidBundle) {
    iosBundle = pIosBundle;
    androidBundle = pAndroidBundle;
    OrvLog::Log("Acquisition Bundle ID iOS = " + iosBundle, OrvLogLevel::DEBUG);
    OrvLog::Log("Acquisition Bundle ID Android = " + androidBundle, OrvLogLevel::DEBUG);
}

void TenjinSDK::InitSDK() {
    InternalIDHolder* holder = IDHolder.get();
    // A missing holder and a missing entry both end as an empty string, so one check below covers
    // both.
    apiKey = holder ? holder->GetID<std::string>("TenjinSDK", "API Key").value_or("") : "";
    // The key stays out of the log.
    engine::Log::Info("TenjinSDK: starting the attribution SDK");
    if (apiKey.empty()) {
        OrvLog::Log("Tenjin API Key: (null), unable to initialize SDK", OrvLogLevel::ERROR);
        return;
    }
    auto& instance = outside::Tenjin::getInstance(apiKey);
    // Opting in needs no condition here, as the module calls InitSDK only with consent.
    instance.OptIn();
    instance.Connect();
}

void TenjinSDK::TrackEvent(const std::string& event_name, const std::optional<StringParameters>& parameters) {
    if (apiKey.empty()) {
        OrvLog::Log("Tenjin API Key: (null), Can't send event", OrvLogLevel::ERROR);
        return;
    }
    auto& instance = outside::Tenjin::getInstance(apiKey);
    // Only the value of the first entry in iteration order is sent; its key and any further
    // entries are not.
    if (parameters && !parameters->empty())
        instance.SendEvent(event_name, parameters->begin()->second);
    else
        instance.SendEvent(event_name);
    engine::Log::Info("DEBUG_TENJIN -> TrackEvent -> Tenjin Event " + event_name + " should be send");
}

void TenjinSDK::OptOutSDK() {
    if (apiKey.empty()) {
        OrvLog::Log("Tenjin API Key: (null), unable to update SDK Consent", OrvLogLevel::ERROR);
        return;
    }
    outside::Tenjin::getInstance(apiKey).OptOut();
}

namespace {
const int regTenjin = AcquisitionSDKRegistry::Register<TenjinSDK>(ClassOrder::TenjinSDK,
                                                                  "OrvikSDK.AcquisitionModule.TenjinSDK");
}

}  // namespace OrvikSDK

}  // namespace vorsk

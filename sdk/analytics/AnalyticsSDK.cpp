/*
 * Decides per network whether an event is sent at once or held, and fits the Facebook SDK into
 * that scheme. TrackEvent asks CheckIfNetworkAvailable and then either calls LogEvent or appends
 * to storedEvent. Held events leave through TrackStoreEvents, which has to be called separately
 * once the network is up, since TrackEvent does not flush them. A constant at the end registers
 * the Facebook class.
 */
#include "sdk/analytics/AnalyticsSDK.h"

#include "engine/core/Time.h"
#include "outside/FacebookSDK.h"
#include "sdk/core/OrvLog.h"

namespace vorsk {

namespace OrvikSDK {

void AnalyticsSDK::StoreEvent(const std::string& eventName, const OptionalObjectParameters& parameters) {
    storedEvent.emplace_back(eventName, parameters);
}

// Sends in the order of storing and does not check availability, so call it when the network can
// take events.
void AnalyticsSDK::TrackStoreEvents() {
    OrvLog::Log("[AnalyticsModule] Tracking Stored Events for network " + ID(), OrvLogLevel::DEBUG);
    // Moving the list to a local first means a LogEvent that stores a new event cannot disturb
    // this loop.
    auto events = std::move(storedEvent);
    // A moved-from vector has unspecified contents; clearing it guarantees an empty list.
    storedEvent.clear();
    for (const auto& [name, parameters] : events) LogEvent(name, parameters);
}

void AnalyticsSDK::TrackEvent(const std::string& eventName, const OptionalObjectParameters& eventParam) {
    if (CheckIfNetworkAvailable()) {
        LogEvent(eventName, eventParam);
        return;
    }
    OrvLog::Log("[AnalyticsModule] StoreEvent " + eventName + " for network " + ID(), OrvLogLevel::DEBUG);
    StoreEvent(eventName, eventParam);
}

void FacebookAnalyticsSDK::Init() {
    if (outside::FB::IsInitialized()) {
        OrvLog::Log("[AnalyticsModule] FacebookAnalytics was already initialized, Activating App.",
                    OrvLogLevel::INFOS);
        outside::FB::ActivateApp();
        return;
    }
    OrvLog::Log("[AnalyticsModule] FacebookAnalytics-> Init", OrvLogLevel::INFOS);
    outside::FB::Init(&FacebookAnalyticsSDK::InitCallback, &FacebookAnalyticsSDK::OnHideUnity);
}

// Being called back does not prove success, so the state is asked again before the app is
// activated.
void FacebookAnalyticsSDK::InitCallback() {
    if (!outside::FB::IsInitialized()) {
        OrvLog::Log("[AnalyticsModule] Failed to initialize the Facebook SDK", OrvLogLevel::WARNING);
        return;
    }
    OrvLog::Log("[AnalyticsModule] FB is Initialized, Activating FB", OrvLogLevel::INFOS);
    outside::FB::ActivateApp();
}

// Hiding the game stops scaled time with 0; showing it writes 1, whatever the scale was before.
void FacebookAnalyticsSDK::OnHideUnity(bool isGameShown) {
    if (isGameShown) {
        engine::Time::SetTimeScale(1);
        OrvLog::Log("[AnalyticsModule] Facebook: game shown, time scale set to 1", OrvLogLevel::DEBUG);
    } else {
        engine::Time::SetTimeScale(0);
        OrvLog::Log("[AnalyticsModule] Facebook: game hidden, time scale set to 0", OrvLogLevel::DEBUG);
    }
}

bool FacebookAnalyticsSDK::CheckIfNetworkAvailable() {
    const bool available = outside::FB::IsInitialized();
    OrvLog::Log(
        std::string("[AnalyticsModule] Facebook checking if network available: ") + BoolText(available),
        OrvLogLevel::DEBUG);
    return available;
}

void FacebookAnalyticsSDK::LogEvent(const std::string& eventName,
                                    const OptionalObjectParameters& eventParam) {
    OrvLog::Log("[AnalyticsModule] Facebook-> LogEvent " + eventName +
                    (eventParam ? " with params." : " without params."),
                OrvLogLevel::DEBUG);
    // Starting from an object makes an event without parameters send {} and not a JSON null.
    nlohmann::json parameters = nlohmann::json::object();
    if (eventParam)
        for (const auto& [k, v] : *eventParam) parameters[k] = v;
    outside::FB::LogAppEvent(eventName, std::nullopt, parameters);
}

namespace {
const int regFacebook = AnalyticsSDKRegistry::Register<FacebookAnalyticsSDK>(
    ClassOrder::FacebookAnalyticsSDK, "OrvikSDK.AnalyticsModule.FacebookAnalyticsSDK");
}

}  // namespace OrvikSDK

}  // namespace vorsk

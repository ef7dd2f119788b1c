/*
 * Fans analytics events out to the registered networks. ConsentUpdate records the status and, on a
 * grant, calls Init, which creates the networks and initialises them. TrackEvent then sends to all
 * of them, or to the single one whose ID matches. This code fills the network list only in Init,
 * so events tracked before the first grant are logged but reach no network.
 */
#include "sdk/analytics/AnalyticsModule.h"

#include "engine/assets/Registry.h"
#include "sdk/core/OrvLog.h"

namespace vorsk {

namespace OrvikSDK {

namespace {
std::string ValueText(const nlohmann::json& v) {
    // Strings are returned bare because dump would add quotes: "gold" prints as gold, and the
    // number 42 as 42.
    return v.is_string() ? v.get<std::string>() : v.dump();
}
}  // namespace

void AnalyticsModule::ConsentUpdate(bool status) {
    OrvLog::Log(
        std::string("[AnalyticsModule] Consent is ") + BoolText(status) + " before module Initialization.",
        OrvLogLevel::DEBUG);
    // Stored before Init so the networks start with the new status in place.
    SetConsentStatut(status);
    if (status) Init();
}

void AnalyticsModule::Init() {
    // A second grant in the same run keeps the networks it has rather than sending twice.
    if (networks.empty())
        for (const auto& entry : AnalyticsSDKRegistry::ConcreteSubclasses())
            networks.push_back(entry.create());
    if (networks.empty()) {
        OrvLog::Log("[AnalyticsModule] Trying to init networks with an empty network list.",
                    OrvLogLevel::WARNING);
        return;
    }
    // Runs on every grant, so a network can have its Init called more than once.
    for (auto& network : networks) {
        OrvLog::Log("[AnalyticsModule] Init network " + network->ID(), OrvLogLevel::DEBUG);
        network->Init();
    }
}

void AnalyticsModule::TrackEvent(const std::string& eventName, const OptionalObjectParameters& eventParam,
                                 const std::optional<std::string>& specificNetwork) {
    OrvLog::Log("[AnalyticsModule] Tracking event " + eventName, OrvLogLevel::INFOS);
    // The parameter text is built only at DEBUG level, sparing that work on other levels.
    if (OrvLog::level == OrvLogLevel::DEBUG) {
        if (eventParam && !eventParam->empty()) {
            std::string text;
            for (const auto& [key, value] : *eventParam) text += " (" + key + "," + ValueText(value) + ") ";
            OrvLog::Log("[AnalyticsModule] Event params:" + text, OrvLogLevel::DEBUG);
        } else {
            OrvLog::Log("[AnalyticsModule] Event without parameters", OrvLogLevel::INFOS);
        }
    }
    if (specificNetwork) {
        OrvLog::Log("[AnalyticsModule] Event have specific network: " + *specificNetwork, OrvLogLevel::INFOS);
        for (auto& network : networks) {
            // The ID must match exactly, and the search stops at the first match.
            if (network->ID() != *specificNetwork) continue;
            OrvLog::Log("[AnalyticsModule] Tracking event on specific network " +
                            engine::TypeNameOf(typeid(*network)),
                        OrvLogLevel::INFOS);
            network->TrackEvent(eventName, eventParam);
            return;
        }
        OrvLog::Log(
            "[AnalyticsModule] Didn't find specific network " + *specificNetwork + " in the network list.",
            OrvLogLevel::WARNING);
        // An unknown ID does not fall back to the other networks; the event goes nowhere.
        return;
    }
    for (auto& network : networks) {
        OrvLog::Log("[AnalyticsModule] Tracking event on network " + engine::TypeNameOf(typeid(*network)),
                    OrvLogLevel::INFOS);
        network->TrackEvent(eventName, eventParam);
    }
}

namespace {
// Both registrations run during static initialisation, one for the component and one for the
// module registry, under the same name.
const auto regComponent =
    engine::RegisterComponent<AnalyticsModule>("OrvikSDK.AnalyticsModule.AnalyticsModule");
const int regModule = ModuleRegistry::Register<AnalyticsModule>(ClassOrder::AnalyticsModule,
                                                                "OrvikSDK.AnalyticsModule.AnalyticsModule");
}  // namespace

}  // namespace OrvikSDK

}  // namespace vorsk

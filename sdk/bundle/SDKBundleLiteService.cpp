/*
 * Passes the game's analytics and acquisition events on to the OrvikSDKCore singleton and
 * registers this object there as the consent protocol. Initialize fills the core reference that
 * the tracking calls test, so events sent before it, or with no core in the scene, are dropped
 * without a message. The level, unit and bonus calls reach no SDK and just log a warning.
 */
#include "sdk/bundle/SDKBundleLiteService.h"

#include <exception>

#include "engine/core/Log.h"
#include "sdk/bundle/OrvikSDKCore.h"

namespace vorsk {

void SDKBundleLiteService::Initialize() {
    _core = OrvikSDK::OrvikSDKCore::Instance();
    if (auto* core = _core.get()) {
        core->SetProtocol(this);
        return;
    }
    // Without a core in the first scene the game plays on without SDKs.
    engine::Log::Warning("SDKBundleLiteService: no OrvikSDKCore in the scene; consent is not processed");
}

void SDKBundleLiteService::TrackEvent(const std::string& eventName,
                                      const std::optional<ObjectParameters>& eventParameters,
                                      const std::optional<std::string>&) {
    // The caller's network choice is not passed on: the core receives nullopt whatever network was
    // named.
    if (auto* core = _core.get()) core->AnalyticsTrackEvent(eventName, eventParameters, std::nullopt);
}

void SDKBundleLiteService::TrackLevelAchieved(int) {
    engine::Log::Warning("Available in Orvik SDK");
}
void SDKBundleLiteService::TrackUnitUnlocked(int) {
    engine::Log::Warning("Available in Orvik SDK");
}
void SDKBundleLiteService::TrackBonusDisplayed(const std::string&) {
    engine::Log::Warning("Available in Orvik SDK");
}
void SDKBundleLiteService::TrackBonusClicked(const std::string&) {
    engine::Log::Warning("Available in Orvik SDK");
}

void SDKBundleLiteService::AcquisitionTrackEvent(const std::string& eventName, const std::string& parameter,
                                                 const std::string& value) {
    // Goes through the overload below, so both forms share its core check and its catch.
    AcquisitionTrackEvent(eventName, StringParameters{{parameter, value}});
}

void SDKBundleLiteService::AcquisitionTrackEvent(const std::string& eventName,
                                                 const std::optional<StringParameters>& eventParameters) {
    try {
        if (auto* core = _core.get()) core->AcquisitionTrackEvent(eventName, eventParameters);
    } catch (...) {
        // Any exception thrown by the core ends here under this one message, whatever its cause,
        // and does not reach the game.
        engine::Log::Error("No internet connection");
    }
}

}  // namespace vorsk

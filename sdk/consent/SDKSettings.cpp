/*
 * Supplies the consent flow's addresses and limits from the settings asset, falling back to
 * built-in defaults. GeolocationUrl goes through Get only when no run option overrides the
 * address.
 */
#include "sdk/consent/SDKSettings.h"

#include "engine/assets/Registry.h"
#include "engine/assets/Resources.h"
#include "sdk/api/SDKLaunchOptions.h"
#include "sdk/core/OrvLog.h"

namespace vorsk {

namespace OrvikSDK {

std::shared_ptr<SDKSettings> SDKSettings::Get() {
    std::string error;
    auto settings = engine::Resources::TryLoad<SDKSettings>(kResourcePath, &error);
    if (settings) return settings;
    // The failure is not remembered: each later call tries the load again and repeats this
    // warning.
    OrvLog::Log("SDK settings not found (" + error + "); using defaults", OrvLogLevel::WARNING);
    return engine::ConfigAsset::Create<SDKSettings>("SDKSettings");
}

std::string SDKSettings::GeolocationUrl() {
    if (const auto& url = SDKLaunchOptions::Current().geoUrl) return *url;
    return Get()->geolocationServiceUrl;
}

bool SDKSettings::IsWebAddress(const std::string& url) {
    auto starts = [&](const char* prefix) {
        return url.rfind(prefix, 0) == 0 && url.size() > std::string(prefix).size();
    };
    return starts("http://") || starts("https://");
}

namespace {
const auto regSettings = engine::RegisterConfigAsset<SDKSettings>("OrvikSDK.SDKSettings", [](auto& f) {
    f.Field("geolocationServiceUrl", &SDKSettings::geolocationServiceUrl);
    f.Field("privacyPolicyUrl", &SDKSettings::privacyPolicyUrl);
    f.Field("geolocationTimeoutSeconds", &SDKSettings::geolocationTimeoutSeconds);
    f.Field("geolocationMaxAnswerBytes", &SDKSettings::geolocationMaxAnswerBytes);
});
}  // namespace

}  // namespace OrvikSDK

}  // namespace vorsk

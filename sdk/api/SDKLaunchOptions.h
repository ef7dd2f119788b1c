#pragma once
// Run options for the SDK bundle set by the program's command line before the first scene
// loads (header only, so the command line needs no link to the bundle):
//   --geo-url URL        the geolocation service address (overrides the settings asset)
//   --consent-flow       turns the core's forceGrantConsent off
//   --forced-law LAW     "GDPR" or "CCPA": the core's forcedLaw
#include <optional>
#include <string>

namespace vorsk {

namespace OrvikSDK {

struct SDKLaunchOptions {
    std::optional<std::string> geoUrl;
    bool consentFlow = false;
    std::string forcedLaw;  // "", "GDPR" or "CCPA"

    static SDKLaunchOptions& Current() {
        static SDKLaunchOptions options;
        return options;
    }
};

}  // namespace OrvikSDK

}  // namespace vorsk

#pragma once
// Addresses and limits of the consent flow, from "Settings/SDKSettings". The geolocation
// address can be overridden by the --geo-url run option.
#include <memory>
#include <string>

#include "engine/assets/ConfigAsset.h"

namespace vorsk {

namespace OrvikSDK {

class SDKSettings : public engine::ConfigAsset {
  public:
    static constexpr const char* kResourcePath = "Settings/SDKSettings";

    std::string geolocationServiceUrl = "http://127.0.0.1:8787";
    std::string privacyPolicyUrl;
    float geolocationTimeoutSeconds = 10;
    int geolocationMaxAnswerBytes = 16 * 1024;

    // The asset, or the constructor values when it is missing.
    static std::shared_ptr<SDKSettings> Get();
    // The geolocation address in effect (the run option wins over the asset).
    static std::string GeolocationUrl();
    static bool IsWebAddress(const std::string& url);
};

}  // namespace OrvikSDK

}  // namespace vorsk

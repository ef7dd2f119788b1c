/*
 * Holds the configuration as plain strings that the scene loader fills through the registered
 * fields and the rest of the program reads through IGeneralConfig. The installer copies a filled
 * instance into a shared pointer, so later changes to the component's own instance do not reach
 * readers.
 */
#pragma once
// The application's identifiers and links, authored in scene data.
#include <string>

#include "frame/config/IGeneralConfig.h"

namespace vorsk {

class GeneralConfig : public IGeneralConfig {
  public:
    // The getters return references to the members, so a caller must not keep one longer than the
    // object. A field the scene data leaves out reads as an empty string.
    const std::string& FirebaseProjectId() const override { return _firebaseProjectId; }
    const std::string& PrivacyPolicyURL() const override { return _privacyPolicyURL; }
    const std::string& RemoteConfigURI() const override { return _remoteConfigURI; }
    const std::string& RemoteConfigJSON() const override { return _remoteConfigJSON; }
    const std::string& AppsFlyerDevKey() const override { return _appsFlyerDevKey; }
    const std::string& AppStoreAppID() const override { return _appStoreAppID; }
    const std::string& GooglePlayAppID() const override { return _googlePlayAppID; }
    const std::string& TikTokId() const override { return _tikTokId; }
    const std::string& StorePageURI() const override { return _storePageURI; }

    // Serialised (scene data uses the property names).
    std::string _firebaseProjectId;
    std::string _privacyPolicyURL;
    std::string _remoteConfigURI;
    std::string _remoteConfigJSON;
    std::string _appsFlyerDevKey;
    std::string _appStoreAppID;
    std::string _googlePlayAppID;
    std::string _tikTokId;
    std::string _storePageURI;
};

}  // namespace vorsk

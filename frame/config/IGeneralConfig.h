/*
 * Gives read-only access to the application's identifiers and links, so that users do not depend
 * on where the values come from.
 */
#pragma once
// Identifiers and links of the application.
#include <string>

namespace vorsk {

class IGeneralConfig {
  public:
    virtual ~IGeneralConfig() = default;
    // Returned by reference: an implementation must own the string rather than build it per call.
    virtual const std::string& FirebaseProjectId() const = 0;
    virtual const std::string& PrivacyPolicyURL() const = 0;
    virtual const std::string& RemoteConfigURI() const = 0;
    virtual const std::string& RemoteConfigJSON() const = 0;
    virtual const std::string& AppsFlyerDevKey() const = 0;
    virtual const std::string& AppStoreAppID() const = 0;
    virtual const std::string& GooglePlayAppID() const = 0;
    virtual const std::string& TikTokId() const = 0;
    virtual const std::string& StorePageURI() const = 0;
};

}  // namespace vorsk

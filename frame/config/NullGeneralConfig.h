/*
 * Stands in for a real configuration by answering each getter with the same empty string, so
 * callers need no null check but must cope with empty values.
 */
#pragma once
// Every identifier is the empty text.
#include "frame/config/IGeneralConfig.h"

namespace vorsk {

class NullGeneralConfig : public IGeneralConfig {
  public:
    const std::string& FirebaseProjectId() const override { return _empty; }
    const std::string& PrivacyPolicyURL() const override { return _empty; }
    const std::string& RemoteConfigURI() const override { return _empty; }
    const std::string& RemoteConfigJSON() const override { return _empty; }
    const std::string& AppsFlyerDevKey() const override { return _empty; }
    const std::string& AppStoreAppID() const override { return _empty; }
    const std::string& GooglePlayAppID() const override { return _empty; }
    const std::string& TikTokId() const override { return _empty; }
    const std::string& StorePageURI() const override { return _empty; }

  private:
    // A member rather than a temporary, since the getters return references that must stay valid
    // as long as this object.
    std::string _empty;
};

}  // namespace vorsk

#pragma once
// Every identifier is the empty text.
#include "frame/config/IGeneralConfig.h"

class NullGeneralConfig : public IGeneralConfig {
  public:
    const std::string& FirebaseProjectId() const override { return empty_; }
    const std::string& PrivacyPolicyURL() const override { return empty_; }
    const std::string& RemoteConfigURI() const override { return empty_; }
    const std::string& RemoteConfigJSON() const override { return empty_; }
    const std::string& AppsFlyerDevKey() const override { return empty_; }
    const std::string& AppStoreAppID() const override { return empty_; }
    const std::string& GooglePlayAppID() const override { return empty_; }
    const std::string& TikTokId() const override { return empty_; }
    const std::string& StorePageURI() const override { return empty_; }

  private:
    std::string empty_;
};

// Scene data names of the application configuration and its package.
#include "engine/assets/Registry.h"
#include "frame/config/GeneralConfig.h"
#include "frame/config/GeneralConfigInstaller.h"
#include "kit/Installer.h"

namespace vorsk {

namespace {

// Maps each scene data name to its underscored member. The strings are the keys in the authored
// data, so renaming one here means renaming it there; the members can be renamed freely.
const auto regGeneralConfig = engine::RegisterStruct<GeneralConfig>("GeneralConfig", [](auto& f) {
    f.Field("FirebaseProjectId", &GeneralConfig::_firebaseProjectId);
    f.Field("PrivacyPolicyURL", &GeneralConfig::_privacyPolicyURL);
    f.Field("RemoteConfigURI", &GeneralConfig::_remoteConfigURI);
    f.Field("RemoteConfigJSON", &GeneralConfig::_remoteConfigJSON);
    f.Field("AppsFlyerDevKey", &GeneralConfig::_appsFlyerDevKey);
    f.Field("AppStoreAppID", &GeneralConfig::_appStoreAppID);
    f.Field("GooglePlayAppID", &GeneralConfig::_googlePlayAppID);
    f.Field("TikTokId", &GeneralConfig::_tikTokId);
    f.Field("StorePageURI", &GeneralConfig::_storePageURI);
});

// Installer is named as the base type. Each of the three fields holds a whole GeneralConfig,
// described by the registration above, and MapInjections binds a copy of the Android one.
const auto regGeneralConfigInstaller =
    engine::RegisterComponent<GeneralConfigInstaller, Installer>("GeneralConfigInstaller", [](auto& f) {
        f.Field("Default", &GeneralConfigInstaller::_default);
        f.Field("Android", &GeneralConfigInstaller::_android);
        f.Field("IOS", &GeneralConfigInstaller::_ios);
    });

}  // namespace

}  // namespace vorsk

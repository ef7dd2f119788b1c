// Scene data names of the frame's components and records.
#if VORSK_FRAME_HAS_ASSETS
#include "engine/assets/Registry.h"
#include "frame/AppRoot.h"
#include "frame/DebugView.h"
#include "frame/GeneralConfig.h"
#include "frame/GeneralConfigInstaller.h"
#include "frame/Installer.h"
#include "frame/InstallerContextView.h"
#include "frame/LazyInjectEngine.h"
#include "frame/LoadingScreenView.h"
#include "frame/UtilitiesPackageInstaller.h"

namespace {

// The constants in this block exist for their initialisers, which register the types during static
// initialisation. Each string is the key used in scene data and must stay as it is when a C++
// member is renamed, or existing scenes no longer match.
const auto regInstaller = engine::RegisterComponent<Installer>("Installer", [](auto& f) {
    f.Field("_priority", &Installer::_priority);
    f.Field("_overridePriority", &Installer::_overridePriority);
});

// The list of installers is the one field named for this component.
const auto regContextView = engine::RegisterComponent<InstallerContextView>(
    "InstallerContextView", [](auto& f) { f.Field("Installers", &InstallerContextView::Installers); });

// Names InstallerContextView as the base type and lists no fields of its own.
const auto regAppRoot = engine::RegisterComponent<AppRoot, InstallerContextView>("AppRoot");

// A plain record, registered as a struct and not as a component. Its keys have no leading
// underscore and start with a capital, unlike the members they point to, so the two spellings must
// be kept in step by hand.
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

// Three separate entries, one default and one for each mobile platform, again under keys that
// differ from the member names.
const auto regGeneralConfigInstaller =
    engine::RegisterComponent<GeneralConfigInstaller, Installer>("GeneralConfigInstaller", [](auto& f) {
        f.Field("Default", &GeneralConfigInstaller::_default);
        f.Field("Android", &GeneralConfigInstaller::_android);
        f.Field("IOS", &GeneralConfigInstaller::_ios);
    });

// Has no field list; Installer, given as the base type, is where the priority fields are named.
const auto regUtilities =
    engine::RegisterComponent<UtilitiesPackageInstaller, Installer>("UtilitiesPackageInstaller");

// The coroutine handle and the hiding flag are left out, as they are run-time state that starts
// afresh with each screen.
const auto regLoadingScreen = engine::RegisterComponent<LoadingScreenView>("LoadingScreenView", [](auto& f) {
    f.Field("LoadOnStart", &LoadingScreenView::LoadOnStart);
    f.Field("_canvasGroup", &LoadingScreenView::_canvasGroup);
    f.Field("_loadingProgress", &LoadingScreenView::_loadingProgress);
    f.Field("_animateProgress", &LoadingScreenView::_animateProgress);
    f.Field("_hideTime", &LoadingScreenView::_hideTime);
    f.Field("_debugPropnode", &LoadingScreenView::_debugPropnode);
    f.Field("_enableDebug", &LoadingScreenView::_enableDebug);
    f.Field("_currentCommandText", &LoadingScreenView::_currentCommandText);
});

// These last two components are registered by name alone, with no base type and no fields.
const auto regDebugView = engine::RegisterComponent<DebugView>("DebugView");
const auto regLazyInject = engine::RegisterComponent<LazyInjectEngine>("LazyInjectEngine");

}  // namespace
#endif

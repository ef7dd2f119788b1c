/*
 * Connects the cheat package to the application: the installer binds the serialised settings, and
 * a command removes a context's cheats from both service and view. The remaining code finds a
 * parent for the cheat screen and restores overlay visibility from preferences. Those preferences
 * use the keys of the overlay cheat classes, so a toggle made there is what the views read at
 * start.
 */
#include "cheats/package/CheatPackage.h"

#include "cheats/framework/FrameworkCheats.h"
#include "cheats/package/CheatsDeveloperMode.h"
#include "engine/assets/Registry.h"
#include "engine/core/Engine.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "ioc/Context.h"
#include "ioc/InjectionBinder.h"

namespace vorsk {

void CheatPackageInstaller::MapInjections() {
    InjectionBinder->Rebind<ICheatSettings>().ToValue(_cheatSettings).CrossContext();
    if (_cheatSettings._developerScreen) CheatsDeveloperMode::Request();
}

// Tries the marker first, then a canvas below the context root, then the root itself. The result
// is null when there is no root object or the root's transform is not a RectTransform.
engine::RectTransform* InitializeCheatsCommand::GetCheatRoot() {
    if (auto* marker = engine::FindFirstObjectOfType<CheatsRoot>(true))
        if (auto* rect = dynamic_cast<engine::RectTransform*>(&marker->transform())) return rect;
    ioc::Context* context = ioc::Context::firstContext();
    engine::GameObject* root = context ? context->rootObject() : nullptr;
    if (!root) return nullptr;
    if (auto* canvas = root->GetComponentInChildren<engine::Canvas>(true))
        if (&canvas->gameObject() != root) return &canvas->rectTransform();
    return dynamic_cast<engine::RectTransform*>(&root->transform());
}

void ReleaseContextCheatsCommand::Execute() {
    if (!Service) return;
    // Unregistering returns the removed groups, which the view needs to know what to hide. Without
    // a view the cheats are still unregistered.
    CheatGroupsMap removed = Service->UnregisterCheats();
    if (CheatView) CheatView->HideCheats(removed);
}

bool CheatsRoot::keepMarkers = false;

void CheatsRoot::Awake() {
    if (!keepMarkers) engine::Destroy(&gameObject());
}

void BaseUtilityView::OnViewStart() {
    const std::string key = PreferenceKey();
    if (engine::PlayerPrefs::HasKey(key)) {
        gameObject().SetActive(engine::PlayerPrefs::GetInt(key) != 0);
    } else {
        gameObject().SetActive(false);
        engine::PlayerPrefs::SetInt(key, 0);
    }
}

// Shares the constant with the cheat class; a separate copy of the key could drift and break the
// link between toggle and view.
std::string MonitorUtilityView::PreferenceKey() const {
    return CheatsFramework::FrameRateMonitorCheats::kPreferenceKey;
}
std::string ConsoleUtilityView::PreferenceKey() const {
    return CheatsFramework::ConsoleCheats::kPreferenceKey;
}

namespace {
// This is the settings struct in vorsk, not the cheat class of the same name in CheatsFramework.
// The registered field names omit the members' leading underscore, so scene data must use these
// spellings.
const auto regSettings = engine::RegisterStruct<CheatSettings>("CheatSettings", [](auto& f) {
    f.Field("EnableCheats", &CheatSettings::_enableCheats);
    f.Field("MonitorObject", &CheatSettings::_monitorObject);
    f.Field("ConsoleObject", &CheatSettings::_consoleObject);
    f.Field("DeveloperScreen", &CheatSettings::_developerScreen);
});
const auto regInstaller = engine::RegisterComponent<CheatPackageInstaller, Installer>(
    "CheatPackageInstaller",
    [](auto& f) { f.Field("_cheatSettings", &CheatPackageInstaller::_cheatSettings); });
const auto regRoot = engine::RegisterComponent<CheatsRoot>("CheatsRoot");
const auto regUtility = engine::RegisterComponent<BaseUtilityView>("BaseUtilityView");
const auto regMonitor = engine::RegisterComponent<MonitorUtilityView, BaseUtilityView>("MonitorUtilityView");
const auto regConsole = engine::RegisterComponent<ConsoleUtilityView, BaseUtilityView>("ConsoleUtilityView");
}  // namespace

}  // namespace vorsk

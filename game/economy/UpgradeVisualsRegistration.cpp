// Scene data names of the upgrade visuals.
#include "engine/assets/Registry.h"
#include "game/economy/MaterialSettings.h"
#include "game/economy/UpgradeManager.h"
#include "game/economy/UpgradeView.h"
#include "game/economy/VisualUpgradeSubView.h"

namespace vorsk {

namespace {

// The work is done by the initialiser, so this constant has to stay even though its value is never
// read here.
const auto regLevelSetting = engine::RegisterStruct<UpgradeLevelSetting>("UpgradeLevelSetting", [](auto& f) {
    f.Field("Order", &UpgradeLevelSetting::Order);
    f.Field("OpenObjects", &UpgradeLevelSetting::OpenObjects);
    f.Field("CloseObjects", &UpgradeLevelSetting::CloseObjects);
});

// Each string is tied to a member pointer but is independent of the member's C++ name: renaming
// the member leaves the data name as it is, while changing the string changes the name under which
// the field is registered.
const auto regUpgradeView = engine::RegisterComponent<UpgradeView>("UpgradeView", [](auto& f) {
    f.Field("id", &UpgradeView::id);
    f.Field("upgradeLevelSettings", &UpgradeView::upgradeLevelSettings);
});

const auto regUpgradeManager = engine::RegisterComponent<UpgradeManager>("UpgradeManager", [](auto& f) {
    f.Field("upgrades", &UpgradeManager::upgrades);
    f.Field("highlightParticle", &UpgradeManager::highlightParticle);
    f.Field("selectionOutline", &UpgradeManager::selectionOutline);
});

const auto regSubView = engine::RegisterComponent<VisualUpgradeSubView>("VisualUpgradeSubView", [](auto& f) {
    f.Field("_teaseMaterialSlot", &VisualUpgradeSubView::_teaseMaterialSlot);
});

// Goes through RegisterConfigAsset, because the settings are an asset rather than a component
// placed on an object.
const auto regMaterialSettings =
    engine::RegisterConfigAsset<MaterialSettings>("MaterialSettings", [](auto& f) {
        f.Field("green_mat", &MaterialSettings::green_mat);
        f.Field("main_mat", &MaterialSettings::main_mat);
    });

}  // namespace

}  // namespace vorsk

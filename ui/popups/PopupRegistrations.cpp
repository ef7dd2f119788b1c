// Scene and template names of the game's popups and their views.
#include "engine/assets/Registry.h"
#include "ui/popups/ContentPopups.h"
#include "ui/popups/PopupManagerCanvas.h"
#include "ui/popups/SettingsButton.h"
#include "ui/popups/SettingsPopup.h"
#include "ui/popups/StatisticsButton.h"
#include "ui/popups/UpgradeBuildPopup.h"
#include "ui/popups/UpgradeItem.h"

namespace vorsk {

namespace {
// Each constant in this namespace exists for its initialiser, which registers a component during
// static initialisation, so no code has to call a setup function. The string in Field is the name
// used in the data and need not match the member: "WindowLayer" fills _windowLayer.
const auto regManager = engine::RegisterComponent<PopupManagerCanvas, BaseWindowManager>(
    "Brimvale.PopupManagerCanvas",
    [](auto& f) { f.Field("WindowLayer", &PopupManagerCanvas::_windowLayer); });

// Each Field ties a data name to a pointer to member. Renaming a member without touching this list
// stops the build, but changing one of the strings still compiles and only parts the member from
// data saved under the old name.
const auto regItem = engine::RegisterComponent<UpgradeItem>("Brimvale.UpgradeItem", [](auto& f) {
    f.Field("topArrow", &UpgradeItem::topArrow);
    f.Field("plus", &UpgradeItem::plus);
    f.Field("icon", &UpgradeItem::icon);
    f.Field("level", &UpgradeItem::level);
    f.Field("panelForLevel", &UpgradeItem::panelForLevel);
    f.Field("upgradeButton", &UpgradeItem::upgradeButton);
    f.Field("frameSelect", &UpgradeItem::frameSelect);
    f.Field("frameDeselect", &UpgradeItem::frameDeselect);
    f.Field("frame", &UpgradeItem::frame);
    f.Field("arrowImage", &UpgradeItem::arrowImage);
    f.Field("cost", &UpgradeItem::cost);
    f.Field("costIcon", &UpgradeItem::costIcon);
    f.Field("doneMark", &UpgradeItem::doneMark);
    f.Field("greyOut", &UpgradeItem::greyOut);
    f.Field("greyImageTint", &UpgradeItem::greyImageTint);
    f.Field("greyTextColor", &UpgradeItem::greyTextColor);
});

// The popups here name BaseWindow as a second type argument, while the item and the two buttons
// register their own type alone. A new popup should follow the popups' form.
const auto regUpgradePopup =
    engine::RegisterComponent<UpgradeBuildPopup, BaseWindow>("Brimvale.UpgradeBuildPopup", [](auto& f) {
        // This popup takes its layer from data, whereas SettingsPopup and the popups of
        // ContentPopups.h return a fixed one from code.
        f.Field("WindowLayer", &UpgradeBuildPopup::_windowLayer);
        f.Field("title", &UpgradeBuildPopup::title);
        f.Field("nameItem", &UpgradeBuildPopup::nameItem);
        f.Field("currentLevel", &UpgradeBuildPopup::currentLevel);
        f.Field("nextLevel", &UpgradeBuildPopup::nextLevel);
        f.Field("description", &UpgradeBuildPopup::description);
        f.Field("costItemText", &UpgradeBuildPopup::costItemText);
        f.Field("costIcon", &UpgradeBuildPopup::costIcon);
        f.Field("icon", &UpgradeBuildPopup::icon);
        f.Field("levelProgress", &UpgradeBuildPopup::levelProgress);
        f.Field("upgradeItem", &UpgradeBuildPopup::upgradeItem);
        f.Field("upgradeButton", &UpgradeBuildPopup::upgradeButton);
        f.Field("content", &UpgradeBuildPopup::content);
        f.Field("buyGreyOut", &UpgradeBuildPopup::buyGreyOut);
    });

// These three classes declare no data members of their own, so the name is registered without a
// field list.
const auto regStatistics = engine::RegisterComponent<StatisticsPopup, BaseWindow>("Brimvale.StatisticsPopup");
const auto regArtifacts = engine::RegisterComponent<ArtifactsPopup, BaseWindow>("Brimvale.ArtifactsPopup");
const auto regAdvisor = engine::RegisterComponent<TripAdvisorPopup, BaseWindow>("Brimvale.TripAdvisorPopup");

const auto regStatisticsButton = engine::RegisterComponent<StatisticsButton>(
    "Brimvale.StatisticsButton", [](auto& f) { f.Field("button", &StatisticsButton::button); });

// Lists the references that SettingsPopup keeps as template data. The injected Sound is resolved
// by its own name and so has no entry. SettingsPopup checks each of these references for null
// before using it, so a template may leave a control out.
const auto regSettings =
    engine::RegisterComponent<SettingsPopup, BaseWindow>("Brimvale.SettingsPopup", [](auto& f) {
        f.Field("musicToggle", &SettingsPopup::musicToggle);
        f.Field("soundToggle", &SettingsPopup::soundToggle);
        f.Field("musicSlider", &SettingsPopup::musicSlider);
        f.Field("soundSlider", &SettingsPopup::soundSlider);
        f.Field("privacyButton", &SettingsPopup::privacyButton);
        f.Field("privacyNote", &SettingsPopup::privacyNote);
        f.Field("versionText", &SettingsPopup::versionText);
        f.Field("resetButton", &SettingsPopup::resetButton);
        f.Field("confirmPanel", &SettingsPopup::confirmPanel);
        f.Field("confirmResetButton", &SettingsPopup::confirmResetButton);
        f.Field("cancelResetButton", &SettingsPopup::cancelResetButton);
    });
// Only the button reference comes from data; the two signals of SettingsButton are injected.
const auto regSettingsButton = engine::RegisterComponent<SettingsButton>(
    "Brimvale.SettingsButton", [](auto& f) { f.Field("button", &SettingsButton::button); });
}  // namespace

}  // namespace vorsk

/*
 * Fills the popup with one row per upgrade of the chosen tile, shows the selected row's details
 * and buys its next level. Opening runs Subscribe, Populate, SelectDefault and Refresh in that
 * order, since rows must exist before one is selected and the details are read from the selection.
 * A press on a row comes back through ChangeUpgrade, a coin change through OnChangeAmountMoney.
 * Hide destroys the rows and drops the coin listener, so reopening builds them afresh.
 */
#include "ui/popups/UpgradeBuildPopup.h"

#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/contracts/UpgradePurchase.h"
#include "services/Sounds.h"

namespace vorsk {

namespace {
// The buy button's text once no level is left to buy.
constexpr const char* kMaxText = "Max";
}  // namespace

// Both listeners capture this, so they are removed here in case the currency holder or the button
// outlives the popup.
UpgradeBuildPopup::~UpgradeBuildPopup() {
    Unsubscribe();
    if (engine::Button* b = upgradeButton.get(); b && _buyListener) b->onClick.RemoveListener(_buyListener);
}

void UpgradeBuildPopup::OnViewStart() {
    _tileModel = TypedOptions() ? TypedOptions()->TileModel : nullptr;
    _isFirstOpenWindow = true;
    _upgrades.clear();
    // The row template is hidden; Populate activates only its copies.
    if (upgradeItem) upgradeItem->gameObject().SetActive(false);
    // Guarded by its id, so the buy listener is added once; it stays through Hide until
    // destruction.
    if (engine::Button* b = upgradeButton.get(); b && !_buyListener)
        _buyListener = b->onClick.AddListener([this] { OnUpgrade(); });
    Subscribe();
    Populate();
    SelectDefault();
    Refresh();
    if (_tileModel) _tileModel->OnSelect.Invoke();
}

// Until OnViewStart has set _isFirstOpenWindow, only the base call runs. After that each enable
// rereads the tile from the options and clears the old rows before building new ones, so none
// appear twice.
void UpgradeBuildPopup::OnEnable() {
    BaseOptionsWindow::OnEnable();
    if (!_isFirstOpenWindow) return;
    _tileModel = TypedOptions() ? TypedOptions()->TileModel : nullptr;
    ClearEntries();
    Subscribe();
    Populate();
    SelectDefault();
    Refresh();
    if (_tileModel) _tileModel->OnSelect.Invoke();
}

void UpgradeBuildPopup::Hide() {
    BaseOptionsWindow::Hide();
    ClearEntries();
    Unsubscribe();
    if (_tileModel) _tileModel->OnDeselect.Invoke();
}

void UpgradeBuildPopup::Subscribe() {
    // One subscription, however the popup was last closed.
    if (_moneyListener) return;
    // The holder is kept so that Unsubscribe removes the id from the same object that issued it.
    // Without a holder the id stays 0 and a later call tries again.
    _listening = CurrencyHolder.ptr();
    if (_listening)
        _moneyListener = _listening->Update().Add([this](const std::string& p) { OnChangeAmountMoney(p); });
}

void UpgradeBuildPopup::Unsubscribe() {
    if (_listening && _moneyListener) _listening->Update().Remove(_moneyListener);
    _moneyListener = 0;
    _listening.reset();
}

void UpgradeBuildPopup::ClearEntries() {
    for (auto& entry : _upgrades)
        if (UpgradeItem* item = entry.get()) engine::Engine::Get().Destroy(&item->gameObject());
    _upgrades.clear();
    // With no current row, Refresh and OnUpgrade return early until one is selected again.
    _currentItem.reset();
}

void UpgradeBuildPopup::Populate() {
    if (title && _tileModel) title->SetText(_tileModel->DisplayName());
    if (!_tileModel || !upgradeItem) return;
    engine::Transform* parent = content ? content.get() : &transform();
    for (const auto& model : _tileModel->UpgradeModels) {
        UpgradeItem* entry = engine::Instantiate(*upgradeItem, parent);
        if (!entry) continue;
        entry->OnPressButton = [this](UpgradeItem* pressed) { ChangeUpgrade(pressed); };
        _upgrades.emplace_back(entry);
        // Named by its upgrade, so scripts and snapshots tell the rows apart.
        if (model) entry->gameObject().SetName("Upgrade_" + model->ID());
        entry->gameObject().SetActive(true);
        // Init ends by deselecting the row, so SelectDefault has to run after this loop.
        entry->Init(model, CurrencyHolder.ptr());
    }
}

// Marks the first row without going through ChangeUpgrade, so the caller must run Refresh
// afterwards to show its details.
void UpgradeBuildPopup::SelectDefault() {
    if (_upgrades.empty() || !_upgrades.front()) return;
    _currentItem = _upgrades.front();
    _currentItem->Select();
}

bool UpgradeBuildPopup::CanBuy() const {
    UpgradeItem* item = _currentItem.get();
    if (!item || !item->Upgrade() || !CurrencyHolder) return false;
    return CanBuyUpgrade(*item->Upgrade(), *CurrencyHolder);
}

void UpgradeBuildPopup::Refresh() {
    UpgradeItem* item = _currentItem.get();
    if (!item || !item->Upgrade()) return;
    const UpgradeModel& upgrade = *item->Upgrade();
    if (icon) icon->sprite = UpgradeIconSprite(upgrade.Icon());
    if (nameItem) nameItem->SetText(upgrade.NameUpgrade());
    if (description) description->SetText(upgrade.Description());
    if (currentLevel) currentLevel->SetText(std::to_string(upgrade.CurrentLevel()));
    if (nextLevel) nextLevel->SetText(std::to_string(upgrade.MaxLevel()));
    if (levelProgress) {
        const int max = upgrade.MaxLevel();
        // Level 2 of 5 fills 0.4; without the cast, integer division would give 0 until the last
        // level. A maximum of 0 shows an empty bar.
        levelProgress->SetFillAmount(max > 0 ? static_cast<float>(upgrade.CurrentLevel()) / max : 0.0f);
    }
    RefreshBuyButton();
    const bool complete = upgrade.CurrentLevel() >= upgrade.MaxLevel();
    if (costItemText) costItemText->SetText(complete ? std::string(kMaxText) : CoinsText(upgrade.Cost()));
    if (costIcon) costIcon->gameObject().SetActive(!complete);
}

// The grey tints come from the selected row, so without a selection neither the button nor its
// graphics change.
void UpgradeBuildPopup::RefreshBuyButton() {
    if (!upgradeButton || !_currentItem) return;
    upgradeButton->SetInteractable(CanBuy());
    _buyGrey.Apply(buyGreyOut, !upgradeButton->interactable(), _currentItem->greyImageTint,
                   _currentItem->greyTextColor);
}

// Every row greys or lights up with the coins, as the buy button does.
void UpgradeBuildPopup::OnChangeAmountMoney(const std::string&) {
    RefreshBuyButton();
    for (auto& entry : _upgrades)
        if (UpgradeItem* item = entry.get()) item->Refresh();
}

// Called from the row's own press handler, which selects the row after this returns. Deselecting
// the current row therefore also works when the same row is pressed again.
void UpgradeBuildPopup::ChangeUpgrade(UpgradeItem* entry) {
    if (UpgradeItem* current = _currentItem.get()) current->Deselect();
    _currentItem = entry;
    Refresh();
}

void UpgradeBuildPopup::OnUpgrade() {
    // Disabled at once; the Refresh below sets the button again from CanBuy, for the level that
    // then comes next.
    if (upgradeButton) upgradeButton->SetInteractable(false);
    UpgradeItem* item = _currentItem.get();
    if (!item || !item->Upgrade() || !CurrencyHolder) return;
    // The purchase rule decides, not the button's state: a buy it forbids changes nothing.
    Sounds::Play(BuyUpgrade(*item->Upgrade(), *CurrencyHolder) ? "UpgradeBought" : "DropRefused");
    Refresh();
    item->Refresh();
}

}  // namespace vorsk

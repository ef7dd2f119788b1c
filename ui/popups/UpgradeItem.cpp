/*
 * Draws one upgrade row and supplies the icon, price and greying helpers that the popup shares.
 * Init binds the row to its model and coins, after which a model change redraws it through
 * Refresh. Coin changes are not listened to here, so the popup calls Refresh for those. A press
 * only reports and selects the row; buying is left to the popup.
 */
#include "ui/popups/UpgradeItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/SpriteAsset.h"
#include "game/contracts/UpgradePurchase.h"
#include "utilities/StringFormatter.h"

namespace vorsk {

std::shared_ptr<engine::Sprite> UpgradeIconSprite(const std::string& icon) {
    if (icon.empty()) return nullptr;
    return engine::LoadSprite(icon);
}

std::string CoinsText(double amount) {
    return StringFormatter::ToIdleFormat(amount, false, 2, 1, true);
}

// Greyed colours are computed from the stored own colours, not the current ones, so repeated calls
// do not darken further: an own red of 0.5 with a tint of 0.62 stays at 0.31. Once any colour is
// stored, later lists are ignored.
void GreyOut::Apply(const std::vector<engine::Ref<engine::Graphic>>& graphics, bool greyed,
                    engine::Color imageTint, engine::Color textColor) {
    if (_own.empty())
        for (const auto& g : graphics)
            if (g) _own.emplace_back(g, g->color);
    _greyed = greyed;
    for (auto& [ref, own] : _own) {
        engine::Graphic* g = ref.get();
        if (!g) continue;
        if (!greyed)
            g->color = own;
        else if (dynamic_cast<engine::Text*>(g))
            g->color = {textColor.r, textColor.g, textColor.b, textColor.a * own.a};
        else
            g->color = {own.r * imageTint.r, own.g * imageTint.g, own.b * imageTint.b, own.a * imageTint.a};
    }
}

UpgradeItem::~UpgradeItem() {
    Unsubscribe();
    if (engine::Button* b = upgradeButton.get(); b && _clickId) b->onClick.RemoveListener(_clickId);
}

void UpgradeItem::Unsubscribe() {
    if (_item && _modelListener) _item->Update().Remove(_modelListener);
    _modelListener = 0;
}

void UpgradeItem::Init(std::shared_ptr<UpgradeModel> model, std::shared_ptr<ICurrencyHolder> coins) {
    // Must come before _item is replaced, as the listener id belongs to the old model's event.
    Unsubscribe();
    _item = std::move(model);
    _coins = std::move(coins);
    if (_item) _modelListener = _item->Update().Add([this](const std::string&) { Refresh(); });
    Refresh();
    if (engine::Button* b = upgradeButton.get(); b && !_clickId)
        _clickId = b->onClick.AddListener([this] { PressButtonUpgrade(); });
    Deselect();
}

// At 0/5 the plus and the price show; at 3/5 the level panel, arrow and price; at 5/5 the panel
// and the done mark, with the price text emptied.
void UpgradeItem::Refresh() {
    if (!_item) return;
    const int saved = _item->CurrentLevel();
    const int max = _item->MaxLevel();
    const bool complete = saved >= max;
    if (icon) icon->sprite = UpgradeIconSprite(_item->Icon());
    if (plus) plus->gameObject().SetActive(saved == 0);
    if (panelForLevel) panelForLevel->gameObject().SetActive(saved > 0);
    if (level) level->SetText(std::to_string(saved) + "/" + std::to_string(max));
    if (arrowImage) arrowImage->gameObject().SetActive(saved > 0 && saved < max);
    if (cost) cost->SetText(complete ? std::string() : CoinsText(_item->Cost()));
    if (costIcon) costIcon->gameObject().SetActive(!complete);
    if (doneMark) doneMark->gameObject().SetActive(complete);
    const bool buyable = _coins ? CanBuyUpgrade(*_item, *_coins) : !complete;
    _grey.Apply(greyOut, !buyable, greyImageTint, greyTextColor);
}

// The callback goes first because the popup deselects its current row there, which may be this
// one; selecting before it would be undone.
void UpgradeItem::PressButtonUpgrade() {
    if (OnPressButton) OnPressButton(this);
    Select();
}

void UpgradeItem::Select() {
    _selected = true;
    if (topArrow) topArrow->SetEnabled(true);
    if (frame) frame->sprite = frameSelect;
}

void UpgradeItem::Deselect() {
    _selected = false;
    if (topArrow) topArrow->SetEnabled(false);
    if (frame) frame->sprite = frameDeselect;
}

}  // namespace vorsk

#include "ui/popups/UpgradeItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/SpriteAsset.h"

namespace vorsk {

std::shared_ptr<engine::Sprite> UpgradeIconSprite(const std::string& icon) {
    if (icon.empty()) return nullptr;
    return engine::LoadSprite(icon);
}

UpgradeItem::~UpgradeItem() {
    if (engine::Button* b = upgradeButton.get(); b && _clickId) b->onClick.RemoveListener(_clickId);
}

void UpgradeItem::Init(std::shared_ptr<UpgradeModel> model) {
    _item = std::move(model);
    Refresh();
    if (engine::Button* b = upgradeButton.get(); b && !_clickId)
        _clickId = b->onClick.AddListener([this] { PressButtonUpgrade(); });
    Deselect();
}

void UpgradeItem::Refresh() {
    if (!_item) return;
    const int saved = _item->CurrentLevel();
    if (icon) icon->sprite = UpgradeIconSprite(_item->Icon());
    if (plus) plus->gameObject().SetActive(saved == 0);
    if (panelForLevel) panelForLevel->gameObject().SetActive(saved > 0);
    if (level) level->SetText(std::to_string(saved));
    if (arrowImage) arrowImage->gameObject().SetActive(saved > 0 && saved < _item->MaxLevel());
}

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

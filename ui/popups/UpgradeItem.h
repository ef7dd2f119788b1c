#pragma once
// One entry of the upgrade popup's list: the upgrade's icon and saved level, selectable.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/contracts/UpgradeModel.h"

namespace vorsk {

class UpgradeItem : public engine::Component {
  public:
    ~UpgradeItem() override;

    std::function<void(UpgradeItem*)> OnPressButton;
    engine::Ref<engine::Image> topArrow;
    engine::Ref<engine::Image> plus;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> level;
    engine::Ref<engine::Image> panelForLevel;
    engine::Ref<engine::Button> upgradeButton;
    std::shared_ptr<engine::Sprite> frameSelect;
    std::shared_ptr<engine::Sprite> frameDeselect;
    engine::Ref<engine::Image> frame;
    engine::Ref<engine::Image> arrowImage;

    const std::shared_ptr<UpgradeModel>& Upgrade() const { return _item; }

    void Init(std::shared_ptr<UpgradeModel> model);
    void Refresh();
    void PressButtonUpgrade();
    void Select();
    void Deselect();
    bool selected() const { return _selected; }

  private:
    std::shared_ptr<UpgradeModel> _item;
    int _clickId = 0;
    bool _selected = false;
};

// The sprite an upgrade's icon names.
std::shared_ptr<engine::Sprite> UpgradeIconSprite(const std::string& icon);

}  // namespace vorsk

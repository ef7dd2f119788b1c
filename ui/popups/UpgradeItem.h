#pragma once
// One entry of the upgrade popup's list: the upgrade's icon, its level out of the maximum and the
// next level's price, selectable; greyed while that level cannot be bought.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/contracts/ICurrencyHolder.h"
#include "game/contracts/UpgradeModel.h"

namespace vorsk {

// Greys a set of graphics and gives them their own colours back: images are tinted, texts take
// one grey. The own colours are those the graphics had at the first call.
class GreyOut {
  public:
    void Apply(const std::vector<engine::Ref<engine::Graphic>>& graphics, bool greyed,
               engine::Color imageTint, engine::Color textColor);
    bool greyed() const { return _greyed; }

  private:
    std::vector<std::pair<engine::Ref<engine::Graphic>, engine::Color>> _own;
    bool _greyed = false;
};

class UpgradeItem : public engine::Component {
  public:
    ~UpgradeItem() override;

    std::function<void(UpgradeItem*)> OnPressButton;
    engine::Ref<engine::Image> topArrow;
    engine::Ref<engine::Image> plus;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> level;  // "saved/max"
    engine::Ref<engine::Image> panelForLevel;
    engine::Ref<engine::Button> upgradeButton;
    std::shared_ptr<engine::Sprite> frameSelect;
    std::shared_ptr<engine::Sprite> frameDeselect;
    engine::Ref<engine::Image> frame;
    engine::Ref<engine::Image> arrowImage;
    // The next level's price and its coin; once complete both go and the done mark shows.
    engine::Ref<engine::Text> cost;
    engine::Ref<engine::Image> costIcon;
    engine::Ref<engine::Image> doneMark;
    // What greys while the next level cannot be bought (too dear, or none left).
    std::vector<engine::Ref<engine::Graphic>> greyOut;
    engine::Color greyImageTint{0.62f, 0.62f, 0.62f, 0.8f};
    engine::Color greyTextColor{0.45f, 0.45f, 0.45f, 1};

    const std::shared_ptr<UpgradeModel>& Upgrade() const { return _item; }

    // With a holder the row greys while the coins are short of the price; without one only a
    // complete upgrade greys. The row follows its model's changes.
    void Init(std::shared_ptr<UpgradeModel> model, std::shared_ptr<ICurrencyHolder> coins = nullptr);
    void Refresh();
    void PressButtonUpgrade();
    void Select();
    void Deselect();
    bool selected() const { return _selected; }
    bool greyed() const { return _grey.greyed(); }

  private:
    void Unsubscribe();

    std::shared_ptr<UpgradeModel> _item;
    std::shared_ptr<ICurrencyHolder> _coins;
    GreyOut _grey;
    int _clickId = 0;
    int _modelListener = 0;
    bool _selected = false;
};

// The sprite an upgrade's icon names.
std::shared_ptr<engine::Sprite> UpgradeIconSprite(const std::string& icon);
// A price as the coin counter writes amounts.
std::string CoinsText(double amount);

}  // namespace vorsk

#pragma once
// A building's upgrade popup: the list of its upgrades, the selected one's details and a buy
// button that is active only when the player can buy.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/contracts/ICurrencyHolder.h"
#include "game/contracts/TileModel.h"
#include "ioc/Inject.h"
#include "ui/popups/UpgradeItem.h"
#include "ui/windows/BaseOptionsWindow.h"

namespace vorsk {

class UpgradeBuildPopupOptions : public WindowOptions {
  public:
    UpgradeBuildPopupOptions() = default;
    explicit UpgradeBuildPopupOptions(std::shared_ptr<vorsk::TileModel> tile) : TileModel(std::move(tile)) {}
    std::shared_ptr<vorsk::TileModel> TileModel;
};

class UpgradeBuildPopup : public BaseOptionsWindow<UpgradeBuildPopupOptions> {
  public:
    ~UpgradeBuildPopup() override;

    WindowLayers _windowLayer = WindowLayers::Popup;
    ioc::Inject<ICurrencyHolder> CurrencyHolder{"CurrencyHolder"};
    // The building's display name (not its save key).
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> nameItem;
    engine::Ref<engine::Text> currentLevel;
    engine::Ref<engine::Text> nextLevel;
    engine::Ref<engine::Text> description;
    engine::Ref<engine::Text> costItemText;  // the price; "Max" once complete
    engine::Ref<engine::Image> costIcon;     // the price's coin, hidden once complete
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> levelProgress;  // filled by the share of levels bought
    engine::Ref<UpgradeItem> upgradeItem;
    engine::Ref<engine::Button> upgradeButton;
    engine::Ref<engine::Transform> content;
    // What greys while the buy button cannot buy.
    std::vector<engine::Ref<engine::Graphic>> buyGreyOut;

    WindowLayers WindowLayer() const override { return _windowLayer; }
    void Hide() override;

    void Refresh();
    void ChangeUpgrade(UpgradeItem* entry);
    void OnUpgrade();
    void OnChangeAmountMoney(const std::string& property);

    const std::vector<engine::Ref<UpgradeItem>>& upgrades() const { return _upgrades; }
    UpgradeItem* currentItem() const { return _currentItem.get(); }
    const std::shared_ptr<TileModel>& tileModel() const { return _tileModel; }

  protected:
    void OnViewStart() override;
    void OnEnable() override;

  private:
    void Populate();
    void SelectDefault();
    void ClearEntries();
    void Subscribe();
    void Unsubscribe();
    bool CanBuy() const;

    void RefreshBuyButton();

    std::shared_ptr<TileModel> _tileModel;
    GreyOut _buyGrey;
    std::vector<engine::Ref<UpgradeItem>> _upgrades;
    engine::Ref<UpgradeItem> _currentItem;
    bool _isFirstOpenWindow = false;
    std::shared_ptr<ICurrencyHolder> _listening;
    int _moneyListener = 0;
    int _buyListener = 0;
};

}  // namespace vorsk

/*
 * Drives the popup windows and compares what they show with the models behind them: purchases, row
 * selection, closing, reopening and the statistics figures. One group of tests sends open requests
 * straight to the window signal and invokes click events by hand; the other loads a small scene
 * and works it with queued touches and keys. Both build a new context per test whose coins,
 * visitor stats and tile data are shared singletons, so a test changes a model and then reads the
 * popup's widgets. Set-up order matters: context, window initialise command, popup manager, one
 * engine step, and only then the first request.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/contracts/ICurrencyHolder.h"
#include "game/contracts/IVisitorStats.h"
#include "game/contracts/TileModel.h"
#include "game/contracts/UpgradeConfig.h"
#include "ioc/Context.h"
#include "ioc/ContextView.h"
#include "tests/support/CountingVisitorStats.h"
#include "tests/support/TestAssets.h"
#include "ui/popups/ContentPopups.h"
#include "ui/popups/PopupManagerCanvas.h"
#include "ui/popups/PopupRequest.h"
#include "ui/popups/StatisticsButton.h"
#include "ui/popups/StatisticsView.h"
#include "ui/popups/UpgradeBuildPopup.h"
#include "ui/windows/WindowCacheService.h"
#include "ui/windows/WindowsInitializeCommand.h"
#include "ui/windows/WindowsPackageInstaller.h"
#include "utilities/StringFormatter.h"

using namespace vorsk;

namespace {

// In-memory currency for the tests. The balance is held at zero or above, and a write raises the
// update event even when the value has not changed, so listeners may be told about an equal
// balance.
class Coins : public ICurrencyHolder {
  public:
    engine::Event<std::string>& Update() override { return _update; }
    void OnUpdateModel(const std::string&) override {}
    double coinsAmount() const override { return _coins; }
    void SetCoinsAmount(double value) override {
        // A negative amount is stored as 0: setting -5 leaves a balance of 0, not a debt.
        _coins = value < 0 ? 0 : value;
        // Raised after the balance is stored, so a listener that reads coinsAmount() in its
        // handler gets the new value.
        _update.Invoke("Coins");
    }

  private:
    double _coins = 0;
    engine::Event<std::string> _update;
};

using Served = test::CountingVisitorStats;

// Adds the game contracts to the window package's own bindings. They are singletons, so the
// instance a fixture fetches from the binder is the one injected elsewhere; with separate
// instances, a test's SetCoinsAmount would never reach the popup.
class PopupContext : public ioc::Context {
  public:
    using ioc::Context::Context;

  protected:
    void mapBindings() override {
        WindowsPackageInstaller::Bind(injectionBinder());
        injectionBinder().Bind<ICurrencyHolder>().To<Coins>().ToSingleton().CrossContext();
        injectionBinder().Bind<IVisitorStats>().To<Served>().ToSingleton().CrossContext();
        injectionBinder().Bind<ProductionData>().To<ProductionData>().ToSingleton().CrossContext();
    }
};

// Builds an upgrade whose texts all derive from its id: "Hall" gives "Hall name", "Hall
// description" and the icon "Icons/Hall", which the tests then look for. The level is set after
// the defaults, so a row can begin part-way or complete, as with cost 10, maximum 3, level 3.
std::shared_ptr<UpgradeModel> Upgrade(const std::string& id, double cost, int maxLevel, int level = 0) {
    auto u = std::make_shared<UpgradeModel>();
    u->SetDefault(UpgradeConfig(id, id + " name", cost, id + " description", "Icons/" + id, maxLevel, true),
                  "Hotel");
    u->SetCurrentLevel(level);
    return u;
}

// Works without a scene or input: windows open through the signal and buttons are pressed by
// invoking onClick. The engine is declared first and so destroyed last, after the log capture and
// the shared pointers. The raw pointers are only borrowed; the fixture deletes none of them.
class Popups : public ::testing::Test {
  protected:
    engine::Engine engine;
    engine::LogCapture log;
    ioc::ContextView* root = nullptr;
    ioc::Context* context = nullptr;
    PopupManagerCanvas* manager = nullptr;
    std::shared_ptr<ICurrencyHolder> coins;
    std::shared_ptr<IWindowsModel> model;

    void SetUp() override {
        engine::Resources::SetRoot(test::AssetsDir());
        // The first context is static state that outlives a test, so it is reset before the new
        // root and context are made; otherwise a test could start with the context of the one
        // before.
        ioc::Context::ResetFirstContext();
        root = engine::GameObject::Create("App")->AddComponent<ioc::ContextView>();
        context = ioc::Context::Create<PopupContext>(*root);
        // The initialise command is run by hand, before the cache is asked for its templates and
        // before the manager component is added.
        context->injectionBinder().Create<WindowsInitializeCommand>()->Execute();
        coins = context->injectionBinder().GetInstance<ICurrencyHolder>();
        model = context->injectionBinder().GetInstance<IWindowsModel>();
        auto cache = std::dynamic_pointer_cast<WindowCacheService>(
            context->injectionBinder().GetInstance<IWindowCacheService>());
        // A fatal failure here ends SetUp and makes gtest skip the test body, so a wrong assets
        // folder shows up as this message and not as null popups further on. Adding or removing a
        // popup template means changing the 5.
        ASSERT_EQ(cache->templateCount(), 5u) << "the popup templates of assets/Windows";
        auto* rect = engine::RectTransform::CreateUIObject("Popups", &root->transform());
        manager = rect->gameObject().AddComponent<PopupManagerCanvas>();
        // One step lets the manager start before a request arrives. The log is cleared afterwards,
        // so the warning counts in the tests cover only what the test body caused.
        engine.Step();
        log.Clear();
    }

    void Open(const OpenWindowRequestPtr& r) {
        context->injectionBinder().GetInstance<OpenWindowSignal>()->Dispatch(r);
    }
    // Sends the request, steps once and returns the popup layer's open window. The cast gives null
    // when nothing is open or when the window is of another class, so callers assert on the result
    // before using it.
    UpgradeBuildPopup* OpenUpgrades(const std::shared_ptr<TileModel>& tile) {
        Open(MakePopupRequest<UpgradeBuildPopup>(std::make_shared<UpgradeBuildPopupOptions>(tile)));
        engine.Step();  // the popup's first set-up runs when it starts
        return dynamic_cast<UpgradeBuildPopup*>(model->GetOpenWindows(WindowLayers::Popup));
    }
    // The display name differs from the key "Hotel" on purpose of comparison: a title showing
    // "Grand Hotel" can only have come from the display name. The upgrades are assigned after
    // SetDefault, and the popup's rows follow their order.
    static std::shared_ptr<TileModel> Tile(std::vector<std::shared_ptr<UpgradeModel>> upgrades,
                                           std::string displayName = "Grand Hotel") {
        auto tile = std::make_shared<TileModel>();
        tile->SetDefault(*TileConfig::Create(TileType::Hotel, "Hotel", "", {}, std::move(displayName)));
        tile->UpgradeModels = std::move(upgrades);
        return tile;
    }
};

// Follows 2500 coins through two purchases at 1200: 1300 left at level 1, then 100 left at level 2
// of 2. The level bar goes 0, 0.5, 1 along the way, being the level divided by the maximum.
TEST_F(Popups, PurchaseFlowTakesTheCostRaisesTheLevelAndStopsAtTheMaximum) {
    coins->SetCoinsAmount(2500);
    auto hall = Upgrade("Hall", 1200, 2);
    auto tile = Tile({hall, Upgrade("Roof", 10, 3)});
    UpgradeBuildPopup* popup = OpenUpgrades(tile);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->upgrades().size(), 2u);
    UpgradeItem* first = popup->upgrades()[0].get();
    ASSERT_EQ(popup->currentItem(), first);
    EXPECT_TRUE(first->selected());
    ASSERT_TRUE(popup->title);
    EXPECT_EQ(popup->title->text(), "Grand Hotel") << "the display name, not the save key";
    EXPECT_EQ(popup->nameItem->text(), "Hall name");
    EXPECT_EQ(popup->description->text(), "Hall description");
    EXPECT_EQ(popup->currentLevel->text(), "0");
    // At level 0 of 2 this text is "2", so it shows the maximum and not the current level plus
    // one.
    EXPECT_EQ(popup->nextLevel->text(), "2");
    ASSERT_TRUE(popup->levelProgress) << "the template's level bar";
    EXPECT_FLOAT_EQ(popup->levelProgress->fillAmount(), 0.0f);
    // The expected text comes from the formatter itself, so this line checks which options the
    // popup passes and not the exact wording of the number.
    EXPECT_EQ(popup->costItemText->text(), StringFormatter::ToIdleFormat(1200.0, false, 2, 1, true));
    ASSERT_TRUE(popup->icon->sprite);
    EXPECT_EQ(popup->icon->sprite->texture, "Icons/Hall");
    // A row at level 0 shows the plus; from level 1 on, the level panel takes its place.
    EXPECT_TRUE(first->plus->gameObject().activeSelf());
    EXPECT_FALSE(first->panelForLevel->gameObject().activeSelf());
    ASSERT_TRUE(popup->upgradeButton->interactable());

    // No engine step follows the click, so the payment, the new level and the refreshed widgets
    // must all be done before Invoke returns.
    popup->upgradeButton->onClick.Invoke();
    EXPECT_DOUBLE_EQ(coins->coinsAmount(), 1300);
    EXPECT_EQ(hall->CurrentLevel(), 1);
    EXPECT_EQ(popup->currentLevel->text(), "1");
    EXPECT_FLOAT_EQ(popup->levelProgress->fillAmount(), 0.5f);
    EXPECT_FALSE(first->plus->gameObject().activeSelf());
    EXPECT_TRUE(first->panelForLevel->gameObject().activeSelf());
    EXPECT_TRUE(first->arrowImage->gameObject().activeSelf());
    EXPECT_EQ(first->level->text(), "1/2") << "the level out of the maximum";
    EXPECT_TRUE(popup->upgradeButton->interactable());

    popup->upgradeButton->onClick.Invoke();
    EXPECT_DOUBLE_EQ(coins->coinsAmount(), 100);
    EXPECT_EQ(hall->CurrentLevel(), 2);
    EXPECT_FLOAT_EQ(popup->levelProgress->fillAmount(), 1.0f);
    EXPECT_FALSE(first->arrowImage->gameObject().activeSelf());
    // Two reasons block the button here: the level is at its maximum, and 100 coins would not
    // cover 1200. Raising the coins next removes the second reason and tests the maximum alone.
    EXPECT_FALSE(popup->upgradeButton->interactable());
    coins->SetCoinsAmount(1e9);  // at the maximum, coins do not matter
    EXPECT_FALSE(popup->upgradeButton->interactable());
}

TEST_F(Popups, BuyButtonFollowsTheCoinsWithCostEqualToCoinsAllowed) {
    struct Case {
        double coins;
        bool active;
    };
    auto tile = Tile({Upgrade("Gate", 500, 3)});
    coins->SetCoinsAmount(0);
    UpgradeBuildPopup* popup = OpenUpgrades(tile);
    ASSERT_NE(popup, nullptr);
    // The popup stays open throughout, so the button has to react to the coins' update event.
    // 499.99 would pass as 500 if the balance were rounded before the comparison, and the closing
    // 0 checks that an enabled button is disabled again.
    for (const Case c : {Case{499.99, false}, Case{500, true}, Case{10000, true}, Case{0, false}}) {
        coins->SetCoinsAmount(c.coins);
        EXPECT_EQ(popup->upgradeButton->interactable(), c.active) << c.coins;
    }
}

// Each row shows its level out of the maximum and the next level's price, and greys (with its
// coin and texts) while that level cannot be bought; rows follow the coins and their models while
// the popup is open, and so does the buy button's look.
TEST_F(Popups, RowsShowLevelAndPriceAndGreyWhenTooDearOrComplete) {
    struct Case {
        const char* why;
        std::shared_ptr<UpgradeModel> upgrade;
        const char* level;
        const char* cost;
        bool greyed;
    };
    // The price does not grow with the level: "Hall" at level 2 still asks its base 1000, shown as
    // "1K". A complete upgrade has an empty price and is grey even though 10 coins would be enough
    // for it.
    const Case cases[] = {
        {"affordable", Upgrade("Gate", 500, 3), "0/3", "500", false},
        {"cost equal to the coins", Upgrade("Hall", 1000, 5, 2), "2/5", "1K", false},
        {"too dear", Upgrade("Pool", 16000, 4), "0/4", "16K", true},
        {"complete, however cheap", Upgrade("Bench", 10, 3, 3), "3/3", "", true},
    };
    // With 1000 coins the prices fall on both sides of the limit: 500 is below it, 1000 is equal
    // and still affordable, 16000 is above.
    coins->SetCoinsAmount(1000);
    std::vector<std::shared_ptr<UpgradeModel>> upgrades;
    for (const Case& c : cases) upgrades.push_back(c.upgrade);
    UpgradeBuildPopup* popup = OpenUpgrades(Tile(upgrades));
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->upgrades().size(), std::size(cases));
    // Row 0 is affordable at this point, so its text colour is the ungreyed one. It is read before
    // the coins change and serves as the reference for the other rows too.
    const engine::Color ownText = popup->upgrades()[0]->level->color;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        UpgradeItem* row = popup->upgrades()[i].get();
        EXPECT_EQ(row->gameObject().name(), "Upgrade_" + c.upgrade->ID()) << c.why;
        EXPECT_EQ(row->level->text(), c.level) << c.why;
        EXPECT_EQ(row->cost->text(), c.cost) << c.why;
        EXPECT_EQ(row->greyed(), c.greyed) << c.why;
        // Completion decides between the coin icon and the done mark: a row shows exactly one of
        // them.
        const bool complete = c.upgrade->CurrentLevel() == c.upgrade->MaxLevel();
        EXPECT_EQ(row->costIcon->gameObject().activeSelf(), !complete) << c.why;
        EXPECT_EQ(row->doneMark->gameObject().activeSelf(), complete) << c.why;
        EXPECT_EQ(row->doneMark->color, engine::Color::White())
            << c.why << ": the done mark keeps its colour";
        // Greyed means drawn grey: the card, the icon and the texts.
        EXPECT_EQ(row->frame->color == engine::Color::White(), !c.greyed) << c.why;
        EXPECT_EQ(row->icon->color == engine::Color::White(), !c.greyed) << c.why;
        // Checked from both sides: a grey row must have left its own colour and taken
        // greyTextColor, so a row with some third colour fails.
        EXPECT_EQ(row->level->color == ownText, !c.greyed) << c.why;
        EXPECT_EQ(row->level->color == row->greyTextColor, c.greyed) << c.why;
    }

    // More coins light up the dear row; fewer grey the others; the complete one stays grey.
    coins->SetCoinsAmount(20000);
    // 20000 covers the 16000 of row 2, while row 3 is grey for being complete, which coins cannot
    // change.
    EXPECT_FALSE(popup->upgrades()[2]->greyed());
    EXPECT_TRUE(popup->upgrades()[3]->greyed());
    coins->SetCoinsAmount(100);
    EXPECT_TRUE(popup->upgrades()[0]->greyed());
    EXPECT_TRUE(popup->upgrades()[1]->greyed());
    EXPECT_NE(popup->upgrades()[0]->frame->color, engine::Color::White());

    // A level bought elsewhere (a cheat) shows at once; the last one completes the row.
    coins->SetCoinsAmount(1000);
    // The coins are back at 1000, enough for this row's price, so the grey that follows can only
    // come from reaching 5 of 5. The popup holds the same model object, and its row must refresh
    // without an engine step.
    cases[1].upgrade->SetCurrentLevel(5);
    EXPECT_EQ(popup->upgrades()[1]->level->text(), "5/5");
    EXPECT_EQ(popup->upgrades()[1]->cost->text(), "");
    EXPECT_TRUE(popup->upgrades()[1]->greyed());
    EXPECT_EQ(popup->upgrades()[0]->level->color, ownText) << "the coins came back";

    // The details of a complete upgrade ask no price.
    popup->ChangeUpgrade(popup->upgrades()[3].get());
    EXPECT_EQ(popup->costItemText->text(), "Max");
    EXPECT_FALSE(popup->costIcon->gameObject().activeSelf());

    // The buy button greys with its state, and lights up again.
    popup->ChangeUpgrade(popup->upgrades()[2].get());
    // The selected row costs 16000 against 1000 coins. Setting exactly 16000 below is the smallest
    // balance that enables the button again.
    ASSERT_FALSE(popup->upgradeButton->interactable());
    auto* buyImage = popup->upgradeButton->GetComponent<engine::Image>();
    ASSERT_NE(buyImage, nullptr);
    EXPECT_NE(buyImage->color, engine::Color::White());
    coins->SetCoinsAmount(16000);
    EXPECT_TRUE(popup->upgradeButton->interactable());
    EXPECT_EQ(buyImage->color, engine::Color::White());
    EXPECT_EQ(popup->costItemText->text(), "16K");
    EXPECT_TRUE(popup->costIcon->gameObject().activeSelf());
}

// The buy button's state is only a hint: a buy that reaches the popup while the rule forbids it
// (the coins changed since, or a script taps past the state) must take nothing.
TEST_F(Popups, BuyingAgainstThePurchaseRuleTakesNoCoinsAndKeepsTheLevel) {
    struct Case {
        const char* why;
        std::shared_ptr<UpgradeModel> upgrade;
    };
    const Case cases[] = {
        {"too few coins", Upgrade("Gate", 500, 3)},
        {"at the maximum", Upgrade("Bench", 10, 3, 3)},
    };
    // 499 separates the two causes: it is one coin short of "Gate" at 500 but far more than the 10
    // for "Bench", so only the maximum can block the second case.
    coins->SetCoinsAmount(499);
    UpgradeBuildPopup* popup = OpenUpgrades(Tile({cases[0].upgrade, cases[1].upgrade}));
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->upgrades().size(), 2u);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const int level = c.upgrade->CurrentLevel();
        popup->ChangeUpgrade(popup->upgrades()[i].get());
        ASSERT_FALSE(popup->upgradeButton->interactable()) << c.why;
        // Called directly because the button is disabled. The popup must test the rule again
        // itself before it takes coins or raises the level.
        popup->OnUpgrade();
        EXPECT_DOUBLE_EQ(coins->coinsAmount(), 499) << c.why;
        EXPECT_EQ(c.upgrade->CurrentLevel(), level) << c.why;
        EXPECT_EQ(popup->currentLevel->text(), std::to_string(level)) << c.why;
        EXPECT_FALSE(popup->upgradeButton->interactable()) << c.why;
    }
}

TEST_F(Popups, PressingAnEntrySelectsItAndRefreshes) {
    // Five coins cannot pay for "Gate" at 500 but exactly cover "Bench" at 5, so the buy button's
    // state shows which entry the popup is working with.
    coins->SetCoinsAmount(5);
    auto tile = Tile({Upgrade("Gate", 500, 3), Upgrade("Bench", 5, 1)});
    UpgradeBuildPopup* popup = OpenUpgrades(tile);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->upgrades().size(), 2u);
    UpgradeItem* first = popup->upgrades()[0].get();
    UpgradeItem* second = popup->upgrades()[1].get();
    EXPECT_FALSE(popup->upgradeButton->interactable());
    // This is the row's own button, which selects the entry; buying goes through the popup's
    // button of the same name.
    second->upgradeButton->onClick.Invoke();
    EXPECT_EQ(popup->currentItem(), second);
    EXPECT_TRUE(second->selected());
    EXPECT_FALSE(first->selected());
    // The arrow is switched through the component's enabled flag, not the object's active state,
    // so activeSelf() would not reveal the selection.
    EXPECT_FALSE(first->topArrow->enabled());
    EXPECT_TRUE(second->topArrow->enabled());
    EXPECT_EQ(popup->nameItem->text(), "Bench name");
    EXPECT_TRUE(popup->upgradeButton->interactable());
}

TEST_F(Popups, ABuildingWithoutUpgradesShowsAnEmptyList) {
    coins->SetCoinsAmount(100);
    UpgradeBuildPopup* popup = OpenUpgrades(Tile({}));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->upgrades().empty());
    EXPECT_EQ(popup->currentItem(), nullptr);
    // upgradeItem belongs to the popup and not to the upgrades() list. It has to be inactive, or a
    // row would show although the building has none.
    EXPECT_FALSE(popup->upgradeItem->gameObject().activeSelf());
}

TEST_F(Popups, ReopeningForAnotherBuildingRebuildsTheListAndCloseDeselects) {
    auto hotel = Tile({Upgrade("Hall", 10, 2), Upgrade("Roof", 10, 2)});
    auto base = Tile({Upgrade("Fence", 10, 2)});
    int selected = 0, deselected = 0;
    hotel->OnSelect.Add([&] { ++selected; });
    hotel->OnDeselect.Add([&] { ++deselected; });
    UpgradeBuildPopup* popup = OpenUpgrades(hotel);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(selected, 1);
    // Deselecting and clearing the rows are checked straight after the click. Leaving the open
    // windows and going inactive are checked only after half a second, which gives the hide time
    // to end.
    popup->CloseButton->onClick.Invoke();
    EXPECT_EQ(deselected, 1);
    EXPECT_TRUE(popup->upgrades().empty());
    engine.RunFor(0.5);
    ASSERT_EQ(model->GetOpenWindows(WindowLayers::Popup), nullptr);
    EXPECT_FALSE(popup->gameObject().activeSelf());

    // The popup object is reused, so rows left from the hotel would show up here as a count other
    // than 1 or a wrong name.
    UpgradeBuildPopup* again = OpenUpgrades(base);
    EXPECT_EQ(again, popup);  // one instance, reused
    ASSERT_EQ(popup->upgrades().size(), 1u);
    EXPECT_EQ(popup->tileModel(), base);
    EXPECT_EQ(popup->nameItem->text(), "Fence name");
    // gtest evaluates the streamed message only when the check fails, so index 0 is read only if
    // there is at least one warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << log.Texts(engine::LogLevel::Warning)[0];
}

TEST_F(Popups, StatisticsButtonHidesUntilItsPopupHasHidden) {
    auto* buttonObject = engine::RectTransform::CreateUIObject("Statistics", &root->transform());
    auto* button = buttonObject->gameObject().AddComponent<engine::Button>();
    auto* view = buttonObject->gameObject().AddComponent<StatisticsButton>();
    // The reference is wired by hand before the step that starts the component; in the scene
    // further down, the loader sets it from the "button" entry.
    view->button = button;
    engine.Step();
    button->onClick.Invoke();
    EXPECT_FALSE(buttonObject->gameObject().activeSelf());
    EXPECT_NE(dynamic_cast<StatisticsPopup*>(model->GetOpenWindows(WindowLayers::Popup)), nullptr);

    // Another popup over it (Force): the button comes back once the statistics popup has hidden.
    Open(MakePopupRequest<ArtifactsPopup>(std::make_shared<ArtifactsPopupOptions>()));
    EXPECT_NE(dynamic_cast<ArtifactsPopup*>(model->GetOpenWindows(WindowLayers::Popup)), nullptr);
    EXPECT_FALSE(buttonObject->gameObject().activeSelf());
    engine.RunFor(0.5);
    EXPECT_TRUE(buttonObject->gameObject().activeSelf());
    // Closing a popup of another class leaves it alone.
    buttonObject->gameObject().SetActive(false);
    context->injectionBinder().GetInstance<CloseWindowSignal>()->Dispatch(WindowLayers::Popup);
    engine.RunFor(0.5);
    EXPECT_FALSE(buttonObject->gameObject().activeSelf());
}

}  // namespace

namespace {
// Unlike the reopening test, nothing closes the popup between the two requests. The second request
// must take over the same instance, and after half a second no leftover of the first opening may
// have hidden it or brought back the hotel's rows.
TEST_F(Popups, AnotherBuildingWhileThePopupIsOpenReopensItForThatBuilding) {
    coins->SetCoinsAmount(100);
    auto hotel = Tile({Upgrade("Hall", 10, 2), Upgrade("Roof", 10, 2)});
    auto base = Tile({Upgrade("Fence", 10, 2)}, "Military Base");
    UpgradeBuildPopup* popup = OpenUpgrades(hotel);
    ASSERT_NE(popup, nullptr);
    UpgradeBuildPopup* again = OpenUpgrades(base);
    ASSERT_EQ(again, popup);
    engine.RunFor(0.5);
    EXPECT_EQ(model->GetOpenWindows(WindowLayers::Popup), popup);
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_EQ(popup->tileModel(), base);
    ASSERT_EQ(popup->upgrades().size(), 1u);
    EXPECT_EQ(popup->nameItem->text(), "Fence name");
    EXPECT_EQ(popup->title->text(), "Military Base");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << log.Texts(engine::LogLevel::Warning)[0];
}
}  // namespace

namespace {

// The popup surface as the game scene lays it out: a canvas over the world with the statistics
// button, the popup manager and its backdrop, driven by taps through the event system.
const char* kPopupScene = R"({ "objects": [
  { "id": "eventSystem", "name": "EventSystem", "components": [ { "type": "EventSystem" } ] },
  { "id": "canvas", "name": "PopupCanvas", "components": [
      { "type": "Canvas", "sortingOrder": 10 }, { "type": "GraphicRaycaster" } ] },
  { "id": "stats", "name": "StatisticsButton", "parent": "canvas", "components": [
      { "type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "sizeDelta": [120, 60],
        "anchoredPosition": [-80, -50] },
      { "type": "Image" }, { "type": "Button" }, { "type": "Brimvale.StatisticsButton", "button": "stats" } ] },
  { "id": "popups", "name": "Popups", "parent": "canvas", "components": [
      { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
      { "type": "Brimvale.PopupManagerCanvas", "_shading": "backdrop" } ] },
  { "id": "backdrop", "name": "Backdrop", "parent": "popups", "components": [
      { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
      { "type": "Image", "color": [0, 0, 0, 0] },
      { "type": "OrvikCore.WindowsManager.ShadingUI" } ] }
] })";

// Uses the same context as the other fixture but loads its canvas, button, manager and backdrop
// from the scene text. Objects are found by their scene id through loaded, and input passes
// through the event system, so layout and draw order matter here.
class PopupScene : public ::testing::Test {
  protected:
    engine::Engine engine;
    engine::LogCapture log;
    ioc::Context* context = nullptr;
    std::shared_ptr<IWindowsModel> model;
    engine::assets::LoadedObjects loaded;

    void SetUp() override {
        engine::Resources::SetRoot(test::AssetsDir());
        // The tap positions in the tests are worked out for 1280 by 720, so the size is fixed
        // before the scene is loaded.
        engine::Screen::SetSize(1280, 720);
        engine::Input::Install(engine);
        ioc::Context::ResetFirstContext();
        auto* root = engine::GameObject::Create("App")->AddComponent<ioc::ContextView>();
        context = ioc::Context::Create<PopupContext>(*root);
        context->injectionBinder().Create<WindowsInitializeCommand>()->Execute();
        model = context->injectionBinder().GetInstance<IWindowsModel>();
        // The context and its window set-up are in place before the scene's components are
        // created. A load error stops the test here, before a lookup by id can go wrong.
        loaded =
            engine::assets::LoadSceneObjects(*engine.scenes().GetActiveScene(), kPopupScene, "popups.json");
        ASSERT_EQ(loaded.errors, 0);
        engine.Step();
    }
    // Press and release get a step each, so the event system sees them in separate frames. A
    // caller can check the result at once, but has to run the engine longer for a hide to end.
    void Tap(engine::Vector2 p) {
        engine::Input::QueueTouch(0, p, engine::TouchPhase::Began);
        engine.Step();
        engine::Input::QueueTouch(0, p, engine::TouchPhase::Ended);
        engine.Step();
    }
};

TEST_F(PopupScene, TapsOpenTheStatisticsPopupAndTheBackdropClosesIt) {
    engine::GameObject* button = loaded.Find("stats");
    engine::GameObject* backdrop = loaded.Find("backdrop");
    ASSERT_TRUE(button && backdrop);
    EXPECT_FALSE(backdrop->activeSelf());
    // The button is anchored to the top right corner with an offset of (-80, -50), which puts this
    // tap at (1200, 670). Y grows upwards, so the top edge is 720.
    Tap({1280 - 80, 720 - 50});
    EXPECT_FALSE(button->activeSelf());
    auto* popup = dynamic_cast<StatisticsPopup*>(model->GetOpenWindows(WindowLayers::Popup));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->transform().parent(), &loaded.Find("popups")->transform());
    EXPECT_TRUE(backdrop->activeSelf());
    // Gives the opening time to finish before the backdrop is tapped.
    engine.RunFor(0.6);

    Tap({40, 40});  // the backdrop, outside the popup
    engine.RunFor(0.6);
    EXPECT_EQ(model->GetOpenWindows(WindowLayers::Popup), nullptr);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_FALSE(backdrop->activeSelf());
    EXPECT_TRUE(button->activeSelf());

    // The close button of the template closes it too.
    Tap({1280 - 80, 720 - 50});
    ASSERT_EQ(model->GetOpenWindows(WindowLayers::Popup), popup);
    engine::Vector3 corners[4];
    // The middle of two opposite corners is the button's centre, so the tap still lands if the
    // template moves its close button.
    popup->CloseButton->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    Tap({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    engine.RunFor(0.6);
    EXPECT_EQ(model->GetOpenWindows(WindowLayers::Popup), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Texts(engine::LogLevel::Error)[0];
}

// The figures are the game's: its tiles' states and the visitors served, followed while open.
TEST_F(PopupScene, TheStatisticsFiguresFollowTheGame) {
    auto tiles = context->injectionBinder().GetInstance<ProductionData>();
    // The cast is valid because PopupContext binds this interface to Served; the concrete type is
    // needed to set the count.
    auto served = std::static_pointer_cast<Served>(context->injectionBinder().GetInstance<IVisitorStats>());
    ASSERT_TRUE(tiles && served);
    std::vector<std::shared_ptr<TileModel>> models;
    // Four tiles are registered before the popup opens, which is where the "of 4" and the steps of
    // 25% come from.
    for (TileType type :
         {TileType::Hotel, TileType::Reactor, TileType::FerrisWheel, TileType::MilitaryBase}) {
        auto tile = std::make_shared<TileModel>();
        tile->SetDefault(*TileConfig::Create(type, ToString(type), "", {}));
        tiles->AddTile(tile);
        models.push_back(tile);
    }
    Tap({1280 - 80, 720 - 50});
    auto* popup = dynamic_cast<StatisticsPopup*>(model->GetOpenWindows(WindowLayers::Popup));
    ASSERT_NE(popup, nullptr);
    auto* view = popup->GetComponent<StatisticsView>();
    ASSERT_NE(view, nullptr) << "the template binds the figures";
    auto texts = [&] {
        return std::vector<std::string>{view->visitorsServed->text(), view->buildingsReopened->text(),
                                        view->shareCleaned->text()};
    };
    EXPECT_EQ(texts(), (std::vector<std::string>{"0", "0 of 4", "0%"})) << "a fresh save";
    // The rows build on each other, since a tile keeps its state. SpiderAttack already counts as
    // cleaned (1 of 4 is 25%) but not as reopened; Upgrade counts as both. Renovation of the
    // reactor makes two cleaned, 50%, with still one reopened. The fourth tile is never touched,
    // so the share ends at 75%.
    const struct {
        TileType tile;
        TileState state;
        int64_t served;
        std::vector<std::string> expected;
    } cases[] = {
        {TileType::Hotel, TileState::SpiderAttack, 1, {"1", "0 of 4", "25%"}},
        {TileType::Hotel, TileState::Upgrade, 3, {"3", "1 of 4", "25%"}},
        {TileType::Reactor, TileState::Renovation, 1204, {"1 204", "1 of 4", "50%"}},
        {TileType::FerrisWheel, TileState::Upgrade, 1204, {"1 204", "2 of 4", "75%"}},
    };
    for (const auto& c : cases) {
        tiles->GetTile(c.tile)->SetCurrentState(c.state);
        served->served = c.served;
        // The figures are read after a step, unlike the upgrade popup's widgets, which are checked
        // right after a change.
        engine.Step();
        EXPECT_EQ(texts(), c.expected) << ToString(c.tile) << " " << ToString(c.state);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Texts(engine::LogLevel::Error)[0];
}

TEST_F(PopupScene, EscapePressesTheUpgradePopupsCloseButtonSoTheBuildingIsDeselected) {
    auto hotel = std::make_shared<TileModel>();
    hotel->UpgradeModels = {Upgrade("Hall", 10, 2)};
    int selected = 0, deselected = 0;
    hotel->OnSelect.Add([&] { ++selected; });
    hotel->OnDeselect.Add([&] { ++deselected; });
    // Key down and key up are stepped separately, so a later call is a new press and not a key
    // still held.
    auto escape = [&] {
        engine::Input::QueueKey("escape", true);
        engine.Step();
        engine::Input::QueueKey("escape", false);
        engine.Step();
    };
    escape();  // nothing open: nothing happens
    EXPECT_EQ(deselected, 0);

    context->injectionBinder().GetInstance<OpenWindowSignal>()->Dispatch(
        MakePopupRequest<UpgradeBuildPopup>(std::make_shared<UpgradeBuildPopupOptions>(hotel)));
    engine.Step();
    auto* popup = dynamic_cast<UpgradeBuildPopup*>(model->GetOpenWindows(WindowLayers::Popup));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(selected, 1);
    // The deselect count and the cleared rows are checked before the hide has had time to run out,
    // which shows that Escape took the close button's path and did not just remove the window.
    escape();
    EXPECT_EQ(deselected, 1) << "Hide ran, as the close button's does";
    EXPECT_TRUE(popup->upgrades().empty());
    engine.RunFor(0.6);
    EXPECT_EQ(model->GetOpenWindows(WindowLayers::Popup), nullptr);
    EXPECT_FALSE(loaded.Find("backdrop")->activeSelf());
    // With the popup closed, a further press must not reach it again, so the count stays at 1.
    escape();
    EXPECT_EQ(deselected, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Texts(engine::LogLevel::Error)[0];
}

}  // namespace

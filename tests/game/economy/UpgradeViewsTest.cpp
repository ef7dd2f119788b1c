/*
 * Checks that upgrade views show the right objects for a model's level, and that a manager pairs
 * views with the models of a tile. Each test builds a small scene on a live engine, binds a view
 * to a model, then changes the level or advances time and reads active flags, heights and scales.
 * The manager tests reuse the view fixture and need a fixed order: fill the tile, build the scene,
 * step once, then check. The run times are picked to fall between stages of an animation, so they
 * go with the tween durations the views use.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "game/economy/ScaleUpgrade.h"
#include "game/economy/TileViewParts.h"
#include "game/economy/UpgradeManager.h"
#include "game/economy/UpgradeView.h"

using namespace vorsk;

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

// Level 0 skips the setter, so the model stays as SetDefault left it; the tests treat that as
// nothing bought.
std::shared_ptr<UpgradeModel> MakeUpgrade(const std::string& id, int level = 0) {
    auto model = std::make_shared<UpgradeModel>();
    model->SetDefault(UpgradeConfig(id, id, 100, "", "", 5, true), "Hotel");
    if (level) model->SetCurrentLevel(level);
    return model;
}

class UpgradeViewTest : public ::testing::Test {
  protected:
    // Settings with orders 1, 3 and 5, one open and one closed object each.
    UpgradeView* MakeView(const std::string& id = "lamps") {
        auto* building = GameObject::Create("Building");
        auto* view = building->AddComponent<UpgradeView>();
        view->id = id;
        // Orders 2 and 4 are left out so that some levels have no setting of their own. Index i
        // holds order 2i + 1, so index 1 is order 3.
        for (int order : {1, 3, 5}) {
            UpgradeLevelSetting s;
            s.Order = order;
            auto* open = GameObject::Create("Open" + std::to_string(order), &building->transform());
            // A rest height of 2 rather than 0 lets a test tell a lift relative to the rest
            // position (12) from an absolute height of 10.
            open->transform().SetPosition({float(order), 2, 0});
            auto* close = GameObject::Create("Close" + std::to_string(order), &building->transform());
            s.OpenObjects.emplace_back(open);
            s.CloseObjects.emplace_back(close);
            view->upgradeLevelSettings.push_back(s);
        }
        return view;
    }
    // Takes the index into the settings, not the order: Open(v, 1) is the object of order 3.
    static GameObject* Open(UpgradeView* v, size_t i) {
        return v->upgradeLevelSettings[i].OpenObjects[0].get();
    }
    static GameObject* Close(UpgradeView* v, size_t i) {
        return v->upgradeLevelSettings[i].CloseObjects[0].get();
    }

    // Members of a derived fixture are destroyed before this one, so the engine is still alive
    // when they let go of the tile and the log.
    engine::Engine engine;
};

TEST_F(UpgradeViewTest, InitShowsTheObjectsOfTheCurrentLevelAtOnce) {
    struct Case {
        int level;
        std::vector<bool> opened;  // per setting, orders 1, 3, 5
    };
    // A setting counts as open once the level reaches its order: level 3 opens orders 1 and 3 and
    // leaves 5 closed.
    for (Case c : {Case{0, {false, false, false}}, Case{1, {true, false, false}},
                   Case{3, {true, true, false}}, Case{5, {true, true, true}}}) {
        SCOPED_TRACE(c.level);
        auto* view = MakeView();
        view->Init(MakeUpgrade("lamps", c.level));
        for (size_t i = 0; i < 3; ++i) {
            GameObject* shown = c.opened[i] ? Open(view, i) : Close(view, i);
            GameObject* hidden = c.opened[i] ? Close(view, i) : Open(view, i);
            EXPECT_TRUE(shown->activeSelf());
            EXPECT_EQ(shown->transform().localScale(), Vector3(1));
            EXPECT_FALSE(hidden->activeSelf());
            // Init hides at hideScale, while the animated close in the next test ends at scale 0.
            EXPECT_EQ(hidden->transform().localScale(), Vector3(ScaleUpgrade::hideScale));
        }
    }
}

TEST_F(UpgradeViewTest, BuyingALevelAnimatesOnlyTheSettingOfThatOrder) {
    auto* view = MakeView();
    // At level 2 only order 1 is open, so buying level 3 crosses order 3 alone, which is index 1.
    auto model = MakeUpgrade("lamps", 2);
    view->Init(model);
    // Read before the purchase, because the view lifts the object as soon as the level changes.
    const Vector3 rest = Open(view, 1)->transform().position();

    // No engine step comes before the next checks, so they see what the view did inside the change
    // notification itself.
    model->SetCurrentLevel(3);
    GameObject* dropping = Open(view, 1);
    EXPECT_TRUE(dropping->activeSelf());  // ready to drop in: invisible, 10 units up
    EXPECT_EQ(dropping->transform().localScale(), Vector3(0));
    EXPECT_FLOAT_EQ(dropping->transform().position().y, rest.y + 10);
    EXPECT_TRUE(Close(view, 1)->activeSelf());  // shrinks away first

    // The runs add up to 0.15, 0.25 and 0.75 s after the purchase.
    engine.RunFor(0.15);  // the closed object's height shrank and it went
    EXPECT_FALSE(Close(view, 1)->activeSelf());
    EXPECT_EQ(Close(view, 1)->transform().localScale(), Vector3(0));
    engine.RunFor(0.1);  // dropping back down
    EXPECT_LT(dropping->transform().position().y, rest.y + 10);
    engine.RunFor(0.5);  // landed, grown and bounced back to its size
    EXPECT_FLOAT_EQ(dropping->transform().position().y, rest.y);
    EXPECT_NEAR(dropping->transform().localScale().y, 1.0f, 1e-4f);
    EXPECT_FALSE(view->lastSequence().IsActive());

    // The other settings were left as Init put them.
    EXPECT_TRUE(Open(view, 0)->activeSelf());
    EXPECT_FALSE(Open(view, 2)->activeSelf());
    EXPECT_TRUE(Close(view, 2)->activeSelf());
    EXPECT_EQ(Close(view, 2)->transform().localScale(), Vector3(1));
}

TEST_F(UpgradeViewTest, LevelsWithoutASettingAndOtherPropertiesChangeNothing) {
    auto* view = MakeView();
    auto model = MakeUpgrade("lamps", 3);
    view->Init(model);
    // Level 4 lies between orders 3 and 5, so no setting matches and index 2 has to stay closed.
    model->SetCurrentLevel(4);
    // Raises the notification by hand for another property; the model itself is not changed.
    model->Update().Invoke("Cost");
    engine.RunFor(0.5);
    EXPECT_FALSE(view->lastSequence().IsActive());
    EXPECT_FALSE(Open(view, 2)->activeSelf());
    EXPECT_TRUE(Close(view, 2)->activeSelf());
    EXPECT_EQ(Close(view, 2)->transform().localScale(), Vector3(1));
}

TEST_F(UpgradeViewTest, SequencesDropObjectsInOneAfterTheOtherAndHideFromTheLast) {
    ScaleUpgrade scale;
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    // The empty third entry has to be passed over in both directions, which makes b the last
    // object to hide.
    ScaleUpgrade::Objects both{Ref<GameObject>(a), Ref<GameObject>(b), Ref<GameObject>()};
    scale.ShowSequence(both);
    engine.RunFor(0.25);  // a has landed; b waits for a's bounce
    EXPECT_FLOAT_EQ(a->transform().position().y, 0);
    // b was lifted when the sequence began, so it waits at 10 rather than at its rest height of 0.
    EXPECT_FLOAT_EQ(b->transform().position().y, 10);
    engine.RunFor(0.5);
    EXPECT_FLOAT_EQ(b->transform().position().y, 0);

    scale.HideSequence(both);
    engine.RunFor(0.12);  // b (the last) goes first
    EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(a->activeSelf());
    engine.RunFor(0.12);
    EXPECT_FALSE(a->activeSelf());
}

TEST_F(UpgradeViewTest, ViewStopsListeningWhenDestroyed) {
    auto* view = MakeView();
    auto model = MakeUpgrade("lamps", 0);
    view->Init(model);
    engine::Ref<UpgradeView> ref(view);
    engine::Destroy(&view->gameObject());
    engine.Step();
    // Asserted, not just expected: with the view still alive, the rest of the test would prove
    // nothing.
    ASSERT_FALSE(ref);
    model->SetCurrentLevel(1);  // the model outlives the scene
    // No check follows. A listener left on the model would already have run on the destroyed view,
    // and this gives any tween it started time to run.
    engine.RunFor(0.5);
}

// Stands in for the outline behaviour: only its enabled flag matters here.
struct Marker : engine::Component {};

class UpgradeManagerTest : public UpgradeViewTest {
  protected:
    void SetUp() override {
        tile = std::make_shared<TileModel>();
        tile->UpgradeModels = {MakeUpgrade("lamps", 1), MakeUpgrade("benches", 3)};
    }
    UpgradeManager* MakeManager(std::vector<std::string> ids) {
        auto* building = GameObject::Create("Hotel");
        // The fixture never assigns production, so the tile view gets an empty pointer.
        AddTileView(*building, tile, production);
        auto* highlightObject = GameObject::Create("Highlight", &building->transform());
        auto* manager = building->AddComponent<UpgradeManager>();
        manager->highlightParticle = highlightObject->AddComponent<engine::ParticleSystem>();
        manager->selectionOutline =
            GameObject::Create("Body", &building->transform())->AddComponent<Marker>();
        for (auto& id : ids) {
            UpgradeView* v = MakeView(id);
            // MakeView puts each view on an object of its own; it is moved under the hotel so that
            // it belongs to the same building as the manager.
            v->gameObject().transform().SetParent(&building->transform());
            manager->upgrades.emplace_back(v);
            views.push_back(v);
        }
        return manager;
    }
    std::shared_ptr<TileModel> tile;
    std::shared_ptr<ProductionData> production;
    // In the order of the ids given to MakeManager. These pointers own nothing and dangle once the
    // building is destroyed.
    std::vector<UpgradeView*> views;
    engine::LogCapture log;
};

TEST_F(UpgradeManagerTest, InitialisesViewsInOrderUntilAnUnknownUpgrade) {
    MakeManager({"lamps", "statue", "benches"});
    engine.Step();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "This upgrade was not found."));
    EXPECT_EQ(views[0]->upgradeModel(), tile->UpgradeModels[0]);
    EXPECT_TRUE(Open(views[0], 0)->activeSelf());
    EXPECT_EQ(views[1]->upgradeModel(), nullptr);
    EXPECT_EQ(views[2]->upgradeModel(), nullptr);  // never reached
    EXPECT_TRUE(Open(views[2], 0)->activeSelf());  // untouched, still as created
}

TEST_F(UpgradeManagerTest, HighlightIsOnWhileTheTileIsSelected) {
    auto* manager = MakeManager({"lamps", "benches"});
    engine.Step();
    // No error means both ids found their model; an unknown one would have logged, as in the test
    // above.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(views[1]->upgradeModel(), tile->UpgradeModels[1]);
    auto& highlight = manager->highlightParticle->gameObject();
    EXPECT_FALSE(highlight.activeSelf());
    EXPECT_FALSE(manager->selectionOutline->enabled());
    tile->OnSelect.Invoke();
    EXPECT_TRUE(highlight.activeSelf());
    EXPECT_TRUE(manager->highlightParticle->isPlaying());
    EXPECT_TRUE(manager->selectionOutline->enabled()) << "outlined while selected";
    tile->OnDeselect.Invoke();
    EXPECT_FALSE(highlight.activeSelf());
    EXPECT_FALSE(manager->selectionOutline->enabled());

    engine::Destroy(&manager->gameObject());  // the building goes with its scene; the tile stays
    engine.Step();
    // The tile outlives the manager, so a handler left here would be called on a destroyed object
    // at the next selection.
    EXPECT_TRUE(tile->OnSelect.empty());
    EXPECT_TRUE(tile->OnDeselect.empty());
}

}  // namespace

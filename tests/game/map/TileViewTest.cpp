// Tile views: the saved state is entered, a complete area moves the tile on, spiders appear on
// real-time waits before their area opens.
#include "game/economy/TileView.h"

#include "engine/particles/ParticleSystem.h"
#include "game/contracts/TileConfig.h"
#include "game/contracts/TileModel.h"
#include "game/map/MapFixture.h"
#include "game/world/Spider.h"

using namespace vorsk;

namespace map_test {
namespace {

// Puts one Hotel tile model into the shared production data. The view is not made here but in
// Build, so that each test can pick the saved state the view will find when it starts.
class TileViewTest : public MapTest {
  protected:
    void SetUp() override {
        MapTest::SetUp();
        auto cfg = TileConfig::Create(TileType::Hotel, "Hotel", "", {});
        model = std::make_shared<TileModel>();
        model->SetDefault(*cfg);
        MapTestContext::production->AddTile(model);
    }

    // The four states in order; radiation with a cleaning area of one point, spiders (count
    // given) with a fighting area, renovation with a receiver, upgrade without an area.
    TileView* Build(TileState saved, int spiders) {
        // The saved state has to be in the model before the step at the end of Build, because the
        // view enters whatever state it finds there. The value is passed on as given, so a test
        // can also save one that has no entry.
        model->SetCurrentState(saved);
        engine::GameObject* go = Child("Hotel", {0, 0, 6});
        radiationArea = Area<CleaningArea>("HotelRadiation", InteractionType::Cleaning, {0, 0, 6}, 1);
        spiderArea = Area<FightingArea>("HotelSpiders", InteractionType::Fighting, {0, 0, 6}, 1);
        renovationArea = Area<CleaningArea>("HotelRenovation", InteractionType::Cleaning, {0, 0, 6}, 1);
        // All three areas start inactive, so an area that a test later finds active must have been
        // opened by a state.
        for (ActionArea* a : std::vector<ActionArea*>{radiationArea, spiderArea, renovationArea})
            a->gameObject().SetActive(false);

        auto* radiation = Child("Radiation", {0, 0, 6})->AddComponent<RadiationAction>();
        radiation->actionArea = radiationArea;
        auto* smokeGo = Child("Smoke", {0, 0, 6});
        smoke = smokeGo->AddComponent<engine::ParticleSystem>();
        // Inactive for the same reason as the areas: smoke that is seen active was switched on by
        // the radiation state.
        smokeGo->SetActive(false);
        radiation->smoke.push_back(engine::Ref<engine::ParticleSystem>(smoke));

        auto* attack = Child("SpiderAttack", {0, 0, 6})->AddComponent<SpiderAttackAction>();
        attack->actionArea = spiderArea;
        auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/Characters/Spider");
        EXPECT_TRUE(prefab);
        // A failed EXPECT does not leave the function, and ASSERT cannot be used in one that
        // returns a value. The loop therefore tests prefab itself, so that a failed load is
        // reported instead of dereferenced.
        for (int i = 0; i < spiders && prefab; ++i) {
            engine::GameObject* s = engine::Instantiate(*prefab, &root->transform());
            // Spiders stand one unit apart along x: three of them are at x 0, 1 and 2, with z 8.
            s->transform().SetPosition({static_cast<float>(i), 0, 8});
            attack->spiders.push_back(engine::Ref<Spider>(s->GetComponent<Spider>()));
        }

        auto* renovation = Child("Renovation", {0, 0, 6})->AddComponent<RenovationAction>();
        renovation->actionArea = renovationArea;
        receiver = Child("Receiver", {0, 0, 6});
        receiver->SetActive(false);
        renovation->upgradeReceiver = receiver;
        auto* upgrading = Child("Upgrading", {0, 0, 6})->AddComponent<UpgradingAction>();

        auto* view = go->AddComponent<TileView>();
        view->tileType = TileType::Hotel;
        // The order must follow the TileState values, because the loop below casts the index to
        // the state. Index 2, for example, gives the Renovation state the renovation action.
        // Swapping two entries would pair a state with the wrong action.
        BaseAction* actions[] = {radiation, attack, renovation, upgrading};
        for (int i = 0; i < 4; ++i) {
            auto* state = Child("State" + std::to_string(i), {0, 0, 6})->AddComponent<BaseStateTile>();
            state->state = static_cast<TileState>(i);
            state->action = actions[i];
            view->states.push_back(engine::Ref<BaseStateTile>(state));
        }
        // Everything is wired up before this first frame, in which the view enters the saved
        // state. The tests read CurrentState straight after Build and rely on the frame having
        // run.
        engine.Step();
        return view;
    }

    std::shared_ptr<TileModel> model;
    // The pointers from here down stay null until Build sets them.
    CleaningArea* radiationArea = nullptr;
    FightingArea* spiderArea = nullptr;
    CleaningArea* renovationArea = nullptr;
    engine::ParticleSystem* smoke = nullptr;
    engine::GameObject* receiver = nullptr;
};

TEST_F(TileViewTest, NewTileStartsInRadiationAndMovesOnWhenCleaned) {
    TileView* view = Build(TileState::Radiation, 0);
    ASSERT_NE(view->CurrentState(), nullptr);
    EXPECT_EQ(view->CurrentState()->TileState(), TileState::Radiation);
    EXPECT_TRUE(radiationArea->gameObject().activeSelf()) << "the state opens its area";
    EXPECT_TRUE(smoke->gameObject().activeSelf());
    // Build sets no emission rate, so the test expects the value to be in place once the radiation
    // state has been entered.
    EXPECT_FLOAT_EQ(smoke->emission.rateOverTime, 20);

    std::vector<std::string> changes;
    // Added after Build, so the list holds just what the move to the next state announces. The
    // check further down wants exactly one entry.
    model->Update().Add([&](std::string p) { changes.push_back(p); });
    SquadManager* squad = Squad("Workers", InteractionType::Cleaning, 1, {0, 0, 3});
    engine.Step();
    // The area has a single point and the squad a single worker, so one finished job completes the
    // whole area.
    ASSERT_TRUE(radiationArea->Enter(squad));
    ASSERT_TRUE(StepUntil([&] { return Started(radiationArea) == 1; }, 20))
        << radiationArea->PointsInUse() << " " << Point(radiationArea, 0)->started << " "
        << Point(radiationArea, 0)->gameObject().activeInHierarchy();
    // The fixture's points end when told to. Setting the flag stands in for the cleaning time, and
    // the rest of the chain, from area to action to view to model, runs by itself.
    Point(radiationArea, 0)->finish = true;
    ASSERT_TRUE(StepUntil([&] { return model->CurrentState() == TileState::SpiderAttack; }, 5));
    EXPECT_EQ(view->CurrentState()->TileState(), TileState::SpiderAttack);
    EXPECT_EQ(changes, std::vector<std::string>{"CurrentState"});
    EXPECT_FALSE(radiationArea->gameObject().activeSelf()) << "the radiation state closed its area";
    EXPECT_FALSE(smoke->gameObject().activeSelf());
}

TEST_F(TileViewTest, SpiderAreaOpensAfterEveryWait) {
    Build(TileState::SpiderAttack, 3);
    EXPECT_FALSE(spiderArea->gameObject().activeSelf());
    // Taken from the real-time clock, since the waits are in real time. Build has already run one
    // frame by now, which the tolerance of 0.1 seconds absorbs. With three spiders the area is due
    // about 6 seconds later.
    const double start = engine::Time::realtimeSinceStartup();
    ASSERT_TRUE(StepUntil([&] { return spiderArea->gameObject().activeSelf(); }, 10));
    EXPECT_NEAR(engine::Time::realtimeSinceStartup() - start, 6.0, 0.1);
}

TEST_F(TileViewTest, LastStateNeverAsksToExit) {
    TileView* view = Build(TileState::Upgrade, 0);
    ASSERT_NE(view->CurrentState(), nullptr);
    EXPECT_EQ(view->CurrentState()->TileState(), TileState::Upgrade);
    // Upgrade is value 3, the last entry Build makes. Moving on would save 4, which no entry
    // answers to, so the model must stay where it is.
    view->ChangeToNextState();
    EXPECT_EQ(model->CurrentState(), TileState::Upgrade);
}

TEST_F(TileViewTest, RenovationShowsItsReceiverUntilItEnds) {
    TileView* view = Build(TileState::Renovation, 0);
    EXPECT_TRUE(receiver->activeSelf());
    EXPECT_TRUE(renovationArea->gameObject().activeSelf());
    // Called directly, without any cleaning, to test leaving the state on its own: the receiver is
    // hidden and the model goes from 2 to 3.
    view->ChangeToNextState();
    EXPECT_FALSE(receiver->activeSelf());
    EXPECT_EQ(model->CurrentState(), TileState::Upgrade);
}

TEST_F(TileViewTest, SavedStateWithoutAnEntryLeavesNoState) {
    // Build makes entries for 0 to 3, so 7 matches none. The view must then hold no state at all,
    // rather than fall back on the first entry.
    TileView* view = Build(static_cast<TileState>(7), 0);
    EXPECT_EQ(view->CurrentState(), nullptr);
    EXPECT_EQ(view->stateMachine()->State(), nullptr);
}

}  // namespace
}  // namespace map_test

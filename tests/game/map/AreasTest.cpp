// Action areas: entering and leaving, completion, activation and the hand markers.
#include "game/world/ActionArea.h"

#include "game/map/MapFixture.h"
#include "game/world/SquadManager.h"

using namespace vorsk;

namespace map_test {
namespace {

// Tests the rules of action areas on a small map by driving the areas directly, without pointer
// input. Build sets up two one-worker squads, a home for each and a shared work area; a test then
// moves squads by Enter and Exit, or dispatches the activator signal to an AreaController. Jobs
// end only when a test sets a point's finish flag, so who is working is under the test's control.
// Area state that depends on walking or on jobs is read after stepping the engine.
class AreasTest : public MapTest {
  protected:
    // Two worker squads (one worker each) at home in their own base areas, and a cleaning area.
    void Build(int workPoints, int workMax) {
        // The squads exist and have been stepped once before the home areas are made. Each home
        // lists its squad before the last step of Build; after that step the squad's base and
        // current area are its home.
        a = Squad("SquadA", InteractionType::Cleaning, 1, {-8, 0, -6});
        b = Squad("SquadB", InteractionType::Cleaning, 1, {8, 0, -6});
        engine.Step();
        homeA = Area<MilitaryArea>("HomeA", InteractionType::Cleaning, {-8, 0, -6}, 2);
        homeA->squads.push_back(engine::Ref<SquadManager>(a));
        homeB = Area<MilitaryArea>("HomeB", InteractionType::Cleaning, {8, 0, -6}, 2);
        homeB->squads.push_back(engine::Ref<SquadManager>(b));
        work = Area<CleaningArea>("Work", InteractionType::Cleaning, {0, 0, 4}, workPoints);
        // Each squad has one worker, so a limit of 1 makes the area full after the first squad
        // enters, while 3 leaves room for both.
        work->maxCountCharacters = workMax;
        engine.Step();
    }
    // Takes the squad out of its home (as picking it up does) and into the work area.
    bool Move(SquadManager* s) {
        // Leaves the base area, not the current one, so this fits only a squad that is at home.
        // The result is Enter's; if it is false the squad has already left its home.
        s->BaseArea()->Exit(s);
        return work->Enter(s);
    }
    // Waits up to 20 seconds of engine time for exactly this many running jobs, because a worker
    // first has to reach its point.
    bool Working(ActionArea* area, int count) {
        return StepUntil([&] { return Started(area) == count; }, 20);
    }
    // Only raises the flag of the point held by the squad's first character, which is enough for
    // one-worker squads. The job ends in a later step, so callers must step before they check. If
    // no point in the work area matches, nothing changes.
    void FinishPointOf(SquadManager* s) {
        for (auto& p : work->ActionPoints())
            if (p->Manager() == s->Characters()[0]) dynamic_cast<ManualPoint*>(p.get())->finish = true;
    }

    // Null until Build has run. These are plain pointers to components of objects in the engine's
    // scene; the fixture does not delete them.
    SquadManager* a = nullptr;
    SquadManager* b = nullptr;
    MilitaryArea* homeA = nullptr;
    MilitaryArea* homeB = nullptr;
    CleaningArea* work = nullptr;
};

TEST_F(AreasTest, SquadsStartInTheirHomeAreas) {
    Build(2, 3);
    EXPECT_EQ(a->BaseArea(), homeA);
    EXPECT_EQ(a->CurrentArea(), homeA);
    EXPECT_EQ(homeB->Characters(), std::vector<IDragContext*>{b});
    // The point counts as in use straight after Build, whereas Working also needs its job to be
    // running, hence the wait that follows.
    EXPECT_EQ(homeA->PointsInUse(), 1);
    ASSERT_TRUE(Working(homeA, 1));
    EXPECT_FALSE(homeA->areaTrigger->enabled()) << "an area that took a squad accepts no further drop";
}

TEST_F(AreasTest, FullAreaRefusesAndTheSquadKeepsItsArea) {
    Build(2, 1);
    ASSERT_TRUE(Move(a));
    EXPECT_EQ(a->CurrentArea(), work);
    EXPECT_EQ(homeA->PointsInUse(), 0) << "leaving frees every point of the squad";
    // Enter is called without leaving home first, so the refusal can be seen to leave the squad's
    // current area untouched.
    EXPECT_FALSE(work->Enter(b));
    EXPECT_EQ(b->CurrentArea(), homeB);
    EXPECT_FALSE(work->Activate(true));
    EXPECT_FALSE(work->Exit(b)) << "a squad that is not in the area";
}

TEST_F(AreasTest, CompletionSendsEverySquadHomeAndRefusesUntilInitialized) {
    Build(2, 3);
    ASSERT_TRUE(Move(a));
    ASSERT_TRUE(Move(b));
    ASSERT_TRUE(Working(work, 2));
    std::vector<bool> seen;
    // The value is false at this moment, yet the list must end as {false, true}: subscribing
    // delivers the current value at once, and completion then adds a single true.
    auto sub = work->IsComplete().Subscribe([&](const bool& v) { seen.push_back(v); });

    FinishPointOf(a);
    // Two points were in use, one per squad; finishing one leaves 1. The first squad stays in the
    // area although its own job is done, since completion sends both home together.
    ASSERT_TRUE(StepUntil([&] { return work->PointsInUse() == 1; }, 5));
    EXPECT_FALSE(work->IsComplete().Value()) << "a squad still works here";
    EXPECT_EQ(a->CurrentArea(), work);

    FinishPointOf(b);
    ASSERT_TRUE(StepUntil([&] { return work->IsComplete().Value(); }, 5));
    EXPECT_TRUE(work->Characters().empty());
    EXPECT_EQ(a->CurrentArea(), homeA);
    EXPECT_EQ(b->CurrentArea(), homeB);
    EXPECT_EQ(homeA->Characters(), std::vector<IDragContext*>{a});
    EXPECT_EQ(homeB->Characters(), std::vector<IDragContext*>{b});
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));

    EXPECT_FALSE(work->Activate(true)) << "a complete area is never activated";
    // Taken out of its home first, so the squad is in no area and the refused Enter must leave its
    // current area null.
    homeA->Exit(a);
    EXPECT_FALSE(work->Enter(a));
    EXPECT_EQ(a->CurrentArea(), nullptr);
    // Initialize clears the completion, after which the same Activate and Enter calls that were
    // refused above succeed.
    work->Initialize();
    EXPECT_TRUE(work->Activate(true));
    EXPECT_TRUE(work->Enter(a));
    sub.Dispose();
}

// One worker guards an area with two points. Finishing its job must start another one instead of
// completing the area.
TEST_F(AreasTest, MilitaryGuardMovesOnAndNeverCompletes) {
    Build(2, 3);
    ASSERT_TRUE(Working(homeA, 1));
    ManualPoint* first = nullptr;
    // Either point may have been chosen, so the one in use is looked up rather than assumed.
    for (size_t i = 0; i < 2; ++i)
        if (Point(homeA, i)->Using) first = Point(homeA, i);
    ASSERT_NE(first, nullptr);
    // Summed over both points, so the total rises whichever of them gets the next job.
    const int startedBefore = Point(homeA, 0)->started + Point(homeA, 1)->started;
    first->finish = true;
    ASSERT_TRUE(
        StepUntil([&] { return Point(homeA, 0)->started + Point(homeA, 1)->started > startedBefore; }, 20));
    EXPECT_EQ(homeA->PointsInUse(), 1);
    EXPECT_FALSE(homeA->IsComplete().Value());
    EXPECT_EQ(a->CurrentArea(), homeA);
}

// Of four areas only homeB and work qualify: homeA is full and the fourth has another type. That
// gives the expected count of 2.
TEST_F(AreasTest, ControllerLightsMatchingAreasWithRoomAndKeepsOneHandMarker) {
    Build(2, 3);
    auto* fighting = Area<FightingArea>("Fight", InteractionType::Fighting, {0, 0, 10}, 3);
    engine::GameObject* go = Child("Areas", {0, 0, 0});
    auto* controller = go->AddComponent<AreaController>();
    homeA->maxCountCharacters = 1;  // full: its squad is home
    for (ActionArea* area : std::vector<ActionArea*>{homeA, homeB, work, fighting})
        controller->AreaControllers.push_back(engine::Ref<ActionArea>(area));
    engine.Step();
    EXPECT_FALSE(work->areaTrigger->enabled()) << "areas start switched off";

    // The signal is bound as a singleton, so this is the same object the controller listens to.
    auto& signal = *context->injectionBinder().GetInstance<AreasActivatorSignal>();
    signal.Dispatch(InteractionType::Cleaning);
    // The repeated dispatch must not add a second marker per area; the count below stays at 2
    // instead of 4.
    signal.Dispatch(InteractionType::Cleaning);
    EXPECT_TRUE(work->areaTrigger->enabled());
    EXPECT_TRUE(homeB->areaTrigger->enabled());
    EXPECT_FALSE(homeA->areaTrigger->enabled()) << "full";
    EXPECT_FALSE(fighting->areaTrigger->enabled()) << "another type";
    EXPECT_EQ(controller->handHudCount(), 2u);
    const int id = controller->HandHudId(work);
    ASSERT_GE(id, 0);
    EXPECT_NE(hud->Find(std::to_string(id)), nullptr);

    // Changes the type without a None in between, so the old markers have to go as part of the
    // same dispatch.
    signal.Dispatch(InteractionType::Fighting);
    EXPECT_EQ(controller->HandHudId(work), -1);
    EXPECT_GE(controller->HandHudId(fighting), 0);
    signal.Dispatch(InteractionType::None);
    EXPECT_EQ(controller->handHudCount(), 0u);
    EXPECT_FALSE(fighting->areaTrigger->enabled());
}

// A building keeps the areas of all its states; only the current state's is switched on. The
// others take no drop and get no hand marker, even where they stand on the open one.
TEST_F(AreasTest, AreasSwitchedOffInTheHierarchyTakeNothingAndGetNoMarker) {
    Build(2, 3);
    // An area is open when both it and its building are on. In the last case the area starts
    // switched off and Initialize alone has to switch it on again.
    struct Case {
        const char* name;
        bool areaActive, buildingActive, initialized;
        bool open;
    } cases[] = {
        {"current state", true, true, false, true},
        {"another state", false, true, false, false},
        {"building switched off", true, false, false, false},
        {"state entered again", false, true, true, true},
    };
    auto* controller = Child("Areas", {0, 0, 0})->AddComponent<AreaController>();
    controller->AreaControllers.push_back(engine::Ref<ActionArea>(work));
    auto& signal = *context->injectionBinder().GetInstance<AreasActivatorSignal>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* building = Child(std::string("Building ") + c.name, {0, 0, 12});
        // Where the open work area already stands, as a renovation area sits on a radiation one.
        auto* area =
            Area<CleaningArea>(std::string("Area ") + c.name, InteractionType::Cleaning, {0, 0, 4}, 2);
        area->transform().SetParent(&building->transform());
        controller->AreaControllers.push_back(engine::Ref<ActionArea>(area));
        // The area gets one step while it is still switched on; the case's switches are applied
        // only afterwards, with Initialize last so that it acts on the switched-off object.
        engine.Step();
        area->gameObject().SetActive(c.areaActive);
        building->SetActive(c.buildingActive);
        if (c.initialized) area->Initialize();
        signal.Dispatch(InteractionType::Cleaning);
        EXPECT_EQ(area->areaTrigger->enabled(), c.open);
        EXPECT_EQ(controller->HandHudId(area) >= 0, c.open);
        EXPECT_GE(controller->HandHudId(work), 0) << "the open area keeps its own marker";
        signal.Dispatch(InteractionType::None);
        // Nor does a drop reach it by another road (a stale target, a squad sent there).
        homeA->Exit(a);
        EXPECT_EQ(area->Enter(a), c.open);
        EXPECT_EQ(a->CurrentArea(), c.open ? area : nullptr);
        // The squad must be out of the area before the building is destroyed, and back home before
        // the next case calls Exit on homeA.
        if (c.open) area->Exit(a);
        a->ReturnToHomeArea();
        // Removes the case's area, which was added last, so that the controller's list holds only
        // the work area when the building goes.
        controller->AreaControllers.pop_back();
        engine::Destroy(building);
        engine.Step();
    }
}

// A state may end or begin while a squad is held: the markers follow at once, not at the next drag.
TEST_F(AreasTest, AreasThatOpenOrCloseDuringADragGainOrLoseTheirMarker) {
    Build(2, 1);
    auto* spiders = Area<CleaningArea>("NextState", InteractionType::Cleaning, {0, 0, 10}, 2);
    auto* controller = Child("Areas", {0, 0, 0})->AddComponent<AreaController>();
    for (ActionArea* area : std::vector<ActionArea*>{homeA, work, spiders})
        controller->AreaControllers.push_back(engine::Ref<ActionArea>(area));
    engine.Step();
    spiders->gameObject().SetActive(false);
    homeA->maxCountCharacters = 1;  // full while its squad is home
    auto& signal = *context->injectionBinder().GetInstance<AreasActivatorSignal>();
    // The only dispatch of a type in this test. At this point homeA is full and the third area is
    // off, so work alone is marked.
    signal.Dispatch(InteractionType::Cleaning);
    EXPECT_EQ(controller->HandHudId(homeA), -1);
    EXPECT_GE(controller->HandHudId(work), 0);
    EXPECT_EQ(controller->HandHudId(spiders), -1);

    homeA->Exit(a);                       // the held squad leaves its home: room again
    work->gameObject().SetActive(false);  // its state ended
    spiders->Initialize();                // the next state's area opens
    // No new dispatch follows the three changes; a single step must be enough for the controller
    // to notice them.
    engine.Step();
    EXPECT_GE(controller->HandHudId(homeA), 0);
    EXPECT_TRUE(homeA->areaTrigger->enabled());
    EXPECT_EQ(controller->HandHudId(work), -1);
    EXPECT_FALSE(work->areaTrigger->enabled());
    EXPECT_GE(controller->HandHudId(spiders), 0);
    EXPECT_TRUE(spiders->areaTrigger->enabled());
    // Counts what is alive on the HUD itself: the markers of homeA and the newly opened area. The
    // marker of work must be removed there too, not just forgotten by the controller.
    EXPECT_EQ(hud->LiveCount(), 2u);

    signal.Dispatch(InteractionType::None);
    work->gameObject().SetActive(true);
    engine.Step();
    EXPECT_EQ(controller->handHudCount(), 0u) << "no drag: nothing is marked";
    EXPECT_FALSE(work->areaTrigger->enabled());
}

TEST_F(AreasTest, SquadLinksItsCharactersAndAppliesInOrder) {
    SquadManager* s = Squad("Pair", InteractionType::Cleaning, 2, {0, 0, 0});
    engine.Step();
    std::vector<CharacterContext*> seen;
    // An empty callback must be accepted and do nothing.
    s->Apply(nullptr);
    s->Apply([&](CharacterContext* c) { seen.push_back(c); });
    // Compares the whole vectors, so each character must be visited once and in the squad's own
    // order.
    EXPECT_EQ(seen, s->Characters());
    for (CharacterContext* c : seen) {
        EXPECT_EQ(c->SquadGroup(), s);
        EXPECT_NE(c->DragAndDrop(), nullptr);
    }
    EXPECT_EQ(s->CurrentArea(), nullptr) << "a squad without a home is in no area";
}

}  // namespace
}  // namespace map_test

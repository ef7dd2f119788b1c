// Visitors: free points of active visitor areas, pay per finished point, never the same point
// twice, released only at the despawn point.
#include "game/world/VorskCharactersController.h"

#include <algorithm>
#include <cmath>

#include "game/map/MapFixture.h"

using namespace vorsk;

namespace map_test {
namespace {

// Sets up an open and a closed park with three points each, one spawn point and one exit. With
// single spawn and exit points, the route's two ends are known to the tests.
class VisitorsTest : public MapTest {
  protected:
    void SetUp() override {
        MapTest::SetUp();
        open = Area<ActionArea>("ParkOpen", InteractionType::None, {-4, 0, 4}, 3);
        closed = Area<ActionArea>("ParkClosed", InteractionType::None, {6, 0, 4}, 3);
        closed->gameObject().SetActive(false);
        engine::GameObject* go = Child("Visitors", {0, 0, 0});
        controller = go->AddComponent<VorskCharactersController>();
        controller->characters.push_back(
            engine::Resources::Load<engine::Prefab>("Prefabs/Characters/Visitor"));
        controller->spawnPoints.push_back(
            engine::Ref<engine::Transform>(&Child("Spawn", {-10, 0, -8})->transform()));
        controller->despawnPoints.push_back(
            engine::Ref<engine::Transform>(&Child("Exit", {10, 0, -8})->transform()));
        controller->visitorAreas = {engine::Ref<ActionArea>(open), engine::Ref<ActionArea>(closed)};
        // No visitor of the routine's own during the test.
        controller->timeRange = RangedFloat::Value(1000, 1000);
        // Equal bounds take the chance out of the count: a tour is three stops, exactly as many as
        // the open park has points. A visitor that must not repeat a point therefore has to use
        // all of them.
        controller->rangeActionsPerCharacter = RangedFloat::Value(3, 3);
        // The pool is there once the controller has had its first frame. If it is missing, the
        // set-up stops here with a clear failure.
        engine.Step();
        ASSERT_NE(controller->pool(), nullptr);
    }
    ActionArea* open = nullptr;
    ActionArea* closed = nullptr;
    VorskCharactersController* controller = nullptr;
};

TEST_F(VisitorsTest, PointsComeOnlyFromActiveAreasAndNotFromTheUsedList) {
    // Points 0 and 1 are ruled out by the list and point 2 by its Using flag. What is left are the
    // three points of the closed park, so a null result shows that these are skipped.
    std::vector<ActionPoint*> used{open->ActionPoints()[0].get(), open->ActionPoints()[1].get()};
    open->ActionPoints()[2]->Using = true;
    EXPECT_EQ(controller->GetPoint(&used), nullptr) << "the closed park's points are not offered";
    open->ActionPoints()[2]->Using = false;
    // With point 2 free again there is exactly one candidate, so the result does not depend on how
    // the controller chooses.
    EXPECT_EQ(controller->GetPoint(&used), open->ActionPoints()[2].get());
}

TEST_F(VisitorsTest, VisitorPaysAtEveryPointVisitsEachOnceAndLeavesAtTheExit) {
    controller->SpawnCharacter(open->ActionPoints()[0].get());
    ASSERT_EQ(controller->charactersInScene().size(), 1u);
    EXPECT_EQ(MapTestContext::served->served, 0) << "served when it pays, not when it arrives";
    // The pointer is still used after the visitor has been released. The pool keeps the object, so
    // its last position and its inactive state can be read at the end.
    CharacterContext* visitor = controller->charactersInScene().begin()->first;
    std::vector<ActionPoint*> visited;
    for (int n = 0; n < 3; ++n) {
        ManualPoint* working = nullptr;
        ASSERT_TRUE(StepUntil(
            [&] {
                // The order of the stops is not fixed in advance, so the test looks for whichever
                // point this visitor is working at. Manager alone would not do, as a point can
                // have one while the visitor is still walking to it.
                for (size_t i = 0; i < 3; ++i)
                    if (Point(open, i)->Manager() == visitor && Point(open, i)->IsProcessing())
                        working = Point(open, i);
                return working != nullptr;
            },
            30));
        EXPECT_EQ(std::count(visited.begin(), visited.end(), working), 0) << "a point visited twice";
        visited.push_back(working);
        const double before = MapTestContext::coins->coins;
        // The coins are read just before this, so the difference below belongs to this one stop.
        // The two frames give the completion time to reach the payment.
        working->finish = true;
        engine.Step();
        engine.Step();
        EXPECT_EQ(MapTestContext::coins->coins - before, 200) << "paid when the point completes";
        // Pay and service are counted apart: after three stops the visitor has paid 600, but the
        // served count is still 1.
        EXPECT_EQ(MapTestContext::served->served, 1) << "a visitor is served once, however often it pays";
    }
    EXPECT_EQ(controller->charactersInScene().size(), 1u) << "still walking to the exit";
    EXPECT_TRUE(visitor->gameObject().activeSelf());
    ASSERT_TRUE(StepUntil([&] { return controller->charactersInScene().empty(); }, 30));
    // The exit is at x 10, z -8, so this is the distance to it on the ground. It must be under one
    // unit at the moment of release.
    EXPECT_LT(std::hypot(visitor->transform().position().x - 10, visitor->transform().position().z + 8), 1.0);
    EXPECT_FALSE(visitor->gameObject().activeSelf()) << "back in the pool";
}

// A reopened building's see points: one stop after the tour, at open attractions only, once each.
TEST_F(VisitorsTest, AfterItsTourAVisitorStopsOnceAtEachOpenAttractionThenLeaves) {
    ActionArea* attraction = Area<ActionArea>("Attraction", InteractionType::None, {0, 0, -4}, 2);
    ActionArea* shut = Area<ActionArea>("ShutAttraction", InteractionType::None, {4, 0, -4}, 2);
    shut->gameObject().SetActive(false);
    controller->attractionAreas = {engine::Ref<ActionArea>(attraction), engine::Ref<ActionArea>(shut)};
    // Replaces the three stops from SetUp, so the tour is over after one point and the attraction
    // comes next.
    controller->rangeActionsPerCharacter = RangedFloat::Value(1, 1);
    const double before = MapTestContext::coins->coins;
    controller->SpawnCharacter(open->ActionPoints()[0].get());
    CharacterContext* visitor = controller->charactersInScene().begin()->first;
    // Finds the point of the area that this visitor is working at, or null while it is walking or
    // is somewhere else.
    auto working = [&](ActionArea* area) -> ManualPoint* {
        for (size_t i = 0; i < area->ActionPoints().size(); ++i)
            if (Point(area, i)->Manager() == visitor && Point(area, i)->IsProcessing()) return Point(area, i);
        return nullptr;
    };
    ASSERT_TRUE(StepUntil([&] { return working(open) != nullptr; }, 30));
    working(open)->finish = true;
    ManualPoint* stop = nullptr;
    // The assignment inside the condition keeps the point from the frame in which it was found,
    // for use after the wait.
    ASSERT_TRUE(StepUntil([&] { return (stop = working(attraction)) != nullptr; }, 30))
        << "the tour of one point is over: the open attraction is next";
    const std::vector<ActionPoint*> used{open->ActionPoints()[0].get(), stop};
    // The attraction has two points and the second is still free, yet nothing is offered. One used
    // point rules out its whole area, and the other attraction is shut.
    EXPECT_EQ(controller->GetAttractionPoint(used), nullptr) << "an attraction seen is not offered again";
    stop->finish = true;
    ASSERT_TRUE(StepUntil([&] { return controller->charactersInScene().empty(); }, 40));
    // Two stops at 200 each: one in the park and one at the attraction.
    EXPECT_EQ(MapTestContext::coins->coins - before, 400) << "the stop pays like any point";
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(Point(shut, i)->started, 0) << "a shut attraction is not visited";
}

}  // namespace
}  // namespace map_test

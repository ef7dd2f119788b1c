// Visitors: free points of active visitor areas, pay per finished point, never the same point
// twice, released only at the despawn point.
#include "game/world/VorskCharactersController.h"

#include <algorithm>
#include <cmath>

#include "game/map/MapFixture.h"

using namespace vorsk;

namespace map_test {
namespace {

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
        controller->rangeActionsPerCharacter = RangedFloat::Value(3, 3);
        engine.Step();
        ASSERT_NE(controller->pool(), nullptr);
    }
    ActionArea* open = nullptr;
    ActionArea* closed = nullptr;
    VorskCharactersController* controller = nullptr;
};

TEST_F(VisitorsTest, PointsComeOnlyFromActiveAreasAndNotFromTheUsedList) {
    std::vector<ActionPoint*> used{open->ActionPoints()[0].get(), open->ActionPoints()[1].get()};
    open->ActionPoints()[2]->Using = true;
    EXPECT_EQ(controller->GetPoint(&used), nullptr) << "the closed park's points are not offered";
    open->ActionPoints()[2]->Using = false;
    EXPECT_EQ(controller->GetPoint(&used), open->ActionPoints()[2].get());
}

TEST_F(VisitorsTest, VisitorPaysAtEveryPointVisitsEachOnceAndLeavesAtTheExit) {
    controller->SpawnCharacter(open->ActionPoints()[0].get());
    ASSERT_EQ(controller->charactersInScene().size(), 1u);
    CharacterContext* visitor = controller->charactersInScene().begin()->first;
    std::vector<ActionPoint*> visited;
    for (int n = 0; n < 3; ++n) {
        ManualPoint* working = nullptr;
        ASSERT_TRUE(StepUntil(
            [&] {
                for (size_t i = 0; i < 3; ++i)
                    if (Point(open, i)->Manager() == visitor && Point(open, i)->IsProcessing())
                        working = Point(open, i);
                return working != nullptr;
            },
            30));
        EXPECT_EQ(std::count(visited.begin(), visited.end(), working), 0) << "a point visited twice";
        visited.push_back(working);
        const double before = MapTestContext::coins->coins;
        working->finish = true;
        engine.Step();
        engine.Step();
        EXPECT_EQ(MapTestContext::coins->coins - before, 200) << "paid when the point completes";
    }
    EXPECT_EQ(controller->charactersInScene().size(), 1u) << "still walking to the exit";
    EXPECT_TRUE(visitor->gameObject().activeSelf());
    ASSERT_TRUE(StepUntil([&] { return controller->charactersInScene().empty(); }, 30));
    EXPECT_LT(std::hypot(visitor->transform().position().x - 10, visitor->transform().position().z + 8), 1.0);
    EXPECT_FALSE(visitor->gameObject().activeSelf()) << "back in the pool";
}

}  // namespace
}  // namespace map_test

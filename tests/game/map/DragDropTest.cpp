// A squad picked up, dragged and released: the detector decides which area takes it.
#include "game/interaction/DragAndDrop.h"

#include "engine/physics/Collider.h"
#include "game/map/MapFixture.h"

using namespace vorsk;

namespace map_test {
namespace {

class DragDropTest : public MapTest {
  protected:
    void SetUp() override {
        MapTest::SetUp();
        engine::GameObject* go = Child("DragController", {0, 0, 0});
        controller = go->AddComponent<DragAndDropController>();
        engine::GameObject* m = Child("Marker", {0, 0, 0});
        marker = m->AddComponent<Marker>();
        m->SetActive(false);
        engine::GameObject* d = Child("Detector", {0, 0, 0});
        d->SetLayer(engine::layers::IgnoreRaycast);
        auto* sphere = d->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(0.5f);
        sphere->SetIsTrigger(true);
        detector = d->AddComponent<DetectorArea>();
        d->SetActive(false);
        controller->marker = marker;
        controller->detectorArea = detector;
        engine.Step();

        squad = Squad("Workers", InteractionType::Cleaning, 2, {-8, 0, -6});
        engine.Step();
        home = Area<MilitaryArea>("Home", InteractionType::Cleaning, {-8, 0, -6}, 3);
        home->squads.push_back(engine::Ref<SquadManager>(squad));
        work = Area<CleaningArea>("Work", InteractionType::Cleaning, {4, 0, 4}, 3);
        fight = Area<FightingArea>("Fight", InteractionType::Fighting, {8, 0, -4}, 3);
        auto* areas = Child("Areas", {0, 0, 0})->AddComponent<AreaController>();
        for (ActionArea* a : std::vector<ActionArea*>{home, work, fight})
            areas->AreaControllers.push_back(engine::Ref<ActionArea>(a));
        engine.Step();
        ASSERT_FALSE(squad->Characters().empty());
        handler = squad->Characters()[0]->DragAndDrop();
        ASSERT_NE(handler, nullptr);
    }

    static engine::Vector2 ScreenOf(engine::Vector3 world) {
        return {640 + 36 * world.x, 360 + 36 * world.z};
    }
    static engine::PointerEventData At(engine::Vector3 world) {
        engine::PointerEventData e;
        e.position = ScreenOf(world);
        return e;
    }
    // Down on the first worker, drag to `to` over a few frames, release there.
    void DragTo(engine::Vector3 to) {
        auto down = At(squad->Characters()[0]->transform().position());
        handler->OnPointerDown(down);
        engine.Step();
        auto move = At(to);
        handler->OnDrag(move);
        for (int i = 0; i < 5; ++i) engine.Step();
        handler->OnPointerUp(move);
        engine.Step();
    }

    DragAndDropController* controller = nullptr;
    Marker* marker = nullptr;
    DetectorArea* detector = nullptr;
    SquadManager* squad = nullptr;
    MilitaryArea* home = nullptr;
    CleaningArea* work = nullptr;
    FightingArea* fight = nullptr;
    DragAndDropHandler* handler = nullptr;
};

TEST_F(DragDropTest, ReleaseOverAnAcceptingAreaPutsTheSquadToWork) {
    ASSERT_EQ(squad->CurrentArea(), home);
    DragTo({4, 0, 4});
    EXPECT_EQ(squad->CurrentArea(), work);
    EXPECT_EQ(work->Characters(), std::vector<IDragContext*>{squad});
    EXPECT_TRUE(home->Characters().empty());
    EXPECT_EQ(home->PointsInUse(), 0);
    EXPECT_EQ(work->PointsInUse(), 2);
    EXPECT_FALSE(marker->gameObject().activeSelf());
    EXPECT_FALSE(detector->gameObject().activeSelf());
    EXPECT_FALSE(work->areaTrigger->enabled()) << "areas stop accepting on release";
    EXPECT_FALSE(handler->IsDrag);
}

TEST_F(DragDropTest, WhileDraggingTheSquadFollowsTheFingerAndAreasLightUp) {
    auto down = At({-8, 0, -6});
    handler->OnPointerDown(down);
    EXPECT_TRUE(work->areaTrigger->enabled());
    EXPECT_FALSE(fight->areaTrigger->enabled());
    EXPECT_TRUE(home->areaTrigger->enabled()) << "picked up: its home has room again";
    EXPECT_EQ(home->PointsInUse(), 0);
    auto move = At({2, 0, 0});
    handler->OnDrag(move);
    engine.Step();
    engine::Vector3 p = squad->Characters()[1]->transform().position();
    EXPECT_NEAR(p.x, 3, 0.05) << "second worker keeps its formation offset";
    EXPECT_NEAR(p.z, 0, 0.05);
    EXPECT_TRUE(marker->gameObject().activeSelf());
    EXPECT_NEAR(marker->transform().position().x, 2, 0.05);
    EXPECT_FALSE(squad->Characters()[0]->Walker()->agent->enabled()) << "agents are off while dragged";
    handler->OnPointerUp(move);
    EXPECT_TRUE(squad->Characters()[0]->Walker()->agent->enabled());
}

class DropElsewhere : public DragDropTest, public ::testing::WithParamInterface<engine::Vector3> {};

TEST_P(DropElsewhere, SendsTheSquadHome) {
    DragTo(GetParam());
    EXPECT_EQ(squad->CurrentArea(), home);
    EXPECT_EQ(home->Characters(), std::vector<IDragContext*>{squad});
    EXPECT_EQ(home->PointsInUse(), 2);
    EXPECT_TRUE(fight->Characters().empty());
    EXPECT_TRUE(work->Characters().empty());
}

// Outside every area, and over an area of another type.
INSTANTIATE_TEST_SUITE_P(Drops, DropElsewhere,
                         ::testing::Values(engine::Vector3{0, 0, -8}, engine::Vector3{8, 0, -4}));

TEST_F(DragDropTest, CompleteAreaDoesNotTakeTheDrop) {
    DragTo({4, 0, 4});
    ASSERT_EQ(squad->CurrentArea(), work);
    for (auto& p : work->ActionPoints()) dynamic_cast<ManualPoint*>(p.get())->finish = true;
    ASSERT_TRUE(StepUntil([&] { return work->IsComplete().Value(); }, 20));
    EXPECT_EQ(squad->CurrentArea(), home);
    DragTo({4, 0, 4});
    EXPECT_EQ(squad->CurrentArea(), home);
    EXPECT_TRUE(work->Characters().empty());
}

}  // namespace
}  // namespace map_test

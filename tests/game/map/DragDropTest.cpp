// A squad picked up, dragged and released: the detector decides which area takes it.
#include "game/interaction/DragAndDrop.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Snapshot.h"
#include "engine/input/DropReport.h"
#include "engine/physics/Collider.h"
#include "game/map/MapFixture.h"
#include "ui/hud/InteractionHud.h"
#include "ui/hud/RefusedDropHud.h"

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
        areas = Child("Areas", {0, 0, 0})->AddComponent<AreaController>();
        for (ActionArea* a : std::vector<ActionArea*>{home, work, fight})
            areas->AreaControllers.push_back(engine::Ref<ActionArea>(a));
        engine.Step();
        ASSERT_FALSE(squad->Characters().empty());
        handler = squad->Characters()[0]->DragAndDrop();
        ASSERT_NE(handler, nullptr);
        engine::SetDropListener([this](const engine::DropResult& r) { drops.push_back(r); });
    }
    void TearDown() override {
        engine::SetDropListener(nullptr);
        engine::Screen::ClearSafeArea();
        engine::Screen::SetSize(1280, 720);
        MapTest::TearDown();
    }

    // A building like the game's: a solid body on the default layer, and an area of its state
    // in front of it, 4 m towards the camera, switched by the area controller.
    ActionArea* Building(const std::string& name, InteractionType type, engine::Vector3 position) {
        engine::GameObject* b = Child(name, position);
        auto* body = b->AddComponent<engine::BoxCollider>();
        body->SetSize({4, 6, 4});
        body->SetCenter({0, 3, 0});
        ActionArea* area =
            type == InteractionType::Fighting
                ? static_cast<ActionArea*>(Area<FightingArea>(name + "Area", type, position, 2))
                : Area<CleaningArea>(name + "Area", type, position, 2);
        area->transform().SetParent(&b->transform());
        area->transform().SetPosition(position + engine::Vector3(0, 0, -4));
        areas->AreaControllers.push_back(engine::Ref<ActionArea>(area));
        return area;
    }
    // The live elements of one HUD class in the snapshot.
    static std::vector<nlohmann::json> HudOf(const std::string& type) {
        std::vector<nlohmann::json> out;
        const nlohmann::json snapshot = engine::Snapshot::Collect();
        for (const auto& e : snapshot["hud"])
            if (e["type"] == type) out.push_back(e);
        return out;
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
    AreaController* areas = nullptr;
    std::vector<engine::DropResult> drops;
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

// The ground ray of a release over a building runs on to the ground behind its body; the body's
// own area takes the drop when it is open to the squad.
TEST_F(DragDropTest, ReleaseOverABuildingsBodyDropsOnItsOpenArea) {
    struct Case {
        const char* name;
        InteractionType type;
        bool active;  // the area's state is the building's current one
        bool taken;
    } cases[] = {
        {"Open", InteractionType::Cleaning, true, true},
        {"OtherType", InteractionType::Fighting, true, false},
        {"OtherState", InteractionType::Cleaning, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionArea* area = Building(std::string("Building") + c.name, c.type, {-2, 0, 6});
        area->gameObject().SetActive(c.active);
        engine.Step();
        drops.clear();
        DragTo({-2, 0, 6});  // the middle of the body's roof, 10 m from the area's trigger
        EXPECT_EQ(squad->CurrentArea(), c.taken ? area : static_cast<ActionArea*>(home));
        EXPECT_EQ(area->Characters().size(), c.taken ? 1u : 0u);
        ASSERT_EQ(drops.size(), 1u);
        EXPECT_EQ(drops[0].taken, c.taken);
        EXPECT_EQ(HudOf("RefusedDropHud").size(), c.taken ? 0u : 1u);
        // Back home for the next building, which stands in the same place.
        if (c.taken) {
            area->Exit(squad);
            squad->ReturnToHomeArea();
        }
        areas->AreaControllers.pop_back();
        engine::Destroy(&area->transform().parent()->gameObject());
        engine.RunFor(2);
    }
}

TEST_F(DragDropTest, ARefusedDropShowsAShakingCrossAtTheReleaseThenTheSquadIsHome) {
    DragTo({0, 0, -8});  // open ground: no area
    EXPECT_EQ(squad->CurrentArea(), home);
    auto crosses = HudOf("RefusedDropHud");
    ASSERT_EQ(crosses.size(), 1u);
    EXPECT_NEAR(crosses[0]["screen"][0].get<float>(), 640, 1);
    EXPECT_NEAR(crosses[0]["screen"][1].get<float>(), 360 - 8 * 36, 1);
    EXPECT_EQ(crosses[0]["active"], true);
    EXPECT_TRUE(crosses[0]["area"].is_null()) << "a refusal belongs to no area";
    auto* cross = dynamic_cast<RefusedDropHud*>(hud->Find(crosses[0]["id"].get<std::string>()));
    ASSERT_NE(cross, nullptr);
    EXPECT_TRUE(cross->Shaking());
    EXPECT_EQ(controller->RefusedHudId(), cross->Id());
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_FALSE(drops[0].taken);
    EXPECT_EQ(drops[0].position, ScreenOf({0, 0, -8}));
    EXPECT_NE(drops[0].what.find("Workers"), std::string::npos) << drops[0].what;
    engine.RunFor(RefusedDropHud::kShakeTime + 0.05);
    EXPECT_FALSE(cross->Shaking());
    EXPECT_EQ(cross->cross->transform().localPosition(), engine::Vector3(0, 0, 0)) << "back at rest";
    engine.RunFor(DragAndDropController::kRefusedShowTime);
    EXPECT_TRUE(HudOf("RefusedDropHud").empty());
    EXPECT_EQ(controller->RefusedHudId(), 0);

    // A second refusal soon after the first keeps its own cross for its whole time.
    DragTo({0, 0, -8});
    engine.RunFor(DragAndDropController::kRefusedShowTime - 0.5);
    DragTo({2, 0, -8});
    engine.RunFor(0.7);
    EXPECT_EQ(HudOf("RefusedDropHud").size(), 1u) << "the first one's timer does not end the second";

    // A drop an area takes shows no cross and is told as taken.
    drops.clear();
    engine.RunFor(DragAndDropController::kRefusedShowTime);
    DragTo({4, 0, 4});
    EXPECT_EQ(squad->CurrentArea(), work);
    EXPECT_TRUE(HudOf("RefusedDropHud").empty());
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_TRUE(drops[0].taken);
}

// The hand-marker height the game scene authors, read from the scene as the game loads it.
float SceneHandMarkerHeight() {
    std::ifstream in(test::AssetsDir() + "/Scenes/Game.json");
    nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    for (const auto& o : scene["objects"])
        for (const auto& c : o.value("components", nlohmann::json::array()))
            if (c.value("type", "") == "AreaController") return c.at("heightHandHud").get<float>();
    ADD_FAILURE() << "no AreaController in the game scene";
    return 0;
}

// During a held drag, on the game's tilted camera at the phone's screen shapes, each marker sits
// on its area; an area off the screen has its marker on the safe area's edge.
TEST_F(DragDropTest, MarkersSitOnTheirAreasOrOnTheSafeAreaEdgeDuringAHeldDrag) {
    areas->heightHandHud = SceneHandMarkerHeight();
    ActionArea* far = Area<CleaningArea>("FarAway", InteractionType::Cleaning, {0, 0, 60}, 2);
    areas->AreaControllers.push_back(engine::Ref<ActionArea>(far));
    struct Case {
        int width, height;
        float orthographicSize;
        engine::Rect safe;
    } cases[] = {
        {1280, 720, 16, {0, 0, 1280, 720}},
        {720, 1280, 24, {0, 0, 720, 1280}},
        {1170, 2532, 30, {0, 102, 1170, 2289}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::Screen::SetSize(c.width, c.height);
        engine::Screen::SetSafeArea(c.safe);
        // As the game's camera looks on the map: 50 degrees down, from 40 m up.
        camGo->transform().SetPosition({0, 40, -33.6f});
        camGo->transform().SetEulerAngles({50, 0, 0});
        camera->orthographicSize = c.orthographicSize;
        engine.Step();
        auto down = engine::PointerEventData();
        down.position = camera->WorldToScreenPoint(squad->Characters()[0]->transform().position());
        handler->OnPointerDown(down);
        auto move = down;
        move.position += engine::Vector2(5, 5);
        handler->OnDrag(move);
        engine.RunFor(0.3);
        auto markers = HudOf("InteractionHud");
        // The worker's home and work areas, and the far one; not the fighting area.
        EXPECT_EQ(markers.size(), 3u);
        for (ActionArea* area : std::vector<ActionArea*>{home, work, far}) {
            const int id = areas->HandHudId(area);
            ASSERT_GE(id, 0) << area->gameObject().name();
            BaseHudElement* m = hud->Find(std::to_string(id));
            ASSERT_NE(m, nullptr);
            ASSERT_TRUE(m->gameObject().activeSelf()) << area->gameObject().name();
            const engine::Vector3 at = m->transform().position();
            const engine::Vector3 target = camera->WorldToScreenPoint(area->transform().position());
            const bool onScreen = target.x >= 0 && target.y >= 0 && target.x < c.width && target.y < c.height;
            if (onScreen) {
                EXPECT_LT(glm::length(engine::Vector2(at) - engine::Vector2(target)), 40)
                    << area->gameObject().name() << " marker at " << at.x << ", " << at.y << "; area at "
                    << target.x << ", " << target.y;
            } else {
                // Whole inside the safe area and touching its edge.
                engine::Rect r = m->Rect()->rect();
                const float hx = r.width * 0.5f * m->transform().localScale().x;
                const float hy = r.height * 0.5f * m->transform().localScale().y;
                const float gap = std::min({at.x - hx - c.safe.x, c.safe.x + c.safe.width - at.x - hx,
                                            at.y - hy - c.safe.y, c.safe.y + c.safe.height - at.y - hy});
                EXPECT_NEAR(gap, 0, 0.5f) << area->gameObject().name();
            }
        }
        handler->OnPointerUp(move);
        engine.RunFor(1.5);
    }
}

}  // namespace
}  // namespace map_test

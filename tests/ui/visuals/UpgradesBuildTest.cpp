/*
 * Checks the path from a tap on a building to the request for its upgrade popup, first with
 * components wired by hand and then with a building loaded from scene JSON. A click on the
 * receiver makes the building ask the camera for a focus, and the popup request goes out only once
 * the focus's `done` callback runs. The camera used here just records its focuses, so a test
 * decides when the camera arrives by calling `done` itself. Signals and managers are assigned to
 * the components before the first `Step`, so that they are in place when the components start.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/economy/TileViewParts.h"
#include "game/economy/UpgradeManager.h"
#include "game/economy/UpgradeView.h"
#include "game/interaction/ClickRouting.h"
#include "ui/popups/UpgradeBuildPopup.h"
#include "ui/visuals/UpgradesBuild.h"
#include "ui/windows/WindowSignals.h"

using namespace vorsk;

namespace {

class UpgradesBuildTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* building = engine::GameObject::Create("Hotel");
        building->transform().SetPosition({12, 0, -4});
        // The tile view sits on the same object as the receiver and `UpgradesBuild`, and the
        // position, bias and zoom set here are the inputs of the focus checked in the first test.
        tileView = AddTileView(*building, tile, production, camera);
        tileView->zoomValue = 14;
        tileView->biasCenter = {1, 2};
        receiver = building->AddComponent<ClickReceiver>();
        build = building->AddComponent<UpgradesBuild>();
        build->_clickReceiver = receiver;
        build->OpenWindowSignal = signal;
        signal->AddListener(&requests, [this](OpenWindowRequestPtr r) { requests.push_back(r); });
        engine.Step();
    }

    // Declared first, so it is constructed before the other members and destroyed after them. The
    // raw pointers at the end of the list refer to components on a game object and own nothing.
    engine::Engine engine;
    engine::LogCapture log;
    std::shared_ptr<OpenWindowSignal> signal = std::make_shared<OpenWindowSignal>();
    std::vector<OpenWindowRequestPtr> requests;
    std::shared_ptr<TileModel> tile = std::make_shared<TileModel>();
    std::shared_ptr<ProductionData> production;
    std::shared_ptr<PendingCameraManager> camera = std::make_shared<PendingCameraManager>();
    BaseTileView* tileView = nullptr;
    ClickReceiver* receiver = nullptr;
    UpgradesBuild* build = nullptr;
};

TEST_F(UpgradesBuildTest, TapZoomsFirstAndOpensThePopupOnArrival) {
    receiver->Clicked();
    ASSERT_EQ(camera->focuses.size(), 1u);
    // The bias is applied on the ground plane, its x to x and its y to z: 12 + 1 = 13 and -4 + 2 =
    // -2, while the height stays 0.
    EXPECT_EQ(camera->focuses[0].position, engine::Vector3(13, 0, -2));
    // The tile's own `zoomValue` is handed over as the field of view.
    EXPECT_EQ(camera->focuses[0].fieldOfView, 14);
    EXPECT_FALSE(camera->focuses[0].lockInput);
    EXPECT_TRUE(requests.empty());  // the camera is still on its way
    camera->focuses[0].done();
    ASSERT_EQ(requests.size(), 1u);
    const auto& request = *requests[0];
    ASSERT_TRUE(request.Type.has_value());
    // The request names the popup by type, so whoever handles it can find or create the window; no
    // popup exists in this test.
    EXPECT_EQ(*request.Type, std::type_index(typeid(UpgradeBuildPopup)));
    auto options = std::dynamic_pointer_cast<UpgradeBuildPopupOptions>(request.WindowOptions);
    ASSERT_NE(options, nullptr);
    // Compares pointers: the popup must get the building's own model, since a copy would miss
    // later level changes.
    EXPECT_EQ(options->TileModel, tile);
    EXPECT_EQ(request.AnimationOptions, AnimationOptions::Instant);
    EXPECT_EQ(request.QueueOptions, QueueOptions::Force);
    EXPECT_FALSE(request.IsBlacklistEnabled);
}

TEST_F(UpgradesBuildTest, EveryTapIsANewRequest) {
    receiver->Clicked();
    receiver->Clicked();
    // The second tap neither cancels nor replaces the pending focus, so two callbacks are waiting
    // and both lead to a request.
    for (auto& focus : camera->focuses) focus.done();
    ASSERT_EQ(requests.size(), 2u);
    // The two must be separate objects, because the window service refuses a request object that
    // it already has open.
    EXPECT_NE(requests[0], requests[1]);
}

TEST_F(UpgradesBuildTest, BuildingGoneBeforeTheCameraArrivesOpensNothing) {
    receiver->Clicked();
    // Copied out, so the callback can still be called after the building that asked for it is
    // gone.
    auto arrive = camera->focuses.at(0).done;
    engine::Destroy(&build->gameObject());
    // Lets the destroy take effect before the camera arrives.
    engine.Step();
    // The callback outlives its component, so it has to notice that the component is gone instead
    // of dispatching through it.
    arrive();
    EXPECT_TRUE(requests.empty());
}

// A building as the game scene authors it: tile view, tap, upgrade manager and one upgrade view
// whose level settings swap a closed object for an open one.
const char* kBuilding = R"({ "objects": [
  { "id": "hotel", "name": "Hotel", "components": [
      { "type": "BoxCollider", "size": [6, 8, 6] },
      { "type": "BaseTileView", "tileType": "FerrisWheel", "zoomValue": 14 },
      { "type": "ClickReceiver" },
      { "type": "UpgradesBuild", "_clickReceiver": "hotel" },
      { "type": "UpgradeManager", "upgrades": [ { "ref": "hotelLamps", "component": "UpgradeView" } ],
        "highlightParticle": "hotelHighlight" } ] },
  { "id": "hotelHighlight", "name": "Highlight", "parent": "hotel",
    "components": [ { "type": "ParticleSystem" } ] },
  { "id": "hotelLamps", "name": "Lamps", "parent": "hotel", "components": [
      { "type": "UpgradeView", "id": "lamps", "upgradeLevelSettings": [
          { "Order": 1, "OpenObjects": [ "lampsOn" ], "CloseObjects": [ "lampsOff" ] } ] } ] },
  { "id": "lampsOn", "name": "LampsOn", "parent": "hotelLamps" },
  { "id": "lampsOff", "name": "LampsOff", "parent": "hotelLamps" }
] })";

// Runs the same tap on data instead of hand-made wiring: the JSON ids have to resolve to objects
// and components, or the level swap and the click below have nothing to act on.
TEST(UpgradeSceneDataTest, BuildingFromSceneDataShowsItsLevelAndOpensItsPopup) {
    engine::Engine engine;
    engine::LogCapture log;
    engine.scenes().CreateScene("Game");
    auto loaded = engine::assets::LoadSceneObjects(*engine.scenes().GetActiveScene(), kBuilding, "Game.json");
    ASSERT_EQ(loaded.errors, 0);
    auto tile = std::make_shared<TileModel>();
    auto lamps = std::make_shared<UpgradeModel>();
    // The config id "lamps" is the same string as the `id` of the `UpgradeView` in the scene data.
    lamps->SetDefault(UpgradeConfig("lamps", "Lamps", 100, "", "", 3, true), "Hotel");
    tile->UpgradeModels = {lamps};
    auto* hotel = loaded.Find("hotel");
    auto* view = hotel->GetComponent<BaseTileView>();
    auto production = std::make_shared<ProductionData>();
    production->AddTile(tile);
    view->ProductionData = production;
    auto camera = std::make_shared<PendingCameraManager>();
    view->CameraManager = camera;
    auto signal = std::make_shared<OpenWindowSignal>();
    // There is no injection context here, so the signal, the camera and the production data are
    // set by hand, ahead of the first `Step`.
    hotel->GetComponent<UpgradesBuild>()->OpenWindowSignal = signal;
    int opened = 0;
    signal->AddListener(&opened, [&](OpenWindowRequestPtr) { ++opened; });
    engine.Step();

    // The level setting has Order 1, which the model has not reached, so the closed object shows
    // and the open one is hidden.
    EXPECT_TRUE(loaded.Find("lampsOff")->activeSelf());
    EXPECT_FALSE(loaded.Find("lampsOn")->activeSelf());
    EXPECT_FALSE(loaded.Find("hotelHighlight")->activeSelf());
    // Level 1 reaches the setting with Order 1: its `OpenObjects` become active and its
    // `CloseObjects` inactive.
    lamps->SetCurrentLevel(1);
    engine.RunFor(1);
    EXPECT_FALSE(loaded.Find("lampsOff")->activeSelf());
    EXPECT_TRUE(loaded.Find("lampsOn")->activeSelf());

    // This click arrives through the `_clickReceiver` reference in the JSON, not through a pointer
    // set by the test.
    hotel->GetComponent<ClickReceiver>()->Clicked();
    ASSERT_EQ(camera->focuses.size(), 1u);
    camera->focuses[0].done();
    EXPECT_EQ(opened, 1);
}

}  // namespace

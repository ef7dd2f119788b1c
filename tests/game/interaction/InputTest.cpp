// Touch classification, tap routing to click receivers, and the drag edge-scroll rectangle.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/economy/InteractionManager.h"
#include "game/interaction/ClickRouting.h"
#include "game/interaction/DragAndDrop.h"
#include "game/interaction/InputManager.h"
#include "ioc/Context.h"
#include "ioc/ContextView.h"

using namespace vorsk;

namespace {

// Binds one InteractionManager as a singleton, so whatever asks this context for it shares the
// same instance.
class TapContext : public ioc::Context {
  public:
    using ioc::Context::Context;

  protected:
    void mapBindings() override {
        injectionBinder().Bind<InteractionManager>().To<InteractionManager>().ToSingleton();
    }
};

// A camera looking straight down (world (x, _, z) at screen (640 + 36 x, 360 + 36 z)) over a
// 4 m box (144 px wide) that carries a click receiver.
class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Screen::SetSize(1280, 720);
        engine::Input::Install(engine);
        // The first context is static state that would carry over from one test to the next, so it
        // is cleared here and again in TearDown.
        ioc::Context::ResetFirstContext();
        auto* cam = engine::GameObject::Create("Camera");
        cam->transform().SetPosition({0, 50, 0});
        cam->transform().SetEulerAngles({90, 0, 0});
        camera = cam->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        // Half the view height is 10 units, so 720 px cover 20 units, which gives the 36 px per
        // unit used in the tests.
        camera->orthographicSize = 10;
        root = engine::GameObject::Create("GameRoot")->AddComponent<ioc::ContextView>();
        ioc::Context::Create<TapContext>(*root);

        auto* input = engine::GameObject::Create("Input", &root->transform());
        manager = input->AddComponent<InputManager>();
        manager->forceCheatGesture = true;
        input->AddComponent<InteractionSender>()->inputManager = manager;
        // The handlers drop the position and only count, since the tests check how often each
        // event fires.
        manager->OnSingleTouchBegin.Add([this](engine::Vector3) { ++begins; });
        manager->OnSingleTouchHold.Add([this](engine::Vector3) { ++holds; });
        manager->OnSingleTouchEnded.Add([this](engine::Vector3) { ++ends; });
        manager->OnCheatPanelCalled.Add([this] { ++cheats; });

        auto* building = engine::GameObject::Create("Hotel", &root->transform());
        // Centred on the origin, the box covers x from -2 to 2, which is 568 to 712 px on screen.
        building->AddComponent<engine::BoxCollider>()->SetSize({4, 2, 4});
        receiver = building->AddComponent<ClickReceiver>();
        receiver->OnClickedEvent.AddListener([this] { ++clicks; });
        // Lets the new components start before the first touch is queued.
        engine.Step();
    }
    void TearDown() override { ioc::Context::ResetFirstContext(); }

    // One event, then one frame. To give several fingers an event in the same frame, queue the
    // others before calling this.
    void Touch(int finger, engine::Vector2 p, engine::TouchPhase phase) {
        engine::Input::QueueTouch(finger, p, phase);
        engine.Step();
    }
    // Down at the box's centre, a move of `dx` pixels, held `hold` seconds in all, released.
    void Tap(float dx, double hold) {
        const engine::Vector2 start{640, 360};
        Touch(0, start, engine::TouchPhase::Began);
        Touch(0, start + engine::Vector2(dx, 0), engine::TouchPhase::Moved);
        // The clock is read after the Began and Moved frames, so those come on top of `hold`.
        const double until = engine::Time::time() + hold;
        while (engine::Time::time() < until)
            Touch(0, start + engine::Vector2(dx, 0), engine::TouchPhase::Stationary);
        Touch(0, start + engine::Vector2(dx, 0), engine::TouchPhase::Ended);
        // A frame without touches, so the input is idle again before the caller checks or starts
        // another gesture.
        engine.Step();
    }

    // Declared before the raw pointers below, which refer to components in its scene and do not
    // own them.
    engine::Engine engine;
    engine::Camera* camera = nullptr;
    ioc::ContextView* root = nullptr;
    InputManager* manager = nullptr;
    ClickReceiver* receiver = nullptr;
    int begins = 0, holds = 0, ends = 0, cheats = 0, clicks = 0;
};

struct TapCase {
    float dx;
    double hold;
    int ends;
    int clicks;
};

class TapThresholds : public InputTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapThresholds, OnlyShortStillTapsReachTheReceiver) {
    const TapCase c = GetParam();
    Tap(c.dx, c.hold);
    EXPECT_EQ(begins, 1);
    // Tap queues a single Moved event and the Stationary frames add no hold, so the count is 1 at
    // most, however long the press.
    EXPECT_EQ(holds, c.dx != 0 ? 1 : 0) << "a move without travel is stationary";
    EXPECT_EQ(ends, c.ends);
    EXPECT_EQ(clicks, c.clicks);
}

// 39 and 40 px sit on either side of the travel limit, which costs the click but not the ended
// event. The 0.31 s press loses both.
INSTANTIATE_TEST_SUITE_P(Taps, TapThresholds,
                         ::testing::Values(TapCase{0, 0.1, 1, 1},      // a tap
                                           TapCase{39, 0.1, 1, 1},     // moved 39 px: still a tap
                                           TapCase{40, 0.1, 1, 0},     // travelled
                                           TapCase{10, 0.31, 0, 0}));  // a long press

TEST_F(InputTest, TapOutsideAnyReceiverDoesNothing) {
    // World x = 8, or 928 px, well past the box's edge at 712 px.
    const engine::Vector2 p{640 + 36 * 8, 360};
    Touch(0, p, engine::TouchPhase::Began);
    Touch(0, p, engine::TouchPhase::Ended);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(InputTest, TouchOnACharacterIsNoTap) {
    // As in the game scene: the camera's physics ray caster sees the characters' layer only.
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    camera->gameObject().AddComponent<engine::PhysicsRaycaster>()->eventMask = 1
                                                                               << engine::layers::Characters;
    auto* worker = engine::GameObject::Create("Worker");
    worker->SetLayer(engine::layers::Characters);
    // The sphere covers 658 to 694 px: clear of the centre at 640 px, yet still above the
    // building, so a tap there would reach the receiver if the character did not take it.
    worker->transform().SetPosition({1, 2, 0});
    worker->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    engine.Step();
    Tap(0, 0.1);  // the building's centre: no character there
    EXPECT_EQ(clicks, 1);
    const engine::Vector2 onWorker{640 + 36, 360};
    Touch(0, onWorker, engine::TouchPhase::Began);
    Touch(0, onWorker, engine::TouchPhase::Ended);
    // Still the one click from the tap at the centre; the touch on the worker added none.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ends, 1) << "over a character the gesture is the user interface's";
}

TEST_F(InputTest, SecondFingerSilencesTheGestureUntilAllAreLifted) {
    Touch(0, {640, 360}, engine::TouchPhase::Began);
    // Queued without a step, so it shares a frame with the second finger's Began.
    engine::Input::QueueTouch(0, {640, 360}, engine::TouchPhase::Stationary);
    Touch(1, {700, 360}, engine::TouchPhase::Began);
    // Finger 0 moves in the frame in which finger 1 lifts; this must not count as a hold.
    engine::Input::QueueTouch(0, {640, 360}, engine::TouchPhase::Moved);
    Touch(1, {700, 360}, engine::TouchPhase::Ended);
    Touch(0, {640, 360}, engine::TouchPhase::Ended);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(holds, 0);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(clicks, 0);
    // An empty frame separates the silenced gesture from the new one.
    engine.Step();
    Tap(0, 0.1);
    EXPECT_EQ(clicks, 1) << "a new gesture taps again";
}

TEST_F(InputTest, ThreeFingersHeldFireTheCheatEveryTwoSecondsFourNever) {
    // Puts all fingers down in one frame, refreshes each of them every frame for `seconds`, then
    // lifts them together and adds an idle frame.
    auto hold = [&](int fingers, double seconds) {
        for (int f = 0; f < fingers; ++f)
            engine::Input::QueueTouch(f, {100.0f + 50 * f, 100}, engine::TouchPhase::Began);
        engine.Step();
        const double until = engine::Time::time() + seconds;
        while (engine::Time::time() < until) {
            for (int f = 0; f < fingers; ++f)
                engine::Input::QueueTouch(f, {100.0f + 50 * f, 100}, engine::TouchPhase::Stationary);
            engine.Step();
        }
        for (int f = 0; f < fingers; ++f)
            engine::Input::QueueTouch(f, {100.0f + 50 * f, 100}, engine::TouchPhase::Ended);
        engine.Step();
        engine.Step();
    };
    // Firings are due at about 2, 4 and 6 s; the extra 0.05 s leaves room for the third to land
    // despite the frame length.
    hold(3, 6.05);
    EXPECT_EQ(cheats, 3);
    cheats = 0;
    hold(4, 6.05);
    EXPECT_EQ(cheats, 0);
}

// The edge-scroll direction: zero inside the central rectangle (80 % of the screen), else one
// of the four diagonals.
struct EdgeCase {
    engine::Vector2 pointer;
    // Not normalised: outside the rectangle x and z are each 1 or -1, and y stays 0.
    engine::Vector3 drift;
};

class EdgeScroll : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeScroll, DriftsOnlyOutsideTheCentralRectangle) {
    // This suite does not use the InputTest fixture, so it makes its own engine and sets the
    // screen size itself.
    engine::Engine engine;
    engine::Screen::SetSize(1280, 720);
    auto* translator = engine::GameObject::Create("Squad")->AddComponent<DragAndDropItemTranslator>();
    const EdgeCase c = GetParam();
    EXPECT_EQ(translator->GetDampingCamera(c.pointer), c.drift);
}

// On 1280 x 720 the rectangle runs from 128 to 1152 px across and 72 to 648 px up, so 127 drifts
// and 128 does not. Outside it each axis takes the sign of its half of the screen, the midline
// counting as positive: (127, 360) gives (-1, 0, 1) and (640, 10) gives (1, 0, -1).
INSTANTIATE_TEST_SUITE_P(Edges, EdgeScroll,
                         ::testing::Values(EdgeCase{{640, 360}, {0, 0, 0}}, EdgeCase{{127, 360}, {-1, 0, 1}},
                                           EdgeCase{{128, 360}, {0, 0, 0}}, EdgeCase{{1151, 647}, {0, 0, 0}},
                                           EdgeCase{{1270, 360}, {1, 0, 1}}, EdgeCase{{640, 10}, {1, 0, -1}},
                                           EdgeCase{{10, 10}, {-1, 0, -1}}, EdgeCase{{640, 715}, {1, 0, 1}}));

}  // namespace

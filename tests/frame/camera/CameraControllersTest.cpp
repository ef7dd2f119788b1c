/*
 * Feeds touches, pinches and wheel turns to the camera rig and checks both the targets that the
 * controllers choose and the way the camera eases towards them. Input passes from the engine
 * through CameraInput and its provider to the position and zoom controllers, which set a target
 * and approach it over later frames. A target can therefore be checked right after a gesture,
 * while the rig or camera needs many more frames to arrive. Further tests cover the bounds box on
 * its own and a rig built from JSON.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CameraFixture.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

TEST(CameraViewBoundsTest, GroundRayCastBoxQueriesAndBoundsProperty) {
    engine::Engine engine;
    auto* b = engine::GameObject::Create("B")->AddComponent<CameraViewBounds>();
    b->_boundsCenter = {10, 0, 0};
    b->_boundsSize = {20, 2, 10};
    // The ground is the plane y = 0. The slanted ray starts 10 above it at z -10 and drops as fast
    // as it moves forward, so it lands at z 0. The last ray points up from y 5, so its distance is
    // -5.
    struct Case {
        engine::Ray ray;
        Vector3 expected;
    } cases[] = {
        {{{3, 10, 4}, {0, -1, 0}}, {3, 0, 4}},                           // straight down
        {{{0, 10, -10}, glm::normalize(Vector3(0, -1, 1))}, {0, 0, 0}},  // at 45 degrees
        {{{1, 5, 1}, {1, 0, 0}}, {1, 5, 1}},                             // parallel: distance 0
        {{{0, 5, 0}, {0, 1, 0}}, {0, 0, 0}},                             // away: the point behind
    };
    for (const Case& c : cases) {
        Vector3 p = b->GroundRayCast(c.ray);
        EXPECT_NEAR(glm::length(p - c.expected), 0.0f, 1e-4f) << engine::math::ToString(p);
    }
    EXPECT_TRUE(b->Contains({0, 0, 5}));
    EXPECT_FALSE(b->Contains({-0.1f, 0, 0}));
    // The box spans x 0 to 20, y -1 to 1 and z -5 to 5, and each axis is clamped alone: -5 to 0, 3
    // to 1, 20 to 5.
    Vector3 closest = b->ClosestPoint({-5, 3, 20});
    EXPECT_EQ(closest, Vector3(0, 1, 5));

    engine::Bounds box = b->Bounds();
    EXPECT_EQ(box.extents, Vector3(10, 1, 5));
    // Bounds holds a centre and half sizes, while the field holds full sizes, so extents of (4, 5,
    // 6) are stored as (8, 10, 12).
    b->SetBounds({{1, 2, 3}, {4, 5, 6}});
    EXPECT_EQ(b->_boundsCenter, Vector3(1, 2, 3));
    EXPECT_EQ(b->_boundsSize, Vector3(8, 10, 12));
}

TEST_F(CameraRigTest, DragMovesTheTargetOppositeToTheFingerTimesMoveSpeed) {
    ASSERT_TRUE(position->IsInputSubscribed());
    // 36 pixels right at size 10 is one ground unit; the rig goes 4 units the other way.
    float px = 1.0f / UnitsPerPixel(10);
    Drag({640, 360}, {px, 0}, 4, false);
    EXPECT_EQ(position->TouchPhase(), SingleTouchPhase::Begin);
    // The hold target is relative to where the rig is now, so check it from a resting rig.
    engine.RunFrames(200);
    Vector3 rest = Rig();
    Touch(0, {640, 360}, TouchPhase::Began);
    engine.Step();
    Touch(0, {640, 360 + px}, TouchPhase::Moved);  // one unit up the screen is forward on the ground
    engine.Step();
    Vector3 t = position->TargetPosition();
    // The finger moves straight up, so x must stay. The looser tolerance is for z, where one unit
    // on screen is sqrt(2) on the ground, times the speed of 4: about 5.66 back.
    EXPECT_NEAR(t.x, rest.x, 1e-3f);
    // Up the screen at 45 degrees: 1 / sin(45) ground units forward, so the rig goes back 4x that.
    EXPECT_NEAR(t.z, rest.z - 4.0f * std::sqrt(2.0f), 0.15f);
    Touch(0, {640, 360 + px}, TouchPhase::Ended);
    engine.Step();
    EXPECT_EQ(position->TouchPhase(), SingleTouchPhase::Ended);
}

TEST_F(CameraRigTest, RigEasesToTheDragTargetWithInertiaAndNoOvershoot) {
    float px = 1.0f / UnitsPerPixel(10);
    Drag({640, 360}, {px, 0}, 2);
    float target = position->TargetPosition().x;
    ASSERT_LT(target, -3.0f);
    // The rig travels towards negative x, so a larger x means that it still has some way to go.
    float atRelease = Rig().x;
    EXPECT_GT(atRelease, target + 0.5f);  // still on its way when the finger lifts
    float last = atRelease;
    for (int i = 0; i < 120; ++i) {
        engine.Step();
        ASSERT_LE(Rig().x, last + 1e-6f);    // keeps going the same way after release
        ASSERT_GE(Rig().x, target - 1e-4f);  // never past the target
        last = Rig().x;
    }
    EXPECT_NEAR(Rig().x, target, 0.01f);
}

TEST_F(CameraRigTest, DragBeyondTheBoxStopsAtItsClosestPoint) {
    // Far to the left: the target would be 400 units right of the box.
    Drag({100, 360}, {-1000, 0}, 2);
    Vector3 t = position->TargetPosition();
    EXPECT_FLOAT_EQ(t.x, 20.0f);
    EXPECT_TRUE(bounds->Contains(t));
    for (int i = 0; i < 300; ++i) {
        engine.Step();
        ASSERT_LE(Rig().x, 20.0f + 1e-4f);
    }
    EXPECT_NEAR(Rig().x, 20.0f, 0.01f);
}

TEST_F(CameraRigTest, LockingDuringAPanStopsTheRigAndUnlockingDoesNotResume) {
    float px = 1.0f / UnitsPerPixel(10);
    Drag({640, 360}, {px, 0}, 2);
    // The finger is already up but the rig is still coasting, so the lock has a movement to stop.
    engine.RunFrames(3);
    position->SetIsInputLocked(true);
    zoom->SetIsInputLocked(true);
    engine.Step();
    // Read after one locked frame and used as the reference for the rest of the test. The later
    // checks show that the lock drops the old target instead of saving it for the unlock.
    Vector3 stopped = Rig();
    engine.RunFrames(10);
    EXPECT_EQ(Rig(), stopped);
    Drag({640, 360}, {px, 0}, 2);  // ignored while locked
    EXPECT_EQ(Rig(), stopped);
    position->SetIsInputLocked(false);
    engine.RunFrames(30);
    EXPECT_EQ(Rig(), stopped);
}

TEST_F(CameraRigTest, EasingKeepsItsRealTimeFeelUnderSlowMotionAndHoldsWhenPaused) {
    float px = 1.0f / UnitsPerPixel(10);
    // From rest, the rig covers the same ground per frame whatever the time scale.
    auto run = [&](float scale) {
        // Both runs must start from the same rest. Moving the rig alone would leave the old target
        // in place, so the controller is reset too, and the scale goes back to 1 before the rig
        // settles.
        rig->transform().SetPosition({0, 0, 0});
        position->ResetCamera();
        engine.RunFrames(2);
        engine::Time::SetTimeScale(scale);
        Drag({640, 360}, {px, 0}, 1);
        std::vector<float> xs;
        for (int i = 0; i < 10; ++i) {
            engine.Step();
            xs.push_back(Rig().x);
        }
        engine::Time::SetTimeScale(1);
        engine.RunFrames(300);
        return xs;
    };
    std::vector<float> normal = run(1.0f);
    std::vector<float> slow = run(0.25f);
    // Guards the comparison below, which would also pass if the rig had not moved in either run.
    ASSERT_LT(normal.back(), -1.0f);
    for (size_t i = 0; i < normal.size(); ++i) EXPECT_NEAR(slow[i], normal[i], 5e-3f) << i;

    // Paused mid-pan: the rig stays where it is until the game resumes.
    Drag({640, 360}, {px, 0}, 1);
    engine::Time::SetTimeScale(0);
    Vector3 held = Rig();
    engine.RunFrames(30);
    EXPECT_EQ(Rig(), held);
    engine::Time::SetTimeScale(1);
    engine.Step();
    EXPECT_NE(Rig(), held);
}

TEST_F(CameraRigTest, PinchChangesTheZoomTargetByTenTimesADeltaOfFivePercent) {
    // The target is size - (to - from) x 0.05 x 10, held between 2 and 20. In the last case the
    // fingers close by 4 pixels, so 12 + 4 x 0.5 = 14.
    struct Case {
        float size;
        float from, to;  // finger distance in pixels
        float expected;
    } cases[] = {
        {15, 200, 220, 5},   // apart by 20: 20 x 0.05 x 10 = 10 tighter
        {10, 200, 220, 2},   // would be 0: clamped at the minimum
        {10, 220, 200, 20},  // together: wider, clamped at the maximum
        {12, 200, 196, 14},
    };
    for (const Case& c : cases) {
        camera->orthographicSize = c.size;
        // The reset makes the zoom target start from the size just set, not from the previous
        // case.
        zoom->ResetCamera();
        Touch(0, {640 - c.from / 2, 360}, TouchPhase::Began);
        Touch(1, {640 + c.from / 2, 360}, TouchPhase::Began);
        engine.Step();
        Touch(0, {640 - c.to / 2, 360}, TouchPhase::Moved);
        Touch(1, {640 + c.to / 2, 360}, TouchPhase::Moved);
        engine.Step();
        EXPECT_NEAR(zoom->TargetZoom(), c.expected, 1e-3f) << c.size << " " << c.from << "->" << c.to;
        Touch(0, {640 - c.to / 2, 360}, TouchPhase::Ended);
        Touch(1, {640 + c.to / 2, 360}, TouchPhase::Ended);
        // Lets both lifted fingers clear before the next case puts the same ids down again.
        engine.RunFrames(2);
    }
    // A pinch does not pan.
    EXPECT_EQ(position->TouchPhase(), SingleTouchPhase::Null);
}

TEST_F(CameraRigTest, WheelZoomsByThreeTimesItsAxisAndTheCameraEasesThere) {
    camera->orthographicSize = 10;
    zoom->ResetCamera();
    engine::Input::QueueWheel(1);
    engine.Step();
    EXPECT_NEAR(zoom->TargetZoom(), 2, 1e-4f);  // 10 - 10 x 3, clamped
    camera->orthographicSize = 10;
    zoom->ResetCamera();
    // A negative axis widens the view: 10 + 0.1 x 3 x 10 = 13.
    engine::Input::QueueWheel(-0.1f);
    engine.Step();
    EXPECT_NEAR(zoom->TargetZoom(), 13, 1e-3f);
    engine.RunFrames(200);
    EXPECT_NEAR(camera->orthographicSize, 13, 0.001f);
    input->useMouseWheel = false;
    engine::Input::QueueWheel(1);
    engine.Step();
    EXPECT_NEAR(zoom->TargetZoom(), 13, 1e-3f);
}

TEST_F(CameraRigTest, AWheelNotchIsASmallSmoothStepAndQuickNotchesAddUp) {
    camera->orthographicSize = 10;
    zoom->ResetCamera();
    const float range = 20 - 2;  // the default zoom limits
    engine::Input::QueueWheel(engine::Input::kWheelAxisPerNotch);
    engine.Step();
    EXPECT_NEAR(zoom->TargetZoom(), 8.2f, 1e-4f);  // 10 - 0.06 x 3 x 10
    // One notch moves the target by 1.8, well under a quarter of the range, 18 / 4 = 4.5.
    EXPECT_LT(10 - zoom->TargetZoom(), range / 4);
    // The camera eases there over several frames, never past it.
    EXPECT_GT(camera->orthographicSize, 8.2f + 0.5f);
    float previous = camera->orthographicSize;
    for (int frame = 0; frame < 120; ++frame) {
        engine.Step();
        EXPECT_LE(camera->orthographicSize, previous + 1e-6f);
        EXPECT_GE(camera->orthographicSize, 8.2f - 1e-3f);
        previous = camera->orthographicSize;
    }
    EXPECT_NEAR(camera->orthographicSize, 8.2f, 1e-3f);

    // Three notches on three frames, while the camera is still on its way: each adds its step.
    for (int notch = 0; notch < 3; ++notch) {
        engine::Input::QueueWheel(-engine::Input::kWheelAxisPerNotch);
        engine.Step();
    }
    // Each notch adds 1.8 to the target, not to the size that the camera has reached, so three
    // give 8.2 + 5.4 = 13.6 even though the camera lags behind.
    EXPECT_NEAR(zoom->TargetZoom(), 8.2f + 3 * 1.8f, 1e-3f);
    engine.RunFrames(200);
    EXPECT_NEAR(camera->orthographicSize, 8.2f + 3 * 1.8f, 1e-3f);
}

TEST_F(CameraRigTest, TouchesOverUserInterfaceDoNotPanButPinchStillZooms) {
    auto* es = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    auto* canvas =
        engine::RectTransform::CreateUIObject("Canvas")->gameObject().AddComponent<engine::Canvas>();
    canvas->gameObject().AddComponent<engine::GraphicRaycaster>();
    engine::RectTransform* button = engine::RectTransform::CreateUIObject("Button", &canvas->transform());
    // Covers the whole screen, so all the touches below land on the interface. The image is what
    // the raycaster hits.
    button->SetSizeDelta({1280, 720});
    button->gameObject().AddComponent<engine::Image>();
    input->_eventSystem = es;
    input->SetProvider(std::make_unique<MobileInputProvider>(es));
    // Both controllers subscribe again after the provider has been swapped, so that their input
    // comes from the one that knows the event system.
    position->UnsubscribeInput();
    position->SubscribeInput();
    zoom->UnsubscribeInput();
    zoom->SubscribeInput();
    engine.Step();

    Drag({640, 360}, {100, 0}, 2);
    EXPECT_EQ(position->TouchPhase(), SingleTouchPhase::Null);
    EXPECT_EQ(Rig(), Vector3(0, 0, 0));

    // The fingers go from 200 to 220 pixels apart, which asks for 10 tighter and ends at the lower
    // limit of 2.
    Touch(0, {540, 360}, TouchPhase::Began);
    Touch(1, {740, 360}, TouchPhase::Began);
    engine.Step();
    Touch(0, {530, 360}, TouchPhase::Moved);
    Touch(1, {750, 360}, TouchPhase::Moved);
    engine.Step();
    EXPECT_NEAR(zoom->TargetZoom(), 2, 1e-3f);
}

TEST_F(CameraRigTest, LongPressDoesNotEndThePan) {
    Touch(0, {640, 360}, TouchPhase::Began);
    engine.Step();
    engine.RunFrames(30);  // half a second held still
    Touch(0, {640, 360}, TouchPhase::Ended);
    engine.Step();
    // Lifting a finger that was held still leaves the phase at Begin; the real drag that follows
    // does end it.
    EXPECT_EQ(position->TouchPhase(), SingleTouchPhase::Begin);
    Drag({640, 360}, {10, 0}, 1);
    EXPECT_EQ(position->TouchPhase(), SingleTouchPhase::Ended);
}

TEST(CameraSceneDataTest, RigComponentsReadTheirTuningAndReferencesFromData) {
    engine::Engine engine;
    engine::Input::Install(engine);
    // References are ids and may point forward: the rig names the camera before the camera
    // appears. The tuning values are checked below against what the components hold.
    nlohmann::json data = nlohmann::json::parse(R"({ "objects": [
      { "id": "root", "name": "CameraRoot" },
      { "id": "input", "name": "CameraInput", "parent": "root", "components": [ { "type": "CameraInput", "useMouseWheel": false } ] },
      { "id": "bounds", "name": "Bounds", "parent": "root", "components": [
          { "type": "CameraViewBounds", "_boundsCenter": [1, 0, 2], "_boundsSize": [30, 1, 50], "_planeAxis": "XZ" } ] },
      { "id": "rig", "name": "Rig", "parent": "root", "components": [
          { "type": "PositionCameraController", "CameraInput": "input", "MainCamera": "camera",
            "_cameraViewBounds": "bounds", "_moveSpeed": 3, "_movementSmoothness": 9 } ] },
      { "id": "camera", "name": "Camera", "parent": "rig", "position": [0, 20, -20], "components": [
          { "type": "Camera", "orthographic": true, "orthographicSize": 12 },
          { "type": "ZoomCameraController", "CameraInput": "input", "MainCamera": "camera",
            "_zoomSpeed": 5, "_zoomOutMinMax": { "minValue": 4, "maxValue": 16 } } ] },
      { "id": "events", "name": "EventSystem", "parent": "root", "components": [ { "type": "EventSystem" } ] }
    ] })");
    engine::LogCapture log;
    engine::GameObject* root = engine::Instantiate(engine::Prefab("Test/Rig", "Test/Rig.json", data));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0)
        << ::testing::PrintToString(log.Texts(engine::LogLevel::Error));
    auto* position = engine::FindFirstObjectOfType<PositionCameraController>();
    auto* zoom = engine::FindFirstObjectOfType<ZoomCameraController>();
    ASSERT_NE(position, nullptr);
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(position->_moveSpeed, 3);
    EXPECT_EQ(position->_movementSmoothness, 9);
    ASSERT_TRUE(position->_cameraViewBounds);
    EXPECT_EQ(position->_cameraViewBounds->Bounds().center, Vector3(1, 0, 2));
    EXPECT_EQ(zoom->_zoomOutMinMax.minValue, 4);
    EXPECT_EQ(zoom->_zoomOutMinMax.maxValue, 16);
    EXPECT_FALSE(position->CameraInput->useMouseWheel);
    // Subscribing and taking the zoom target from the camera's size of 12 are checked after a
    // first frame.
    engine.Step();
    EXPECT_TRUE(position->IsInputSubscribed());
    EXPECT_FLOAT_EQ(zoom->TargetZoom(), 12);
    // The event system comes later in the file than the camera input; it is found at start.
    EXPECT_EQ(position->CameraInput->Provider()->EventSystem(), engine::EventSystem::current());
    // Without this the comparison above would also hold if both sides were null.
    EXPECT_NE(engine::EventSystem::current(), nullptr);
}

#pragma once
// A camera rig like the game's: an orthographic camera 45 degrees above the ground, a rig that
// pans inside a 40 x 40 box, and the scene's camera input.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "frame/camera/CameraInput.h"
#include "frame/camera/CameraViewBounds.h"
#include "frame/camera/PositionCameraController.h"
#include "frame/camera/ZoomCameraController.h"

using namespace vorsk;

class CameraRigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::SetTimeScale(1);
        engine::Screen::SetSize(1280, 720);
        engine::Input::Install(engine);
        input = engine::GameObject::Create("CameraInput")->AddComponent<CameraInput>();
        bounds = engine::GameObject::Create("Bounds")->AddComponent<CameraViewBounds>();
        bounds->_boundsSize = {40, 1, 40};
        rig = engine::GameObject::Create("Rig");
        engine::GameObject* camGo = engine::GameObject::Create("Camera", &rig->transform());
        camGo->transform().SetLocalPosition({0, 20, -20});
        camGo->transform().SetLocalEulerAngles({45, 0, 0});
        camera = camGo->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        camera->orthographicSize = 10;
        position = rig->AddComponent<PositionCameraController>();
        position->_cameraViewBounds = bounds;
        zoom = camGo->AddComponent<ZoomCameraController>();
        engine.Step();  // start: subscribe and reset
    }
    void TearDown() override {
        engine::Input::Reset();
        engine::Time::SetTimeScale(1);
    }

    void Touch(int finger, engine::Vector2 at, engine::TouchPhase phase) {
        engine::Input::QueueTouch(finger, at, phase);
    }
    // One finger from `from` moved by `by` pixels over a few frames, then lifted.
    void Drag(engine::Vector2 from, engine::Vector2 by, int steps = 4, bool lift = true) {
        Touch(0, from, engine::TouchPhase::Began);
        engine.Step();
        for (int i = 1; i <= steps; ++i) {
            Touch(0, from + by * (float(i) / float(steps)), engine::TouchPhase::Moved);
            engine.Step();
        }
        if (lift) {
            Touch(0, from + by, engine::TouchPhase::Ended);
            engine.Step();
        }
    }
    engine::Vector3 Rig() const { return rig->transform().position(); }

    engine::Engine engine;
    CameraInput* input = nullptr;
    CameraViewBounds* bounds = nullptr;
    engine::GameObject* rig = nullptr;
    engine::Camera* camera = nullptr;
    PositionCameraController* position = nullptr;
    ZoomCameraController* zoom = nullptr;
};

// Ground units per screen pixel across the view: the view is 2 x size high over 720 pixels.
inline float UnitsPerPixel(float orthographicSize) {
    return 2 * orthographicSize / 720.0f;
}

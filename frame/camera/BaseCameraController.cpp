/*
 * Finds the input and camera a controller needs, then runs the derived class's subscription and
 * reset hooks, and unsubscribes on destruction.
 */
#include "frame/camera/BaseCameraController.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace vorsk {

void BaseCameraController::Start() {
    if (!CameraInput) CameraInput = engine::FindFirstObjectOfType<vorsk::CameraInput>();
    if (!MainCamera) MainCamera = engine::Camera::main();
    // Comes after both lookups, so the derived hooks can already use CameraInput and MainCamera.
    SubscribeInput();
    ResetCamera();
}

void BaseCameraController::OnDestroy() {
    UnsubscribeInput();
}

InputProvider* BaseCameraController::Provider() const {
    vorsk::CameraInput* input = CameraInput.get();
    return input ? input->Provider() : nullptr;
}

float BaseCameraController::Omega(float smoothness) {
    float scale = engine::Time::timeScale();
    // At half speed a smoothness of 10 gives 20; with game time halved, omega times dt is
    // unchanged.
    return scale > 0 ? smoothness / scale : 0.0f;
}

}  // namespace vorsk

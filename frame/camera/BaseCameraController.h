#pragma once
// Base of the camera rig's controllers: subscribes to the scene's camera input when started and
// lets go of it when destroyed.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "frame/camera/CameraInput.h"

namespace vorsk {

class BaseCameraController : public engine::Component {
  public:
    using Callback = std::function<void()>;

    // Serialised. Unset: the first CameraInput of the scene and the main camera, when started.
    engine::Ref<vorsk::CameraInput> CameraInput;
    engine::Ref<engine::Camera> MainCamera;

    void Start() override;
    void OnDestroy() override;

    virtual void SubscribeInput() = 0;
    virtual void UnsubscribeInput() = 0;
    virtual void ResetCamera() = 0;

    bool IsInputLocked() const { return _isInputLocked; }
    void SetIsInputLocked(bool value) { _isInputLocked = value; }
    bool IsInputSubscribed() const { return _isInputSubscribed; }

  protected:
    InputProvider* Provider() const;
    // Omega for this frame: the smoothness divided by the game time scale, so the easing keeps
    // its real-time feel; 0 when the game is paused (no step is taken then).
    static float Omega(float smoothness);

    bool _isInputLocked = false;
    bool _isInputSubscribed = false;
};

}  // namespace vorsk

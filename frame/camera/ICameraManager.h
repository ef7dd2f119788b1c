#pragma once
// The camera service: fly to a point with a zoom and back, follow an object, lock player input.
#include <functional>

#include "engine/core/Math.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace vorsk {

class ICameraManager {
  public:
    using Callback = std::function<void()>;  // may be empty

    virtual ~ICameraManager() = default;
    virtual engine::Camera* Camera() const = 0;
    virtual bool IsCameraLocked() const = 0;
    virtual void Focus(const engine::Vector3& position, float fieldOfView, bool lockInput,
                       Callback onFocusCompleted) = 0;
    virtual void UnfocusAndRestore(Callback onRestoreCompleted) = 0;
    virtual void SetCameraLockState(bool isLocked) = 0;
    virtual void TrackPosition(engine::Transform* target, float fieldOfView) = 0;
    virtual void StopTrackPosition() = 0;
    virtual void StopTrackPositionAndRestore(Callback onPositionRestored) = 0;
};

}  // namespace vorsk

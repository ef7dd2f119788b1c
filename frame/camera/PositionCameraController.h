#pragma once
// Pans the camera rig on the ground plane: a one-finger drag moves the target (kept inside the
// view bounds), a focus flies to a point, tracking follows an object; the rig eases to the target.
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "frame/camera/BaseCameraController.h"
#include "frame/camera/CameraViewBounds.h"

namespace vorsk {

enum class SingleTouchPhase : int32_t { Null = 0, Begin = 1, Ended = 2 };

class PositionCameraController : public BaseCameraController {
  public:
    // Serialised.
    engine::Ref<CameraViewBounds> _cameraViewBounds;
    float _moveSpeed = 4;
    float _movementSmoothness = 11;

    // Rig within this squared distance of its target counts as arrived.
    static constexpr float kArrived = 0.0001f;

    void Update() override;

    void SubscribeInput() override;
    void UnsubscribeInput() override;
    void ResetCamera() override;

    // Flies to the point; a focus already running is dropped without its callback.
    void Focus(engine::Vector3 position, Callback onFocusCompleted);
    // Follows the object every frame (player input off); none gives control back.
    void TrackPosition(engine::Transform* target);
    engine::Vector3 CameraPosition() const { return transform().position(); }
    // Puts the rig there at once and makes it the target (the start view).
    void JumpTo(engine::Vector3 position);

    engine::Vector3 TargetPosition() const { return _targetPosition; }
    SingleTouchPhase TouchPhase() const { return _touchPhase; }
    bool IsFocusing() const { return static_cast<bool>(_focusRoutine); }
    bool HasTarget() const { return _hasTarget; }

    void OnTouchBegin(engine::Vector2 screen);
    void OnTouchHold(engine::Vector2 screen);
    void OnTouchEnded(engine::Vector2 screen);

  private:
    engine::Routine FocusRoutine(engine::Vector3 position, Callback onFocusCompleted, int generation);
    engine::Vector3 GroundPoint(engine::Vector2 screen) const;
    float SqrDistanceToTarget() const;

    engine::Vector3 _dragStartPosition{0, 0, 0};
    engine::Vector3 _movementVelocity{0, 0, 0};
    engine::Vector3 _targetPosition{0, 0, 0};
    SingleTouchPhase _touchPhase = SingleTouchPhase::Null;
    engine::RoutineHandle _focusRoutine;
    int _focusGeneration = 0;
    engine::Ref<engine::Transform> _target;
    bool _hasTarget = false;
    InputProvider* _subscribedTo = nullptr;
    int _beginId = 0, _holdId = 0, _endId = 0;
};

}  // namespace vorsk

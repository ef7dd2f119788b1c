/*
 * Moves the camera rig toward a single target position, which touch drags, focus flights and a
 * followed transform all write and Update reads once per frame. Touch handlers sit on the input
 * provider only while subscribed; a focus or a tracked object takes them off, and the end of
 * either puts them back. A drag needs its begin event first, since that stores the ground point
 * the later holds are measured from.
 */
#include "frame/camera/PositionCameraController.h"

#include "engine/core/Engine.h"
#include "frame/camera/DTween.h"

namespace vorsk {

using engine::Vector2;
using engine::Vector3;

void PositionCameraController::SubscribeInput() {
    if (_isInputSubscribed) return;
    InputProvider* provider = Provider();
    if (!provider) return;
    _beginId = provider->OnSingleTouchBegin.Add([this](Vector2 s) { OnTouchBegin(s); });
    _holdId = provider->OnSingleTouchHold.Add([this](Vector2 s) { OnTouchHold(s); });
    _endId = provider->OnSingleTouchEnded.Add([this](Vector2 s) { OnTouchEnded(s); });
    _subscribedTo = provider;
    _isInputSubscribed = true;
}

void PositionCameraController::UnsubscribeInput() {
    if (!_isInputSubscribed) return;
    // The provider is gone when the input object went first.
    if (_subscribedTo && Provider() == _subscribedTo) {
        _subscribedTo->OnSingleTouchBegin.Remove(_beginId);
        _subscribedTo->OnSingleTouchHold.Remove(_holdId);
        _subscribedTo->OnSingleTouchEnded.Remove(_endId);
    }
    _subscribedTo = nullptr;
    _isInputSubscribed = false;
}

// Clearing the velocity matters as much as the target: leftover speed would feed into the next
// spring step.
void PositionCameraController::JumpTo(Vector3 position) {
    transform().SetPosition(position);
    _targetPosition = position;
    _movementVelocity = {0, 0, 0};
}

void PositionCameraController::ResetCamera() {
    _targetPosition = CameraPosition();
}

Vector3 PositionCameraController::GroundPoint(Vector2 screen) const {
    engine::Camera* camera = MainCamera.get();
    CameraViewBounds* bounds = _cameraViewBounds.get();
    if (!camera || !bounds) return Vector3(0);
    return bounds->GroundRayCast(camera->ScreenPointToRay(Vector3(screen, 0)));
}

void PositionCameraController::OnTouchBegin(Vector2 screen) {
    _touchPhase = SingleTouchPhase::Begin;
    _targetPosition = CameraPosition();
    _dragStartPosition = GroundPoint(screen);
}

// The target is offset by how far the finger's ground point has slid from the drag start. With the
// rig at x 1, the start at x 5, the finger now over x 4 and speed 4, the target is 1 + (5 - 4) * 4
// = 5. The offset shrinks as the rig catches up.
void PositionCameraController::OnTouchHold(Vector2 screen) {
    if (_touchPhase != SingleTouchPhase::Begin) return;
    Vector3 g = GroundPoint(screen);
    _targetPosition = CameraPosition() + (_dragStartPosition - g) * _moveSpeed;
    if (CameraViewBounds* bounds = _cameraViewBounds.get(); bounds && !bounds->Contains(_targetPosition))
        _targetPosition = bounds->ClosestPoint(_targetPosition);
}

void PositionCameraController::OnTouchEnded(Vector2) {
    _touchPhase = SingleTouchPhase::Ended;
    _dragStartPosition = Vector3(0);
}

float PositionCameraController::SqrDistanceToTarget() const {
    Vector3 d = CameraPosition() - _targetPosition;
    // Squared length, so kArrived of 0.0001 means a distance of 0.01.
    return glm::dot(d, d);
}

void PositionCameraController::Update() {
    if (_hasTarget) {
        // If the reference yields nothing, the last known position stays the target.
        if (engine::Transform* target = _target.get()) _targetPosition = target->position();
    } else if (_isInputLocked && _isInputSubscribed) {
        // Pinning the target to the rig stops it while locked. A focus has unsubscribed, so the
        // lock does not cancel its flight.
        _targetPosition = CameraPosition();
    }
    if (SqrDistanceToTarget() <= kArrived) return;
    // Without bounds the ground is taken as XZ. The flattened target is stored back, so
    // FocusRoutine's arrival test uses it too.
    bool xz = !_cameraViewBounds || _cameraViewBounds->planeAxis() == PlaneAxis::XZ;
    if (xz)
        _targetPosition.y = 0;
    else
        _targetPosition.z = 0;
    float omega = Omega(_movementSmoothness);
    if (omega <= 0) return;  // paused
    transform().SetPosition(DTween::Step(CameraPosition(), _targetPosition, _movementVelocity, omega));
}

void PositionCameraController::Focus(Vector3 position, Callback onFocusCompleted) {
    if (_focusRoutine) StopCoroutine(_focusRoutine);
    _focusRoutine = {};
    // The number tells whether a newer focus, perhaps started from the callback, has replaced this
    // one.
    int generation = ++_focusGeneration;
    engine::RoutineHandle h = StartCoroutine(FocusRoutine(position, std::move(onFocusCompleted), generation));
    // A focus already at its point finishes inside StartCoroutine.
    if (generation == _focusGeneration && engine::Engine::Get().IsRoutineRunning(h)) _focusRoutine = h;
}

engine::Routine PositionCameraController::FocusRoutine(Vector3 position, Callback onFocusCompleted,
                                                       int generation) {
    UnsubscribeInput();
    _targetPosition = position;
    while (SqrDistanceToTarget() > kArrived) co_await engine::NextFrame();
    // Input returns before the callback runs, so a callback that starts tracking or another focus
    // has the last word.
    SubscribeInput();
    if (onFocusCompleted) onFocusCompleted();
    // The callback may have started the next focus; that one is not forgotten.
    if (generation == _focusGeneration) _focusRoutine = {};
}

void PositionCameraController::TrackPosition(engine::Transform* target) {
    _target = target;
    _hasTarget = target != nullptr;
    if (_hasTarget)
        UnsubscribeInput();
    else
        SubscribeInput();
}

}  // namespace vorsk

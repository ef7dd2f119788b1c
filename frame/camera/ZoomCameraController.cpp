/*
 * Eases the camera's size or field of view toward a target zoom that pinches, focuses and fits
 * write and Update follows with a damped spring. Pinches are clamped to the range, while a focus
 * takes its value as given and keeps the pinch handler detached until it arrives. FitTo bypasses
 * the spring and redefines both the range and the value a reset returns to.
 */
#include "frame/camera/ZoomCameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace vorsk {

void ZoomCameraController::SubscribeInput() {
    if (_isInputSubscribed) return;
    InputProvider* provider = Provider();
    if (!provider) return;
    _zoomId = provider->OnPanZoom.Add([this](float d) { OnPanZoom(d); });
    _subscribedTo = provider;
    _isInputSubscribed = true;
}

void ZoomCameraController::UnsubscribeInput() {
    if (!_isInputSubscribed) return;
    if (_subscribedTo && Provider() == _subscribedTo) _subscribedTo->OnPanZoom.Remove(_zoomId);
    _subscribedTo = nullptr;
    _isInputSubscribed = false;
}

void ZoomCameraController::ResetCamera() {
    // Before any fit, the reset just holds the current zoom.
    _targetZoom = _fittedSize > 0 ? _fittedSize : FieldOfView();
}

void ZoomCameraController::FitTo(float size, float minValue, float maxValue) {
    // Written as a negation so that NaN is refused along with zero and negatives.
    if (!(size > 0)) return;
    _fittedSize = size;
    // Widened where needed so the fitted size itself is always inside the range.
    _zoomOutMinMax = {std::min(minValue, size), std::max(maxValue, size)};
    _targetZoom = size;
    _zoomVelocity = 0;
    SetFieldOfView(size);
}

float ZoomCameraController::FieldOfView() const {
    engine::Camera* camera = MainCamera.get();
    if (!camera) return 0;
    return camera->orthographic() ? camera->orthographicSize : camera->fieldOfView;
}

void ZoomCameraController::SetFieldOfView(float value) {
    engine::Camera* camera = MainCamera.get();
    if (!camera) return;
    if (camera->orthographic())
        camera->orthographicSize = value;
    else
        camera->fieldOfView = value;
}

// A positive delta (fingers apart) tightens the view. While the camera is still easing, the step
// adds to the target rather than to where the camera is now, so quick wheel notches add up and
// the spring carries the camera smoothly through them.
void ZoomCameraController::OnPanZoom(float delta) {
    // With speed 10, the target at 8 and the camera still easing at 9, a delta of 0.3 gives 8 - 3
    // = 5; measured from the camera it would give 6.
    const float from = std::fabs(FieldOfView() - _targetZoom) > kArrived ? _targetZoom : FieldOfView();
    _targetZoom =
        engine::math::Clamp(from - _zoomSpeed * delta, _zoomOutMinMax.minValue, _zoomOutMinMax.maxValue);
}

void ZoomCameraController::Update() {
    // A lock freezes the zoom where it is, but not during a focus, which has unsubscribed.
    if (_isInputLocked && _isInputSubscribed) _targetZoom = FieldOfView();
    float current = FieldOfView();
    if (std::fabs(current - _targetZoom) <= kArrived) return;
    float omega = Omega(_zoomSmoothness);
    if (omega <= 0) return;  // paused
    float dt = engine::Time::deltaTime();
    float k = 1.0f + omega * dt;
    // Dividing by k squared keeps the spring stable on long frames. With omega 10, dt 0.1, no
    // speed, current 8 and target 4, k is 2, the velocity is -40 / 4 = -10 and the new value is 7.
    _zoomVelocity = (_zoomVelocity - (current - _targetZoom) * omega * omega * dt) / (k * k);
    SetFieldOfView(current + _zoomVelocity * dt);
}

void ZoomCameraController::Focus(float fieldOfView, Callback onFocusCompleted) {
    if (_focusRoutine) StopCoroutine(_focusRoutine);
    _focusRoutine = {};
    int generation = ++_focusGeneration;
    engine::RoutineHandle h =
        StartCoroutine(FocusRoutine(fieldOfView, std::move(onFocusCompleted), generation));
    // The handle is kept only if the routine is still running and its callback did not start a
    // newer focus.
    if (generation == _focusGeneration && engine::Engine::Get().IsRoutineRunning(h)) _focusRoutine = h;
}

engine::Routine ZoomCameraController::FocusRoutine(float fieldOfView, Callback onFocusCompleted,
                                                   int generation) {
    UnsubscribeInput();
    _targetZoom = fieldOfView;
    while (std::fabs(FieldOfView() - _targetZoom) > kArrived) co_await engine::NextFrame();
    // Subscribed again before the callback, which may itself start another focus.
    SubscribeInput();
    if (onFocusCompleted) onFocusCompleted();
    if (generation == _focusGeneration) _focusRoutine = {};
}

}  // namespace vorsk

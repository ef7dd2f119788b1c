#pragma once
// Zooms the game camera: a pinch moves the target zoom (clamped to the range), a focus sets it,
// and the camera's orthographic size (or field of view) eases to it.
#include "engine/core/Routine.h"
#include "frame/camera/BaseCameraController.h"
#include "utilities/RangedFloat.h"

namespace vorsk {

class ZoomCameraController : public BaseCameraController {
  public:
    // Serialised.
    float _zoomSpeed = 10;
    RangedFloat _zoomOutMinMax{2, 20};
    float _zoomSmoothness = 11;

    static constexpr float kArrived = 0.001f;

    void Update() override;

    void SubscribeInput() override;
    void UnsubscribeInput() override;
    void ResetCamera() override;

    // The orthographic size of an orthographic camera, else its field of view; 0 without a camera.
    float FieldOfView() const;
    // Eases to the value as given (not clamped); a focus already running is dropped.
    void Focus(float fieldOfView, Callback onFocusCompleted);

    // The start view's size: the camera takes it at once, it becomes the target and the size a
    // reset returns to, and the pinch limits become [minValue, maxValue].
    void FitTo(float size, float minValue, float maxValue);
    float FittedSize() const { return _fittedSize; }

    float TargetZoom() const { return _targetZoom; }
    bool IsFocusing() const { return static_cast<bool>(_focusRoutine); }
    void OnPanZoom(float delta);

  private:
    engine::Routine FocusRoutine(float fieldOfView, Callback onFocusCompleted, int generation);
    void SetFieldOfView(float value);

    float _targetZoom = 0;
    float _zoomVelocity = 0;
    float _fittedSize = 0;
    engine::RoutineHandle _focusRoutine;
    int _focusGeneration = 0;
    InputProvider* _subscribedTo = nullptr;
    int _zoomId = 0;
};

}  // namespace vorsk

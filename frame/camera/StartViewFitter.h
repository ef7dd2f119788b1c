#pragma once
// Fits the game camera's start view: the camera's aspect-ratio fitter sizes the orthographic view
// so the targets fill a share of the safe area, the rig is moved so they sit in its centre, and the
// fitted size becomes the zoom controller's target, restore point and scale of its limits. Fits
// again whenever the screen size or the safe area changes (a rotation, a window resize).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "frame/camera/PositionCameraController.h"
#include "frame/camera/ZoomCameraController.h"
#include "rendering/screen/ScaleRelativeToCamera.h"

namespace vorsk {

// The arithmetic of a fit, on the camera's view plane.
struct ViewFit {
    float orthographicSize = 0;
    // How far the camera must move along its right and up axes, in world units.
    engine::Vector2 shift{0, 0};
    // What the aspect-ratio fitter is given: the screen's worth of world that holds the box.
    engine::Vector2 referenceSize{0, 0};
};

// The box [boxMin, boxMax] (view-plane coordinates relative to the camera) inside `share` of the
// safe area of a width x height screen, centred on it.
ViewFit FitView(engine::Vector2 boxMin, engine::Vector2 boxMax, engine::Vector2 screen, engine::Rect safeArea,
                float share);

class StartViewFitter : public engine::Component {
  public:
    // Serialised.
    std::vector<engine::Ref<engine::Transform>> targets;
    engine::Ref<rendering::CameraAspectRatioFitter> fitter;  // on the game camera
    engine::Ref<PositionCameraController> positionController;
    engine::Ref<ZoomCameraController> zoomController;
    float viewShare = 0.8f;   // of the safe area's width and height
    float targetPadding = 1;  // world units around each target's points
    float targetHeight = 2;   // what stands on a point (characters)
    float zoomInLimit = 0.35f;
    float zoomOutLimit = 1.2f;

    void Start() override;
    void LateUpdate() override;

    // Fits now; false when it has no camera, fitter or targets.
    bool Fit();
    float FittedSize() const { return _fittedSize; }

  private:
    engine::Vector2 _screen{0, 0};
    engine::Rect _safeArea{0, 0, 0, 0};
    float _fittedSize = 0;
};

}  // namespace vorsk

// Scene data names of the camera module's components.
#include "engine/assets/Registry.h"
#include "frame/camera/CameraInput.h"
#include "frame/camera/CameraManagerInstaller.h"
#include "frame/camera/CameraViewBounds.h"
#include "frame/camera/PositionCameraController.h"
#include "frame/camera/ZoomCameraController.h"

namespace vorsk {

namespace {

// Enum values are paired with names here, so renaming a string breaks scene data that uses it,
// while the C++ enumerator can be renamed freely.
const bool regPlaneAxis =
    engine::RegisterEnum<PlaneAxis>("PlaneAxis", {{"XY", PlaneAxis::XY}, {"XZ", PlaneAxis::XZ}});
// The strings repeat the enumerator names; a new phase needs its own entry here to be known by
// name.
const bool regTouchPhase =
    engine::RegisterEnum<SingleTouchPhase>("SingleTouchPhase", {{"Null", SingleTouchPhase::Null},
                                                                {"Begin", SingleTouchPhase::Begin},
                                                                {"Ended", SingleTouchPhase::Ended}});

// Lists no fields, because the installer sets its boot commands in its constructor.
const auto regInstaller =
    engine::RegisterComponent<CameraManagerInstaller, Installer>("CameraManagerInstaller");

// The built box and the plane normal are left out, since Build derives both from these three
// values.
const auto regBounds = engine::RegisterComponent<CameraViewBounds>("CameraViewBounds", [](auto& f) {
    f.Field("_boundsCenter", &CameraViewBounds::_boundsCenter);
    f.Field("_boundsSize", &CameraViewBounds::_boundsSize);
    f.Field("_planeAxis", &CameraViewBounds::_planeAxis);
});

// The provider is not scene data: Awake creates it, or code sets it through SetProvider.
const auto regInput = engine::RegisterComponent<CameraInput>("CameraInput", [](auto& f) {
    f.Field("_eventSystem", &CameraInput::_eventSystem);
    f.Field("useMouseWheel", &CameraInput::useMouseWheel);
});

// Holds the two references shared by both controllers below. Initialisers within one source file
// run from top to bottom, so this base is registered before the types that name it.
const auto regBase = engine::RegisterComponent<BaseCameraController>("BaseCameraController", [](auto& f) {
    f.Field("CameraInput", &BaseCameraController::CameraInput);
    f.Field("MainCamera", &BaseCameraController::MainCamera);
});

// Adds its bounds and movement settings to the base; the input and camera references are not
// listed again.
const auto regPosition = engine::RegisterComponent<PositionCameraController, BaseCameraController>(
    "PositionCameraController", [](auto& f) {
        f.Field("_cameraViewBounds", &PositionCameraController::_cameraViewBounds);
        f.Field("_moveSpeed", &PositionCameraController::_moveSpeed);
        f.Field("_movementSmoothness", &PositionCameraController::_movementSmoothness);
    });

// Follows the same pattern for zoom. The lock and subscription flags of the base are run-time
// state and appear in none of these lists.
const auto regZoom = engine::RegisterComponent<ZoomCameraController, BaseCameraController>(
    "ZoomCameraController", [](auto& f) {
        f.Field("_zoomSpeed", &ZoomCameraController::_zoomSpeed);
        f.Field("_zoomOutMinMax", &ZoomCameraController::_zoomOutMinMax);
        f.Field("_zoomSmoothness", &ZoomCameraController::_zoomSmoothness);
    });

}  // namespace

}  // namespace vorsk

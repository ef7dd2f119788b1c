/*
 * Sends camera requests to the position and zoom controllers of the scene, which are looked up
 * again after each scene load. Focus and TrackPosition first record where the camera is and its
 * zoom; the restoring calls fly back to that one stored pair. Both also set the input lock, which
 * the restoring calls release. When a controller is missing, the movement calls log a warning and
 * return, running any callback at once so that callers waiting on it can go on.
 */
#include "frame/camera/CameraManagerImpl.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "frame/camera/PositionCameraController.h"
#include "frame/camera/ZoomCameraController.h"

namespace vorsk {

CameraManagerImpl::CameraManagerImpl() {
    _engine = engine::Engine::Current();
    if (_engine)
        _sceneLoadedId = _engine->scenes().sceneLoaded.Add([this](engine::Scene&) { FindControllers(); });
    // Covers scenes that were loaded before this service was created and will raise no further
    // event.
    FindControllers();
    _snapshot = engine::SnapshotKey("camera", [this] { return SnapshotValue(); });
}

CameraManagerImpl::~CameraManagerImpl() {
    // The handler captures this, so it must go before the object does. The comparison avoids
    // touching an engine that is no longer the current one.
    if (_engine && engine::Engine::Current() == _engine) _engine->scenes().sceneLoaded.Remove(_sceneLoadedId);
}

void CameraManagerImpl::FindControllers() {
    if (!engine::Engine::Current()) return;
    _positionController = engine::FindFirstObjectOfType<PositionCameraController>();
    _zoomController = engine::FindFirstObjectOfType<ZoomCameraController>();
    _camera = engine::Camera::main();
}

bool CameraManagerImpl::HasControllers(const char* operation) const {
    if (_positionController && _zoomController) return true;
    engine::Log::Warning(std::string("CameraManagerImpl.") + operation +
                         ": no camera controllers in the scene");
    return false;
}

void CameraManagerImpl::Focus(const engine::Vector3& position, float fieldOfView, bool lockInput,
                              Callback onFocusCompleted) {
    if (!HasControllers("Focus")) {
        if (onFocusCompleted) onFocusCompleted();
        return;
    }
    const engine::Vector3 to = position;  // may alias _srcPosition
    // There is one level of memory: a second Focus records the place the first one led to, and
    // restoring then returns there and not to the starting point.
    _srcPosition = _positionController->CameraPosition();
    _srcFieldOfView = _zoomController->FieldOfView();
    // The callback goes to the position controller alone, so it is tied to the move and not to the
    // zoom, and cannot run twice.
    _positionController->Focus(to, std::move(onFocusCompleted));
    _zoomController->Focus(fieldOfView, nullptr);
    SetCameraLockState(lockInput);
}

// Relies on an earlier Focus or TrackPosition having stored the pair; it reads the pair without
// changing it.
void CameraManagerImpl::UnfocusAndRestore(Callback onRestoreCompleted) {
    if (!HasControllers("UnfocusAndRestore")) {
        if (onRestoreCompleted) onRestoreCompleted();
        return;
    }
    _positionController->Focus(_srcPosition, std::move(onRestoreCompleted));
    _zoomController->Focus(_srcFieldOfView, nullptr);
    SetCameraLockState(false);
}

void CameraManagerImpl::SetCameraLockState(bool isLocked) {
    _isCameraLocked = isLocked;
    // Each controller is tested by itself because this method is also called directly, without the
    // HasControllers check. The flag is kept even when neither exists.
    if (auto* p = _positionController.get()) p->SetIsInputLocked(isLocked);
    if (auto* z = _zoomController.get()) z->SetIsInputLocked(isLocked);
}

void CameraManagerImpl::TrackPosition(engine::Transform* target, float fieldOfView) {
    if (!HasControllers("TrackPosition")) return;
    _srcPosition = _positionController->CameraPosition();
    _srcFieldOfView = _zoomController->FieldOfView();
    _positionController->TrackPosition(target);
    _zoomController->Focus(fieldOfView, nullptr);
    // Input stays locked while following, so that player gestures do not compete with the target.
    SetCameraLockState(true);
}

void CameraManagerImpl::StopTrackPosition() {
    if (!HasControllers("StopTrackPosition")) return;
    // A null target ends the following; the camera is not sent back and the stored pair stays as
    // it was.
    _positionController->TrackPosition(nullptr);
    SetCameraLockState(false);
}

void CameraManagerImpl::StopTrackPositionAndRestore(Callback onPositionRestored) {
    if (!HasControllers("StopTrackPositionAndRestore")) {
        if (onPositionRestored) onPositionRestored();
        return;
    }
    // Tracking must end before Focus starts, or the two would both steer the position controller.
    StopTrackPosition();
    // Copies: Focus overwrites the source it is given.
    const engine::Vector3 position = _srcPosition;
    const float fieldOfView = _srcFieldOfView;
    // Focus records the current place as the new source. After tracking from A to B, the camera
    // flies to A and the stored position becomes B.
    Focus(position, fieldOfView, false, std::move(onPositionRestored));
}

nlohmann::json CameraManagerImpl::SnapshotValue() const {
    engine::Vector3 p{0, 0, 0};
    float zoom = 0;
    // Position and zoom fall back separately, first to the controller, then to the main camera,
    // then to zeros.
    if (auto* pc = _positionController.get())
        p = pc->CameraPosition();
    else if (auto* cam = _camera.get())
        p = cam->transform().position();
    if (auto* z = _zoomController.get())
        zoom = z->FieldOfView();
    else if (auto* cam = _camera.get())
        zoom = cam->orthographic() ? cam->orthographicSize : cam->fieldOfView;
    return {{"position", {p.x, p.y, p.z}}, {"zoom", zoom}};
}

}  // namespace vorsk

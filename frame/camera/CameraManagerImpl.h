#pragma once
// The camera service: drives the scene's position and zoom controllers, found again on every
// scene load. Lives in the application context for the whole run.
#include "engine/core/Object.h"
#include "engine/core/Snapshot.h"
#include "frame/camera/ICameraManager.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace vorsk {

class PositionCameraController;
class ZoomCameraController;

class CameraManagerImpl : public ICameraManager {
  public:
    CameraManagerImpl();
    ~CameraManagerImpl() override;
    CameraManagerImpl(const CameraManagerImpl&) = delete;
    CameraManagerImpl& operator=(const CameraManagerImpl&) = delete;

    engine::Camera* Camera() const override { return _camera.get(); }
    bool IsCameraLocked() const override { return _isCameraLocked; }
    void Focus(const engine::Vector3& position, float fieldOfView, bool lockInput,
               Callback onFocusCompleted) override;
    void UnfocusAndRestore(Callback onRestoreCompleted) override;
    void SetCameraLockState(bool isLocked) override;
    void TrackPosition(engine::Transform* target, float fieldOfView) override;
    void StopTrackPosition() override;
    void StopTrackPositionAndRestore(Callback onPositionRestored) override;

    // Takes the first controllers and the main camera of the loaded scenes.
    void FindControllers();
    PositionCameraController* positionController() const { return _positionController.get(); }
    ZoomCameraController* zoomController() const { return _zoomController.get(); }
    engine::Vector3 SourcePosition() const { return _srcPosition; }
    float SourceFieldOfView() const { return _srcFieldOfView; }

    // {position: [x, y, z] of the rig (the camera's own without a rig), zoom}.
    nlohmann::json SnapshotValue() const;

  private:
    // Without the scene's controllers nothing can move; callbacks complete at once.
    bool HasControllers(const char* operation) const;

    engine::Ref<PositionCameraController> _positionController;
    engine::Ref<ZoomCameraController> _zoomController;
    engine::Ref<engine::Camera> _camera;
    engine::Vector3 _srcPosition{0, 0, 0};
    float _srcFieldOfView = 0;
    bool _isCameraLocked = false;

    engine::Engine* _engine = nullptr;
    int _sceneLoadedId = 0;
    engine::SnapshotKey _snapshot;
};

}  // namespace vorsk

#pragma once
// Warns on every operation; callbacks complete at once so callers never wait on it.
#include "engine/render/Camera.h"
#include "frame/camera/ICameraManager.h"
#include "kit/NullDebug.h"

namespace vorsk {

class NullCameraManager : public ICameraManager {
  public:
    // The camera is the main camera at construction (none when the scene has none yet).
    NullCameraManager() : _camera(engine::Camera::main()) {}
    explicit NullCameraManager(engine::Camera* camera) : _camera(camera) {}

    engine::Camera* Camera() const override { return _camera.get(); }
    bool IsCameraLocked() const override { return false; }

    void Focus(const engine::Vector3&, float, bool, Callback onFocusCompleted) override {
        Warn();
        if (onFocusCompleted) onFocusCompleted();
    }
    void UnfocusAndRestore(Callback onRestoreCompleted) override {
        Warn();
        if (onRestoreCompleted) onRestoreCompleted();
    }
    void SetCameraLockState(bool) override { Warn(); }
    void TrackPosition(engine::Transform*, float) override { Warn(); }
    void StopTrackPosition() override { Warn(); }
    void StopTrackPositionAndRestore(Callback onPositionRestored) override {
        Warn();
        if (onPositionRestored) onPositionRestored();
    }

  private:
    static void Warn() { NullDebug::LogWarning<NullCameraManager>(); }
    engine::Ref<engine::Camera> _camera;
};

}  // namespace vorsk

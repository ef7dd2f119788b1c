#pragma once
// Warns on every operation; callbacks complete at once so callers never wait on it.
#include "frame/NullDebug.h"
#include "frame/camera/ICameraManager.h"

class NullCameraManager : public ICameraManager {
  public:
    // The camera is the scene's main camera at construction, where the caller has one.
    explicit NullCameraManager(engine::Camera* mainCamera = nullptr) : _camera(mainCamera) {}

    engine::Camera* Camera() const override { return _camera; }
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
    engine::Camera* _camera;
};

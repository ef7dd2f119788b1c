/*
 * Gives tests a camera manager that records each focus request without running its callback, and a
 * helper that puts a tile view over production data holding a single tile. A test lets the view
 * ask for focus, then reads the stored request and calls its `done` to play the camera's arrival.
 */
#pragma once
// A building's tile view without a scene: its tile given by hand, and a camera that arrives when
// the test says so.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "frame/camera/ICameraManager.h"
#include "game/economy/ProductionData.h"
#include "game/economy/TileView.h"

using namespace vorsk;

// Focus alone leaves a trace. The callbacks given to the two restore calls are dropped, so code
// that waits for one of them never goes on.
class PendingCameraManager : public ICameraManager {
  public:
    struct FocusCall {
        engine::Vector3 position;
        float fieldOfView;
        bool lockInput;
        Callback done;
    };
    std::vector<FocusCall> focuses;

    engine::Camera* Camera() const override { return nullptr; }
    bool IsCameraLocked() const override { return false; }
    void Focus(const engine::Vector3& position, float fieldOfView, bool lockInput, Callback done) override {
        focuses.push_back({position, fieldOfView, lockInput, std::move(done)});
    }
    void UnfocusAndRestore(Callback) override {}
    void SetCameraLockState(bool) override {}
    void TrackPosition(engine::Transform*, float) override {}
    void StopTrackPosition() override {}
    void StopTrackPositionAndRestore(Callback) override {}
};

// A plain BaseTileView (no states) on `building`, serving `tile`.
inline BaseTileView* AddTileView(engine::GameObject& building, const std::shared_ptr<TileModel>& tile,
                                 std::shared_ptr<ProductionData>& production,
                                 const std::shared_ptr<PendingCameraManager>& camera = nullptr) {
    // The caller's pointer is replaced, not added to, which lets the test reach the same data as
    // the view.
    production = std::make_shared<ProductionData>();
    production->AddTile(tile);
    auto* view = building.AddComponent<BaseTileView>();
    view->tileType = tile->TileType();
    view->ProductionData = production;
    if (camera) view->CameraManager = camera;
    return view;
}

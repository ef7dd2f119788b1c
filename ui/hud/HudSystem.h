#pragma once
// Keeps screen elements over world points: hands out elements from templates and a per-class
// pool, and after the world has moved each frame re-projects them onto the HUD surface, hides
// the ones fully off screen, pins "always visible" ones to an inner frame, and scales them with
// the camera's zoom.
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/core/Snapshot.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "frame/camera/ICameraManager.h"
#include "game/contracts/HudService.h"
#include "game/contracts/HudSignals.h"
#include "ioc/Inject.h"
#include "ioc/View.h"
#include "ui/hud/BaseHudElement.h"
#include "ui/hud/HudElementsCache.h"

namespace vorsk {

class HudSystem : public ioc::View, public IHudSystem {
  public:
    // Injected.
    ioc::Inject<vorsk::HudService> HudService{"HudService"};
    ioc::Inject<ICameraManager> CameraManager{"CameraManager"};
    ioc::Inject<vorsk::SetupHudElementSignal> SetupHudElementSignal{"SetupHudElementSignal"};
    ioc::Inject<vorsk::SetupHudDinamicElementSignal> SetupHudDinamicElementSignal{
        "SetupHudDinamicElementSignal"};
    ioc::Inject<vorsk::RemoveHudElementSignal> RemoveHudElementSignal{"RemoveHudElementSignal"};

    // Serialised.
    engine::Ref<engine::Camera> camera;        // projects world points; the main camera when unset
    engine::Ref<engine::Transform> container;  // parent of new elements; this object when unset
    float defoultSizeZoom = 30;

    // Inner frame inset of always-visible elements, and their size when pinned to it.
    static constexpr float kFrameInset = 100;
    static constexpr float kPinnedScale = 0.7f;

    int32_t SetupHud(const HudSetupRequest& request) override;
    int32_t SetupDynamicHud(const HudDinamicSetupRequest& request) override;
    void RemoveHud(const std::string& id) override;
    void RemoveHud(BaseHudElement* hud);
    void HideHud(const std::string& id) override;
    void ShowHud(const std::string& id) override;

    void LateUpdate() override;

    // Surface position (from the surface's centre, in its units) of a world point.
    engine::Vector2 SurfacePosition(engine::Vector3 world) const;
    // The point pulled towards the centre onto the inner frame when it lies beyond it.
    engine::Vector2 Clamp(engine::Vector2 p) const;
    engine::Vector2 SurfaceSize() const;

    HudElementsCache* ElementsCache() const { return _hudElementsCache.get(); }
    // The live element with that id, null when none.
    BaseHudElement* Find(const std::string& id) const;
    size_t LiveCount() const { return _hudsData.size(); }
    // [{id, type, screen: [x, y], active, area}] by id; area is null for an element of no area.
    nlohmann::json SnapshotValue() const;

  protected:
    void OnViewStart() override;
    void OnViewDestroy() override;
    virtual void ValidAreaCheck(BaseHudElement* element);

  private:
    // The camera's world-to-clip matrix and the surface size, taken once per update.
    struct Projection {
        bool valid = false;
        engine::Matrix4 worldToClip{1.0f};
        engine::Vector2 size{0, 0};
    };
    Projection TakeProjection() const;
    static engine::Vector2 Project(const Projection& projection, engine::Vector3 world);
    BaseHudElement* Take(std::type_index type);
    void Place(BaseHudElement* element, engine::Vector2 surface);
    void Begin(BaseHudElement* element, const std::shared_ptr<HudBaseOptions>& options);
    float ZoomFactor(const BaseHudElement& element) const;

    std::unique_ptr<HudElementsCache> _hudElementsCache;
    engine::Ref<engine::Canvas> _hudCanvas;
    engine::RectTransform* _hudRect = nullptr;
    std::unordered_map<std::string, engine::Ref<BaseHudElement>> _hudsData;
    engine::SnapshotKey _snapshot;
};

}  // namespace vorsk

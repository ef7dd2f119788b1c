#pragma once
// Dragging squads: a handler on every character turns its pointer events into signals and lifts
// it; a translator on every squad moves the squad with the finger, drifts the camera near the
// screen edges and re-publishes the drag as squad signals; one controller per scene moves the
// marker and the detector and switches the areas on and off.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "frame/camera/CameraViewBounds.h"
#include "frame/camera/ICameraManager.h"
#include "game/contracts/DragContracts.h"
#include "game/contracts/HudService.h"
#include "game/interaction/DragAndDropSubscribeSignal.h"
#include "game/world/ActionArea.h"
#include "ioc/Inject.h"
#include "ioc/Signal.h"
#include "ioc/View.h"
#include "tween/Tween.h"

namespace vorsk {

class CharacterContext;
class SquadManager;
class DragAndDropHandler;

class DragHandlerSignal : public ioc::Signal<DragAndDropHandler*, engine::PointerEventData> {};

class DragAndDropHandler : public engine::Component,
                           public engine::IPointerDownHandler,
                           public engine::IPointerUpHandler,
                           public engine::IDragHandler {
  public:
    static constexpr float kLiftTime = 0.5f;

    DragHandlerSignal OnDownSignal;
    DragHandlerSignal OnUpSignal;
    DragHandlerSignal OnDragSignal;
    bool IsActiveLogic = true;
    bool IsDrag = false;

    // Scene data.
    engine::Ref<engine::Transform> dragTransform;
    float height = 1;

    void Awake() override;
    void Start() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void SetTweenActive(bool state);

  private:
    tween::Tween _tweenDrag;
    engine::Vector3 _cachedLocalPosition{0, 0, 0};
};

struct HandlerOptions {
    engine::Ref<CharacterContext> context;
    engine::Vector3 offset{0, 0, 0};
};

class DragAndDropItemTranslator : public DragAndDropSignals {
  public:
    static constexpr const char* CASTOM_ANIM_PARAM = "Castom";
    static constexpr float kDragRayLength = 1000;

    ioc::Inject<ICameraManager> CameraManager{"CameraManager"};
    ioc::Inject<vorsk::DragAndDropSubscribeSignal> DragAndDropSubscribeSignal{"DragAndDropSubscribeSignal"};

    // Scene data.
    engine::Ref<SquadManager> context;
    std::vector<HandlerOptions> characters;
    int dragLayerMask = ~0;
    float sensitivity = 3;
    float boardDistance = 0.8f;
    std::string animrigParamName = "Drag";

    // A drag lasts from a character's pointer down until that pointer is released or vanishes
    // (no longer reported or pressing another object), the app loses focus or pauses, or another
    // drag of this squad starts.
    bool IsDrag() const { return static_cast<bool>(_dragHandler); }
    int DragPointerId() const { return _pointerId; }
    // Where the pointer of the live or last drag is (or was let go), in screen pixels.
    engine::Vector2 PointerPosition() const { return _pointerPosition; }
    // Ends the live drag as a release there would; the squad is left in an area either way.
    void EndDrag();
    void Update() override;
    void OnDown(DragAndDropHandler* sender, engine::PointerEventData e);
    void OnDrag(DragAndDropHandler* sender, engine::PointerEventData e);
    void OnUp(DragAndDropHandler* sender, engine::PointerEventData e);
    void DragCharacter(engine::Vector2 position);
    engine::Vector3 GetDampingCamera(engine::Vector2 position) const;

    engine::Vector3 dampingCamera() const { return _dampingCamera; }
    bool isShiftCamera() const { return _isShiftCamera; }

  protected:
    void OnViewStart() override;
    void OnViewDestroy() override;

  private:
    IDragContext* Squad() const;
    bool PointerStillPresses() const;
    engine::Vector3 ClampToViewBounds(engine::Vector3 target);
    void OnApplicationFocus(bool focused);
    void OnApplicationPause(bool paused);

    engine::Ref<DragAndDropHandler> _dragHandler;
    engine::Ref<engine::EventSystem> _eventSystem;  // none when the events were not delivered by one
    engine::Ref<CameraViewBounds> _viewBounds;
    int _pointerId = 0;
    bool _eventSystemDelivered = false;
    int _focusId = 0, _pauseId = 0;
    engine::Vector3 _dampingCamera{0, 0, 0};
    bool _isShiftCamera = false;
    engine::Vector2 _pointerPosition{0, 0};
};

class Marker : public engine::Component {
  public:
    void Show(engine::Vector3 position);
    void Hide();
};

class DragAndDropController : public ioc::View {
  public:
    ioc::Inject<vorsk::DragAndDropSubscribeSignal> DragAndDropSubscribeSignal{"DragAndDropSubscribeSignal"};
    ioc::Inject<vorsk::AreasActivatorSignal> AreasActivatorSignal{"AreasActivatorSignal"};
    ioc::Inject<vorsk::HudService> HudService{"HudService"};

    // How long the cross over a refused drop stays.
    static constexpr float kRefusedShowTime = 1.2f;
    // What a release ray may hit to find a building: not the dragged characters, the triggers or
    // the user interface.
    static constexpr int kSilhouetteMask = ~((1 << engine::layers::IgnoreRaycast) |
                                             (1 << engine::layers::UI) | (1 << engine::layers::Characters));

    // Scene data.
    engine::Ref<Marker> marker;
    engine::Ref<DetectorArea> detectorArea;

    void Add(DragAndDropItemTranslator* translator);
    void OnDown(IDragContext* squad, engine::Vector3 point);
    void OnDrag(IDragContext* squad, engine::Vector3 point);
    void OnUp(IDragContext* squad, engine::Vector3 point);

    // The area that takes `squad` when it is let go at `screen` over a building's body: the first
    // solid thing the ray meets, searched for an area now open to the squad. Null when none.
    ActionArea* SilhouetteArea(IDragContext* squad, engine::Vector2 screen) const;
    // The id of the cross now shown over a refused drop, 0 when none.
    int32_t RefusedHudId() const { return _refusedHud; }

  protected:
    void OnViewStart() override;
    void OnViewDestroy() override;

  private:
    void Refuse(IDragContext* squad, engine::Vector2 screen);
    void RemoveRefusedHud();
    engine::Routine HideRefusedLater(int refusal);

    IDragContext* _dragged = nullptr;  // the squad the detector follows
    engine::Vector3 _lastPoint{0, 0, 0};
    bool _hasPoint = false;
    int32_t _refusedHud = 0;
    int _refusals = 0;
};

}  // namespace vorsk

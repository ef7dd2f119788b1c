#pragma once
// The UI event system: per pointer it ray-casts every enabled ray caster (graphic ones on
// canvases, physics ones on cameras) and delivers down, up, click, drag, enter and exit to the
// first object up the hit's parents that handles them. Up and drag go to the object that got the
// down, even after the pointer has left it.
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {

class BaseRaycaster;
class Camera;

struct RaycastResult {
    Ref<GameObject> gameObject;
    BaseRaycaster* module = nullptr;
    float distance = 0;
    int sortingOrder = 0;
    int depth = 0;
    bool screenSpace = false;  // hit on an overlay surface, drawn over the world
    Vector3 worldPosition{0, 0, 0};
    Vector3 worldNormal{0, 0, 0};
    Vector2 screenPosition{0, 0};
    bool isValid() const { return static_cast<bool>(gameObject); }
};

struct PointerEventData {
    int pointerId = 0;
    int button = 0;  // 0 left/touch
    Vector2 position{0, 0};
    Vector2 delta{0, 0};
    Vector2 pressPosition{0, 0};
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    float clickTime = 0;
    Camera* pressEventCamera() const;
    Camera* enterEventCamera() const;
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};

// Finds handlers and runs them with the engine's exception guard.
namespace ExecuteEvents {
// The first object from `go` up its parents with an active, enabled component implementing H.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
        for (auto& c : t->gameObject().components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return &t->gameObject();
    }
    return nullptr;
}
// Calls `fn` on every active, enabled handler of `go`; true when one ran.
template <class H, class F>
bool Execute(GameObject* go, F&& fn) {
    if (!go) return false;
    bool any = false;
    std::vector<Ref<Component>> list;
    for (auto& c : go->components())
        if (dynamic_cast<H*>(c.get())) list.emplace_back(c.get());
    for (auto& r : list) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        any = true;
        try {
            fn(*dynamic_cast<H*>(c));
        } catch (const std::exception& ex) {
            Log::Error("Exception in " + c->gameObject().name() + "/" + c->typeName() +
                       " event: " + ex.what());
        }
    }
    return any;
}
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& fn) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, fn);
    return target;
}
}  // namespace ExecuteEvents

class BaseRaycaster : public Component {
  public:
    virtual void Raycast(const PointerEventData& data, std::vector<RaycastResult>& out) = 0;
    virtual Camera* eventCamera() const = 0;
    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<BaseRaycaster*>& all();
};

// Hits the graphics of the canvas on its object whose rectangles contain the pointer.
class GraphicRaycaster : public BaseRaycaster {
  public:
    bool ignoreReversedGraphics = true;
    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& out) override;
    Camera* eventCamera() const override;
};

// Hits colliders through the camera on its object, on the layers of `eventMask`.
class PhysicsRaycaster : public BaseRaycaster {
  public:
    int eventMask = -1;
    int maxRayIntersections = 0;  // 0: all
    // A press whose ray reaches no pointer-down handler still reaches the nearest solid collider
    // with one whose screen rectangle lies within this many pixels (0: off), so small or far-off
    // targets can be grabbed with a finger.
    float touchRadius = 0;
    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& out) override;
    Camera* eventCamera() const override;

  private:
    void NearestWithinRadius(const PointerEventData& data, const Camera& cam, int mask,
                             std::vector<RaycastResult>& out);
};

class EventSystem : public Component {
  public:
    int pixelDragThreshold = 10;
    bool sendNavigationEvents = true;

    static EventSystem* current();
    // Every hit of every ray caster at the pointer, the topmost first.
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& out) const;
    // Whether the pointer (a touch id, or -1 for the mouse / any) is over something a ray caster hits.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // Ray-casts at a screen point now.
    bool IsPointOverGameObject(Vector2 screen) const;
    GameObject* currentSelectedGameObject() const { return _selected.get(); }
    void SetSelectedGameObject(GameObject* go) { _selected = go; }

    void OnEnable() override;
    void OnDisable() override;

    // Reads this frame's touches and delivers events; run by the UI module before Update.
    void Process();
    const PointerEventData* pointer(int id) const;

  private:
    void ProcessPress(PointerEventData& d);
    void ProcessMove(PointerEventData& d);
    void ProcessRelease(PointerEventData& d);
    void HandleEnterExit(PointerEventData& d, GameObject* newEnter);
    std::map<int, PointerEventData> _pointers;
    Ref<GameObject> _selected;
};

// Hooks the UI step (canvas layout, then the current event system) into FramePhase::EventSystem.
// Done when the first canvas or event system is enabled; calling it again does nothing.
void InstallUI(class Engine& engine);

}  // namespace engine

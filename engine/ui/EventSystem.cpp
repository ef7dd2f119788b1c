/*
 * Turns each frame's touches into pointer events. UIStep refreshes the root canvases and then runs
 * the current event system, so rays are tested against rectangles that are already laid out.
 * Process keeps one PointerEventData per finger and passes it to the press, move or release step
 * according to the touch phase. Those steps ray-cast afresh, update enter and exit, and call
 * handlers through ExecuteEvents. The press stores which objects later get up, click and drag, so
 * it has to come first for a finger. Ray casters and event systems are found through shared lists
 * that they join on enable and leave on disable.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/EngineService.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Function-local, so the list exists by the time the first ray caster registers, whatever the
// order of static initialisation.
std::vector<BaseRaycaster*>& Raycasters() {
    static std::vector<BaseRaycaster*> list;
    return list;
}
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> list;
    return list;
}

struct UIStep {
    explicit UIStep(Engine&) {}
    void Tick() {
        // A copy, since a layout pass may add canvases; kept so the frame does not allocate.
        canvases_.assign(Canvas::all().begin(), Canvas::all().end());
        for (Canvas* c : canvases_)
            if (c->isRootCanvas()) c->RefreshLayout();
        // Must follow the layout loop, or the rays would test the rectangles of the previous pass.
        if (EventSystem* es = EventSystem::current()) es->Process();
    }
    std::vector<Canvas*> canvases_;
};
}  // namespace

void InstallUI(Engine& engine) {
    EngineService<UIStep, FramePhase::EventSystem>::For(engine);
}

// Uses the ray caster recorded at the press, so a drag keeps its camera after the pointer has
// moved over another canvas. Null when the press hit nothing, and also for an overlay canvas.
Camera* PointerEventData::pressEventCamera() const {
    return pointerPressRaycast.module ? pointerPressRaycast.module->eventCamera() : nullptr;
}
Camera* PointerEventData::enterEventCamera() const {
    return pointerCurrentRaycast.module ? pointerCurrentRaycast.module->eventCamera() : nullptr;
}

// ---- ray casters -----------------------------------------------------------------------------

const std::vector<BaseRaycaster*>& BaseRaycaster::all() {
    return Raycasters();
}

void BaseRaycaster::OnEnable() {
    Raycasters().push_back(this);
}
void BaseRaycaster::OnDisable() {
    auto& v = Raycasters();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// Null for an overlay canvas, whose world coordinates are already screen pixels. Otherwise the
// canvas's own camera comes first, then the main camera.
Camera* GraphicRaycaster::eventCamera() const {
    auto* c = GetComponent<Canvas>();
    if (!c || c->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    return c->worldCamera ? c->worldCamera.get() : Camera::main();
}

namespace {
// Walks depth first, parents before children and earlier siblings before later ones. The position
// in the list therefore grows with drawing order and serves as the hit's depth. Checking
// activeSelf is enough here because Raycast has already checked that the root is active in the
// hierarchy, and an inactive object cuts off its whole subtree.
void CollectGraphics(Transform* t, std::vector<Graphic*>& out) {
    GameObject& go = t->gameObject();
    if (!go.activeSelf()) return;
    for (auto& c : go.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) out.push_back(g);
    for (Transform* ch : t->children()) CollectGraphics(ch, out);
}
}  // namespace

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& out) {
    auto* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->enabled() || !gameObject().activeInHierarchy()) return;
    Camera* cam = eventCamera();
    std::vector<Graphic*> graphics;
    CollectGraphics(&transform(), graphics);
    int order = canvas->effectiveSortingOrder();
    for (size_t i = 0; i < graphics.size(); ++i) {
        Graphic* g = graphics[i];
        if (!g->raycastTarget) continue;
        RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        // A canvas group can let the pointer through to whatever lies behind, even where the
        // graphic itself is a target.
        if (!GroupStateOf(g->gameObject()).blocksRaycasts) continue;
        Vector3 corners[4];
        rt->GetWorldCorners(corners);
        Vector2 p = data.position;
        bool inside = false;
        if (!cam) {
            Rect r = rt->worldRect();
            inside = r.Contains(p);
        } else {
            // Project the rectangle's corners to the screen and test the quad's bounds.
            float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
            for (auto& c : corners) {
                Vector3 s = cam->WorldToScreenPoint(c);
                minX = std::min(minX, s.x);
                maxX = std::max(maxX, s.x);
                minY = std::min(minY, s.y);
                maxY = std::max(maxY, s.y);
            }
            inside = p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY;
        }
        if (!inside) continue;
        // A nested canvas with its own order sorts by it.
        Canvas* gc = g->canvas();
        RaycastResult r;
        r.gameObject = &g->gameObject();
        r.module = this;
        r.sortingOrder = gc ? gc->effectiveSortingOrder() : order;
        // The index counts skipped graphics too; the gaps do no harm, since only the order of
        // depths matters.
        r.depth = static_cast<int>(i);
        r.screenSpace = canvas->renderMode == RenderMode::ScreenSpaceOverlay;
        r.screenPosition = p;
        // Corners 0 and 2 are opposite, so their mean is the centre: (0, 0) and (100, 40) give
        // (50, 20).
        r.worldPosition = (corners[0] + corners[2]) * 0.5f;
        out.push_back(r);
    }
}

Camera* PhysicsRaycaster::eventCamera() const {
    return GetComponent<Camera>();
}

// Adds a result for each collider along the ray, up to the limit, and falls back to
// NearestWithinRadius when none of those leads to a pointer-down handler. Nothing is hit when the
// pointer lies outside the camera's pixel rectangle.
void PhysicsRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& out) {
    Camera* cam = eventCamera();
    if (!cam || !cam->enabled()) return;
    Rect pr = cam->pixelRect();
    if (!pr.Contains(data.position)) return;
    Ray ray = cam->ScreenPointToRay({data.position.x, data.position.y, 0});
    float dist = cam->farClipPlane - cam->nearClipPlane;
    // A layer must be both drawn by the camera and wanted by this ray caster. The default
    // eventMask of -1 has all bits set and leaves the culling mask as it is.
    int mask = cam->cullingMask & eventMask;
    auto hits = Physics::RaycastAll(ray, dist, mask);
    int n = 0;
    bool handled = false;
    for (auto& h : hits) {
        // With a limit of 2, n is 0 and 1 for the first two hits, and the third ends the loop. A
        // limit of 0 skips the test and the count.
        if (maxRayIntersections > 0 && n++ >= maxRayIntersections) break;
        RaycastResult r;
        r.gameObject = &h.collider->gameObject();
        r.module = this;
        r.distance = h.distance;
        r.sortingOrder = 0;
        r.depth = 0;
        r.worldPosition = h.point;
        r.worldNormal = h.normal;
        r.screenPosition = data.position;
        out.push_back(r);
        // The handler may sit on a parent of the collider's object, as it does when the event is
        // delivered.
        if (ExecuteEvents::GetEventHandler<IPointerDownHandler>(&h.collider->gameObject())) handled = true;
    }
    if (!handled && touchRadius > 0) NearestWithinRadius(data, *cam, mask, out);
}

// Projects the eight corners of each candidate's bounds to the screen and measures the gap from
// the pointer to the rectangle around them. The smallest gap wins, and equal gaps go to the
// collider nearer the camera. At most one result is added.
void PhysicsRaycaster::NearestWithinRadius(const PointerEventData& data, const Camera& cam, int mask,
                                           std::vector<RaycastResult>& out) {
    Collider* best = nullptr;
    // Starting at the radius makes it the limit as well: a gap equal to touchRadius still counts,
    // a larger one does not.
    float bestGap = touchRadius, bestDepth = 0;
    for (Collider* c : Physics::ActiveColliders()) {
        if (c->isTrigger() || !(mask & (1 << c->gameObject().layer()))) continue;
        if (!ExecuteEvents::GetEventHandler<IPointerDownHandler>(&c->gameObject())) continue;
        const Bounds b = c->bounds();
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f, depth = 1e30f;
        for (int i = 0; i < 8; ++i) {
            // The three low bits of i choose max or min for x, y and z, so 0 to 7 cover every
            // corner. For i = 5 that is max x, min y, max z.
            Vector3 corner{i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y,
                           i & 4 ? b.max().z : b.min().z};
            Vector3 s = cam.WorldToScreenPoint(corner);
            minX = std::min(minX, s.x);
            maxX = std::max(maxX, s.x);
            minY = std::min(minY, s.y);
            maxY = std::max(maxY, s.y);
            depth = std::min(depth, s.z);
        }
        // depth is that of the nearest corner, so a box that only partly reaches behind the camera
        // is skipped too.
        if (depth <= 0) continue;  // behind the camera
        // Zero while the pointer is within the span, otherwise the distance to the nearer edge. A
        // pointer at (100, 100) and a rectangle starting at (106, 108) give dx 6, dy 8 and a gap
        // of 10.
        const float dx = std::max({minX - data.position.x, 0.0f, data.position.x - maxX});
        const float dy = std::max({minY - data.position.y, 0.0f, data.position.y - maxY});
        const float gap = std::sqrt(dx * dx + dy * dy);
        if (gap > bestGap || (best && gap == bestGap && depth >= bestDepth)) continue;
        best = c;
        bestGap = gap;
        bestDepth = depth;
    }
    if (!best) return;
    RaycastResult r;
    r.gameObject = &best->gameObject();
    r.module = this;
    r.distance = 0;  // before whatever the ray hit that takes no press
    r.worldPosition = best->bounds().center;
    r.screenPosition = data.position;
    out.push_back(r);
}

// ---- event system ----------------------------------------------------------------------------

EventSystem* EventSystem::current() {
    auto& v = Systems();
    return v.empty() ? nullptr : v.front();
}

void EventSystem::OnEnable() {
    Systems().push_back(this);
    InstallUI(Engine::Get());
}

void EventSystem::OnDisable() {
    auto& v = Systems();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    _pointers.clear();
}

// Replaces the contents of `out`. Callers take the front as the object under the pointer, so the
// sort below decides who gets the events.
void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& out) const {
    out.clear();
    // Iterates over a copy, so a change to the shared list during a cast does not invalidate the
    // loop.
    for (BaseRaycaster* r : std::vector<BaseRaycaster*>(BaseRaycaster::all()))
        if (r->isActiveAndEnabled()) r->Raycast(data, out);
    // Overlay surfaces are drawn over the world; among them the higher order, then the later
    // drawn graphic, wins; world hits sort by distance.
    std::stable_sort(out.begin(), out.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.screenSpace != b.screenSpace) return a.screenSpace;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        // Depth is an index within one ray caster's own list, so it is compared only between hits
        // of the same module.
        if (a.module == b.module && a.depth != b.depth) return a.depth > b.depth;
        return a.distance < b.distance;
    });
}

bool EventSystem::IsPointOverGameObject(Vector2 screen) const {
    PointerEventData d;
    d.position = screen;
    std::vector<RaycastResult> hits;
    RaycastAll(d, hits);
    return !hits.empty();
}

// Prefers the position stored for the finger, then looks among the current touches for one that
// has not been processed yet. An unknown id gives false. A negative id means the first touch, or
// the mouse when there are no touches.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (pointerId >= 0) {
        auto it = _pointers.find(pointerId);
        if (it != _pointers.end()) return IsPointOverGameObject(it->second.position);
        for (auto& t : Input::touches())
            if (t.fingerId == pointerId) return IsPointOverGameObject(t.position);
        return false;
    }
    if (Input::touchCount() > 0) return IsPointOverGameObject(Input::GetTouch(0).position);
    Vector3 m = Input::mousePosition();
    return IsPointOverGameObject({m.x, m.y});
}

// The address points into the map and holds until the finger's release erases the entry or the
// system is disabled.
const PointerEventData* EventSystem::pointer(int id) const {
    auto it = _pointers.find(id);
    return it == _pointers.end() ? nullptr : &it->second;
}

// Compares the objects hit, not their handlers, so moving between two children of one handler
// sends it an exit and then an enter. The exit runs while pointerEnter still names the old object.
// Passing null only exits.
void EventSystem::HandleEnterExit(PointerEventData& d, GameObject* newEnter) {
    GameObject* old = d.pointerEnter.get();
    if (old == newEnter) return;
    if (old)
        ExecuteEvents::ExecuteHierarchy<IPointerExitHandler>(
            old, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    d.pointerEnter = newEnter;
    if (newEnter)
        ExecuteEvents::ExecuteHierarchy<IPointerEnterHandler>(
            newEnter, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
}

void EventSystem::ProcessPress(PointerEventData& d) {
    std::vector<RaycastResult> hits;
    RaycastAll(d, hits);
    d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* hit = d.pointerCurrentRaycast.gameObject.get();
    HandleEnterExit(d, hit);
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    d.eligibleForClick = true;
    d.dragging = false;
    // A finger's new entry starts at (0, 0), so the delta worked out in Process would be the whole
    // touch position. It is cleared before the down handlers see it.
    d.delta = {0, 0};
    d.rawPointerPress = hit;
    GameObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // An object that handles only clicks still has to be remembered as pressed, or the release
    // could not match it.
    if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    d.pointerPress = press;
    // Looked up separately from the press, so a button can take the press while a parent of it
    // takes the drag.
    d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    d.clickTime = static_cast<float>(Time::unscaledTime());
}

void EventSystem::ProcessMove(PointerEventData& d) {
    std::vector<RaycastResult> hits;
    RaycastAll(d, hits);
    d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    HandleEnterExit(d, d.pointerCurrentRaycast.gameObject.get());
    GameObject* drag = d.pointerDrag.get();
    if (!drag) return;
    if (!d.dragging) {
        float travelled = glm::length(d.position - d.pressPosition);
        // With a threshold of 10, a press at (100, 100) starts dragging at (106, 108), which is
        // exactly 10 away, but not at (106, 107), about 9.2 away. A drag also starts only in a
        // frame where the pointer moved.
        if (travelled < static_cast<float>(pixelDragThreshold) || d.delta == Vector2(0, 0)) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
    }
    // Also runs in the frame the drag began. pointerDrag is read again because the begin handler
    // may have changed it.
    if (d.delta != Vector2(0, 0) && d.pointerDrag)
        ExecuteEvents::Execute<IDragHandler>(d.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

// Delivers up, click, drop and end of drag in that order, then exit. The press and drag fields are
// cleared only after the handlers have run, so a drop handler can still read pointerDrag.
void EventSystem::ProcessRelease(PointerEventData& d) {
    std::vector<RaycastResult> hits;
    RaycastAll(d, hits);
    d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* over = d.pointerCurrentRaycast.gameObject.get();
    if (GameObject* press = d.pointerPress.get())
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickTarget = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // Compares handlers, so pressing a button's label and releasing over its icon still clicks.
    // pointerPress is read again since the up handler has run in between.
    if (d.pointerPress && d.pointerPress.get() == clickTarget && d.eligibleForClick) {
        d.clickCount += 1;
        ExecuteEvents::Execute<IPointerClickHandler>(clickTarget,
                                                     [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    if (d.dragging && over)
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, [&](IDropHandler& h) { h.OnDrop(d); });
    if (d.dragging && d.pointerDrag)
        ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag.get(),
                                                [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.dragging = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    HandleEnterExit(d, nullptr);
}

void EventSystem::Process() {
    // Touches (on a desktop the left mouse button arrives as touch 0).
    for (const Touch& t : Input::touches()) {
        PointerEventData& d = _pointers[t.fingerId];
        d.pointerId = t.fingerId;
        d.button = 0;
        // Must come before the position is overwritten, as it needs last frame's value.
        d.delta = t.position - d.position;
        d.position = t.position;
        // Handlers run arbitrary code that may destroy this component, so the reference is tested
        // before any member is touched again.
        Ref<EventSystem> self(this);
        switch (t.phase) {
            case TouchPhase::Began:
                ProcessPress(d);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                ProcessMove(d);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                ProcessRelease(d);
                if (self) _pointers.erase(t.fingerId);
                break;
        }
        // Once the system is disabled, OnDisable has emptied the pointers, and going on would
        // create entries for the remaining touches.
        if (!self || !isActiveAndEnabled()) return;
    }
}

}  // namespace engine

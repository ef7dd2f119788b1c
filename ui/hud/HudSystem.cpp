/*
 * Keeps HUD elements over world points or followed objects by projecting them through the camera
 * onto the canvas. SetupHud and SetupDynamicHud take an element from the cache, place it, enter it
 * in the live map and start it. LateUpdate then places, shows or hides, and scales each live
 * element, and RemoveHud moves it from the map to the pool. Surface positions are measured from
 * the surface's centre, while the on-screen test works in pixels from the bottom-left. OnViewStart
 * has to run before any set-up, because it creates the cache.
 */
#include "ui/hud/HudSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/assets/Registry.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "rendering/screen/SafeArea.h"
#include "ui/hud/ProgressHud.h"

namespace vorsk {

using engine::Vector2;
using engine::Vector3;

void HudSystem::OnViewStart() {
    if (HudService)
        HudService->SetHudSystem(this, this);
    else
        engine::Log::Error("HudSystem: no HudService was injected");
    _hudCanvas = gameObject().GetComponent<engine::Canvas>();
    if (!_hudCanvas) _hudCanvas = GetComponentInParent<engine::Canvas>();
    _hudRect = _hudCanvas ? &_hudCanvas->rectTransform() : dynamic_cast<engine::RectTransform*>(&transform());
    if (!_hudCanvas) engine::Log::Error("HudSystem '" + name() + "': no HUD surface (Canvas) on its object");
    // A camera set in scene data wins, then the CameraManager's, then the main camera.
    if (!camera)
        camera = CameraManager && CameraManager->Camera() ? CameraManager->Camera() : engine::Camera::main();
    if (!container) container = &transform();
    _hudElementsCache = std::make_unique<HudElementsCache>();
    // RemoveHud has two overloads, so the cast picks the one taking an id; OnViewDestroy must name
    // the same one to remove this listener.
    if (RemoveHudElementSignal)
        RemoveHudElementSignal->AddListener(
            this, static_cast<void (HudSystem::*)(const std::string&)>(&HudSystem::RemoveHud));
    _snapshot = engine::SnapshotKey("hud", [this] { return SnapshotValue(); });
}

void HudSystem::OnViewDestroy() {
    if (RemoveHudElementSignal)
        RemoveHudElementSignal->RemoveListener(
            this, static_cast<void (HudSystem::*)(const std::string&)>(&HudSystem::RemoveHud));
    if (HudService && HudService->HudSystem() == this) HudService->SetHudSystem(nullptr, nullptr);
    // The snapshot callback captures `this`, so it has to go before the object does.
    _snapshot.Reset();
}

Vector2 HudSystem::SurfaceSize() const {
    if (!_hudRect)
        return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    engine::Rect r = _hudRect->rect();
    return {r.width, r.height};
}

HudSystem::Projection HudSystem::TakeProjection() const {
    Projection p;
    engine::Camera* cam = camera.get();
    p.size = SurfaceSize();
    if (!cam) return p;
    p.valid = true;
    p.worldToClip = cam->projectionMatrix() * cam->worldToCameraMatrix();
    return p;
}

// The camera's viewport point (0..1 from the bottom-left of its view), moved to the surface.
Vector2 HudSystem::Project(const Projection& projection, Vector3 world) {
    // With no camera the answer is the surface's centre.
    if (!projection.valid) return {0, 0};
    engine::Vector4 clip = projection.worldToClip * engine::Vector4(world, 1.0f);
    float w = clip.w;
    // Keeps the division finite when w is almost zero, and preserves its sign.
    if (std::fabs(w) < 1e-12f) w = w < 0 ? -1e-12f : 1e-12f;
    Vector2 v{clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f};
    const Vector2& size = projection.size;
    // Moves the origin to the centre. On a surface 1000 wide, a clip x/w of 0.5 is viewport 0.75,
    // and 750 - 500 gives 250.
    return {v.x * size.x - size.x * 0.5f, v.y * size.y - size.y * 0.5f};
}

Vector2 HudSystem::SurfacePosition(Vector3 world) const {
    return Project(TakeProjection(), world);
}

std::pair<Vector2, Vector2> HudSystem::SafeFrame() const {
    const Vector2 screen(static_cast<float>(engine::Screen::width()),
                         static_cast<float>(engine::Screen::height()));
    const Vector2 size = SurfaceSize();
    // As the panels apply it: the reported area, corrected on devices known to report it wrongly.
    engine::Rect safe = rendering::SafeArea::Current();
    // A reported area reaching past the screen is cut to it; one without size is the screen.
    Vector2 lo = glm::clamp(Vector2(safe.x, safe.y), Vector2(0), screen);
    Vector2 hi = glm::clamp(Vector2(safe.x + safe.width, safe.y + safe.height), Vector2(0), screen);
    if (hi.x <= lo.x || hi.y <= lo.y) {
        lo = Vector2(0);
        hi = screen;
    }
    // Pixels from the bottom-left to surface units from the centre (a scaled surface differs).
    const Vector2 k = size / screen;
    // With a screen 2000 wide and a surface 1000 wide, k is 0.5, so a safe area starting at pixel
    // 100 has its left edge at (100 - 1000) * 0.5 = -450.
    return {(lo - screen * 0.5f) * k, (hi - screen * 0.5f) * k};
}

// Pulls an outside point along its line to the frame's centre, so a pinned element still shows the
// direction of its target. With a frame of 1000 by 600 around 0 and a margin of 50, inner is (450,
// 250); the point (900, 100) has ratios 0.5 and 2.5, and the smaller one gives (450, 50).
Vector2 HudSystem::Clamp(Vector2 p, Vector2 margin) const {
    auto [lo, hi] = SafeFrame();
    const Vector2 centre = (lo + hi) * 0.5f;
    // A margin larger than half the frame leaves 0 on that axis, not a negative limit that would
    // flip the point to the other side.
    const Vector2 inner = glm::max((hi - lo) * 0.5f - margin, Vector2(0));
    const Vector2 d = p - centre;
    float ax = std::fabs(d.x), ay = std::fabs(d.y);
    if (ax - inner.x > 0 || ay - inner.y > 0) {
        const float inf = std::numeric_limits<float>::infinity();
        // An axis with no offset gets infinity, so the other axis decides. Both cannot be infinite
        // here, since inner is at least 0 and one offset exceeds it.
        float rx = ax > 0 ? inner.x / ax : inf;
        float ry = ay > 0 ? inner.y / ay : inf;
        return centre + d * std::min(ry, rx);
    }
    return p;
}

void HudSystem::Place(BaseHudElement* element, Vector2 surface) {
    // Without a rect the surface is the plain screen, so adding half its size turns centre-based
    // units back into pixels from the bottom-left.
    Vector3 world =
        _hudRect ? _hudRect->TransformPoint(Vector3(surface, 0)) : Vector3(surface + SurfaceSize() * 0.5f, 0);
    element->transform().SetPosition(world);
}

BaseHudElement* HudSystem::Take(std::type_index type) {
    if (!_hudElementsCache) {
        engine::Log::Error("HudSystem: asked for an element before it started");
        return nullptr;
    }
    return _hudElementsCache->TryGetHud(type, container.get() ? container.get() : &transform());
}

void HudSystem::Begin(BaseHudElement* element, const std::shared_ptr<HudBaseOptions>& options) {
    if (auto* withOptions = dynamic_cast<IHudOptionsElement*>(element)) withOptions->SetOptions(options);
    // The id belongs to the element and survives pooling, so an id from an earlier set-up can name
    // the same element again in a later one.
    _hudsData[std::to_string(element->Id())] = element;
}

int32_t HudSystem::SetupHud(const HudSetupRequest& request) {
    BaseHudElement* element = Take(request.Type);
    // 0 tells the caller that no element was set up.
    if (!element) return 0;
    // A pooled element may still follow its last target, and WorldPosition prefers a target to the
    // fixed point.
    element->SetTargetTransform(nullptr);
    Place(element, SurfacePosition(request.WorldPosition));
    element->SetWorldPosition(request.WorldPosition);
    element->SetArea(request.Area);
    Begin(element, request.HudOptions);
    element->StartHud();
    StartCoroutine(element->Lifetime());
    // An element from the pool is inactive; this check switches it on if it lies on the screen.
    // Otherwise it stays off until LateUpdate, which visits inactive elements too, finds it
    // inside.
    ValidAreaCheck(element);
    return element->Id();
}

int32_t HudSystem::SetupDynamicHud(const HudDinamicSetupRequest& request) {
    BaseHudElement* element = Take(request.Type);
    if (!element) return 0;
    engine::Transform* target = request.Transform.get();
    // Worked out from the request, because the element itself gets its new height further down.
    Vector3 at = target ? target->position() + engine::math::kUp * request.Height : Vector3(0);
    Place(element, SurfacePosition(at));
    element->SetTargetTransform(target);
    element->SetArea(request.Area);
    Begin(element, request.HudOptions);
    // Set before StartHud, so an element that asks for its WorldPosition there gets the new
    // height.
    element->SetHeight(request.Height);
    element->StartHud();
    StartCoroutine(element->Lifetime());
    ValidAreaCheck(element);
    return element->Id();
}

BaseHudElement* HudSystem::Find(const std::string& id) const {
    auto it = _hudsData.find(id);
    return it == _hudsData.end() ? nullptr : it->second.get();
}

void HudSystem::RemoveHud(const std::string& id) {
    auto it = _hudsData.find(id);
    // A repeated removal ends here, so the element is not pooled twice.
    if (it == _hudsData.end()) return;
    BaseHudElement* element = it->second.get();
    _hudsData.erase(it);
    if (!element) return;  // destroyed from outside: nothing to pool
    element->gameObject().SetActive(false);
    // Undoes an earlier HideHud, or the next user of the element would get it with its part
    // hidden.
    element->SetHide(true);
    // The dynamic class is the pool's key; the static type would file every element under
    // BaseHudElement.
    _hudElementsCache->AddToCache(typeid(*element), element);
}

// Searches the live elements by pointer, so one that is already pooled or belongs elsewhere is
// left alone.
void HudSystem::RemoveHud(BaseHudElement* hud) {
    if (!hud) return;
    for (const auto& [id, element] : _hudsData)
        if (element.get() == hud) {
            std::string key = id;  // RemoveHud erases the entry
            RemoveHud(key);
            return;
        }
}

void HudSystem::HideHud(const std::string& id) {
    // The argument means shown, so false hides. The element stays live and keeps being placed;
    // without a hideElement nothing changes.
    if (BaseHudElement* element = Find(id)) element->SetHide(false);
}

void HudSystem::ShowHud(const std::string& id) {
    if (BaseHudElement* element = Find(id)) element->SetHide(true);
}

// Active means that at least one corner of the rect is on the screen. With the position at x = -20
// and a rect from -30 to 30, the right corners are at 10, so the element stays on if their height
// fits too. An element without a rect is tested as a single point.
void HudSystem::ValidAreaCheck(BaseHudElement* element) {
    engine::RectTransform* rect = element->Rect();
    Vector3 p = element->transform().position();
    engine::Rect r = rect ? rect->rect() : engine::Rect{};
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const Vector2 corners[4] = {
        {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    int inside = 0;
    for (const Vector2& c : corners) {
        float x = p.x + c.x, y = p.y + c.y;
        if (x >= 0 && x < w && y >= 0 && y < h) ++inside;
    }
    bool active = inside >= 1;
    if (element->gameObject().activeSelf() != active) element->gameObject().SetActive(active);
}

Vector2 HudSystem::HalfExtent(BaseHudElement& element, Vector3 scale) {
    engine::RectTransform* rect = element.Rect();
    if (!rect) return {0, 0};
    engine::Rect r = rect->rect();
    // The rect is relative to the pivot, so the farther side counts: from -20 to 80 the extent is
    // 80, not half the width. Clamp then keeps the whole element inside even with an off-centre
    // pivot.
    const float x = std::max(std::fabs(r.x), std::fabs(r.x + r.width));
    const float y = std::max(std::fabs(r.y), std::fabs(r.y + r.height));
    return {x * std::fabs(scale.x), y * std::fabs(scale.y)};
}

float HudSystem::ZoomFactor(const BaseHudElement& element) const {
    engine::Camera* cam = CameraManager ? CameraManager->Camera() : nullptr;
    // Falling back to the reference size makes the factor 1 in both modes.
    float size = cam ? cam->orthographicSize : defoultSizeZoom;
    // With a reference of 10 and a camera size of 5, increase gives 2 and decrease gives 0.5; a
    // zero divisor gives 1.
    switch (element.scaleType) {
        case ScaleType::increase:
            return size != 0 ? defoultSizeZoom / size : 1.0f;
        case ScaleType::decrease:
            return defoultSizeZoom != 0 ? size / defoultSizeZoom : 1.0f;
        case ScaleType::none:
            break;
    }
    return 1.0f;
}

void HudSystem::LateUpdate() {
    if (_hudsData.empty()) return;
    // Taken once, so all elements of the frame are placed against the same camera and surface.
    const Projection projection = TakeProjection();
    const Vector2 half = projection.size * 0.5f;
    bool sawDestroyed = false;
    for (auto& [id, ref] : _hudsData) {
        BaseHudElement* element = ref.get();
        if (!element) {
            // Erasing here would break the running loop, so dead entries are dropped after it.
            sawDestroyed = true;
            continue;
        }
        Vector2 p = Project(projection, element->WorldPosition());
        bool always = element->AlwaysVisible();
        float factor = ZoomFactor(*element);
        // Tested against the whole surface, while Clamp uses the safe area: an element between the
        // two is moved inwards but not rescaled.
        if (always && (p.x < -half.x || p.x > half.x || p.y < -half.y || p.y > half.y))
            factor *= kPinnedScale;
        const Vector3 scale = element->DefaultSize() * factor;
        // Pinned whole inside the safe area: its centre keeps half its drawn size from the edge.
        Place(element, always ? Clamp(p, HalfExtent(*element, scale)) : p);
        ValidAreaCheck(element);
        element->transform().SetLocalScale(scale);
    }
    if (sawDestroyed) std::erase_if(_hudsData, [](const auto& e) { return !e.second; });
}

nlohmann::json HudSystem::SnapshotValue() const {
    std::vector<std::pair<int32_t, BaseHudElement*>> live;
    for (const auto& [id, ref] : _hudsData)
        if (BaseHudElement* e = ref.get()) live.emplace_back(e->id, e);
    // Sorted as numbers to give a stable order; as text, "10" would come before "9".
    std::sort(live.begin(), live.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    nlohmann::json out = nlohmann::json::array();
    for (const auto& [id, e] : live) {
        Vector3 p = e->transform().position();
        nlohmann::json entry = {
            {"id", std::to_string(id)},
            {"type", engine::TypeNameOf(typeid(*e))},
            {"screen", {p.x, p.y}},
            {"active", e->gameObject().activeSelf()},
            {"area", e->Area().empty() ? nlohmann::json(nullptr) : nlohmann::json(e->Area())}};
        // Progress elements alone carry a "value" entry, so a reader has to expect it to be
        // absent.
        if (auto* bar = dynamic_cast<ProgressHud*>(e)) entry["value"] = bar->Value();
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace vorsk

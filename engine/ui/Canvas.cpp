/*
 * Keeps the list of enabled canvases, sizes screen-space roots to the screen and works out drawing
 * order, scale and inherited group state. Canvases enter the list in OnEnable and leave it in
 * OnDisable, and SurfacesInDrawOrder starts from the roots in that list and walks down to nested
 * canvases that override sorting. RefreshLayout asks an enabled CanvasScaler for the scale first,
 * then derives the rectangle from it. What counts as a root depends on the enabled canvases above,
 * so it can change when a parent is switched on or off.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Holds plain pointers and owns nothing; OnDisable must run before a canvas is destroyed, or its
// entry would dangle.
std::vector<Canvas*>& Canvases() {
    static std::vector<Canvas*> list;
    return list;
}
}  // namespace

const std::vector<Canvas*>& Canvas::all() {
    return Canvases();
}

// Disabled canvases further up are passed over, so a canvas below one can still be a root. Its own
// enabled state is not considered.
bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    // Each enabled canvas found on the way up replaces the last, which leaves the outermost one,
    // or this canvas itself when it is a root.
    Canvas* root = this;
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) root = c;
    return root;
}

int Canvas::effectiveSortingOrder() {
    if (isRootCanvas() || overrideSorting) return sortingOrder;
    return rootCanvas()->sortingOrder;
}

bool Canvas::drawsOwnBatch() const {
    return overrideSorting || isRootCanvas();
}

namespace {
void CollectNested(Transform& t, std::vector<Canvas*>& out) {
    for (Transform* child : t.children()) {
        // An inactive object ends the descent for its whole subtree. A canvas that is disabled or
        // does not override sorting is merely not added; its children are still searched.
        if (!child->gameObject().activeInHierarchy()) continue;
        if (auto* c = child->gameObject().GetComponent<Canvas>(); c && c->enabled() && c->overrideSorting)
            out.push_back(c);
        CollectNested(*child, out);
    }
}
}  // namespace

void Canvas::SurfacesInDrawOrder(bool worldSpace, std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Canvases()) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        // Only the root's mode is tested; nested canvases follow their root into its list.
        if ((c->renderMode == RenderMode::WorldSpace) != worldSpace) continue;
        out.push_back(c);
        CollectNested(c->transform(), out);
    }
    // Insertion sort: stable, and no buffer to allocate.
    for (size_t i = 1; i < out.size(); ++i) {
        Canvas* c = out[i];
        int order = c->effectiveSortingOrder();
        size_t j = i;
        // The strict comparison keeps equal orders in place: 2, 0, 2, 1 becomes 0, 1, 2, 2 with
        // the two 2s in their original sequence.
        for (; j > 0 && out[j - 1]->effectiveSortingOrder() > order; --j) out[j] = out[j - 1];
        out[j] = c;
    }
}

RectTransform& Canvas::rectTransform() {
    return *RectTransform::Ensure(gameObject());
}

void Canvas::SetScaleFactor(float f) {
    // The scale is a divisor in RefreshLayout, so zero or less becomes 1. On a screen-space root
    // with an enabled CanvasScaler, the refresh replaces the value at once.
    _scaleFactor = f > 0 ? f : 1;
    RefreshLayout();
}

void Canvas::RefreshLayout() {
    if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
    RectTransform& rt = rectTransform();
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        _scaleFactor = scaler->ComputeScale(w, h);
    // Size times scale gives the screen again: 1600x900 at scale 2 makes an 800x450 rectangle,
    // drawn twice as large.
    Vector2 size{w / _scaleFactor, h / _scaleFactor};
    if (rt.anchorMin() != Vector2(0, 0) || rt.anchorMax() != Vector2(0, 0)) rt.SetAnchors({0, 0}, {0, 0});
    if (rt.pivot() != Vector2(0.5f, 0.5f)) rt.SetPivot({0.5f, 0.5f});
    if (rt.sizeDelta() != size) rt.SetSizeDelta(size);
    // The surface covers the screen: pixels from the bottom-left are its world coordinates.
    rt.SetLocalScale({_scaleFactor, _scaleFactor, _scaleFactor});
    rt.SetLocalRotation(math::Identity());
    if (!rt.parent()) {
        // With the pivot in the middle, half the screen size puts the bottom-left corner at 0,0.
        rt.SetLocalPosition({w * 0.5f, h * 0.5f, 0});
    } else {
        // Under a plain object (a scene root carrying a context): still centred on the screen.
        Vector3 centre{w * 0.5f, h * 0.5f, 0};
        if (rt.position() != centre) rt.SetPosition(centre);
    }
}

void Canvas::OnAttached() {
    RectTransform::Ensure(gameObject());
}

void Canvas::Awake() {
    RectTransform::Ensure(gameObject());
    // Only the default layer is replaced; a layer chosen earlier stays.
    if (gameObject().layer() == 0) gameObject().SetLayer(5);  // "UI"
}

void Canvas::OnEnable() {
    Canvases().push_back(this);
    InstallUI(Engine::Get());
    RefreshLayout();
}

void Canvas::OnDisable() {
    auto& v = Canvases();
    // Removal keeps the order of the rest, which decides ties in SurfacesInDrawOrder.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

float CanvasScaler::ComputeScale(float w, float h) const {
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize:
            return scaleFactor > 0 ? scaleFactor : 1;
        case ScaleMode::ConstantPhysicalSize: {
            float dpi = Screen::dpi();
            // Taken relative to 96 dpi: 192 gives 2, and an unknown dpi of zero gives 1.
            return dpi > 0 ? dpi / 96.0f : 1;
        }
        case ScaleMode::ScaleWithScreenSize:
            break;
    }
    // Protects the divisions and logarithms below from zero or negative sizes.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
    switch (screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            float lw = std::log2(w / referenceResolution.x);
            float lh = std::log2(h / referenceResolution.y);
            float m = math::Clamp01(matchWidthOrHeight);
            // Blending in logarithms makes opposite changes cancel: 1600x300 against 800x600 gives
            // lw = 1 and lh = -1, so a match of 0.5 yields scale 1, where a plain average of 2 and
            // 0.5 would give 1.25.
            return std::pow(2.0f, lw + (lh - lw) * m);
        }
        case ScreenMatchMode::Expand:
            // The smaller ratio keeps the canvas at least as large as the reference: 1600x600
            // against 800x600 gives scale 1. Shrink takes 2 instead, for a canvas of 800x300.
            return std::min(w / referenceResolution.x, h / referenceResolution.y);
        case ScreenMatchMode::Shrink:
            return std::max(w / referenceResolution.x, h / referenceResolution.y);
    }
    return 1;
}

GroupState GroupStateOf(const GameObject& go) {
    GroupState s;
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        auto* g = t->gameObject().GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        s.alpha *= g->alpha;
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        // Tested after the group's own values are applied, so it cuts off only the groups above
        // it.
        if (g->ignoreParentGroups) break;
    }
    return s;
}

}  // namespace engine

/*
 * Keeps UI rectangles fitted to their parents, reports size changes and fades canvas groups.
 * ShrinkToFitParent measures its children every LateUpdate and scales itself down when they would
 * overflow. ScaleAspectRatioFitter sets its rectangle to a reference size, scales it by mode, and
 * remembers the parent and sizes so that Update refits after a change. PanelrectNotifier polls its
 * own size and raises events. CrossFadeAlpha borrows a script on the group's object to run the
 * FadeGroup routine.
 */
#include "rendering/screen/UiFitters.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace rendering {

using namespace engine;

float ShrinkToFitParent::FitScale(Vector2 contentHalf, Vector2 parentHalf) {
    // Starting at 1 means content is shrunk but not enlarged. Half extents of (400, 300) in a
    // parent of (360, 640) give 0.9 from x, while y would allow more than 1, so the result is 0.9.
    float s = 1;
    if (contentHalf.x > 0) s = std::min(s, std::max(parentHalf.x, 0.0f) / contentHalf.x);
    if (contentHalf.y > 0) s = std::min(s, std::max(parentHalf.y, 0.0f) / contentHalf.y);
    // The floor keeps the scale above zero even if the margin uses up the parent.
    return std::max(s, 0.01f);
}

namespace {
Matrix4 LocalMatrix(const Transform& t) {
    // Read right to left: a point is scaled, then rotated, then moved.
    return glm::translate(Matrix4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(Matrix4(1.0f), t.localScale());
}

// Grows `half` by the drawn rectangles of `t` and, `depth` levels down, its children; `toWindow`
// takes t's space to the window's.
void Reach(const Transform& t, const Matrix4& toWindow, Vector2 origin, int depth, Vector2& half) {
    // An inactive object hides its whole branch, so its children are not visited either.
    if (!t.gameObject().activeSelf()) return;
    auto* rt = dynamic_cast<const RectTransform*>(&t);
    bool draws = false;
    // An object counts if it has at least one enabled Graphic. A plain container adds nothing
    // itself, though its children are still visited.
    for (const auto& c : t.gameObject().components())
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->enabled()) draws = true;
    if (rt && draws) {
        const engine::Rect r = rt->rect();
        // Every corner is tested, since under rotation any of them may be the outermost.
        for (Vector2 p : {Vector2{r.x, r.y}, Vector2{r.x + r.width, r.y + r.height},
                          Vector2{r.x, r.y + r.height}, Vector2{r.x + r.width, r.y}}) {
            const Vector3 w = Vector3(toWindow * Vector4(p.x, p.y, 0, 1));
            // The absolute value makes the extents symmetric about the origin, the point the
            // content is taken to shrink towards. A window at x = 100 with corners at -150 and 150
            // reaches -50 and 250, so half.x becomes 250.
            half = glm::max(half, glm::abs(Vector2{w.x, w.y} + origin));
        }
    }
    if (depth > 0)
        for (const Transform* child : t.children())
            Reach(*child, toWindow * LocalMatrix(*child), origin, depth - 1, half);
}
}  // namespace

// Measures in this object's own space, before its scale. The scale LateUpdate sets therefore does
// not feed back into the next measurement.
Vector2 ShrinkToFitParent::ContentHalfExtents() const {
    Vector2 half{0, 0};
    for (const Transform* window : transform().children()) {
        if (!window->gameObject().activeSelf()) continue;
        // The window's place, without its own scale or rotation.
        const Vector3 at = window->localPosition();
        // The window and what hangs from its edges (a title ribbon, a close button); deeper parts
        // lie inside those, and walking them every frame would cost for nothing.
        Reach(*window, Matrix4(1.0f), {at.x, at.y}, 1, half);
    }
    return half;
}

void ShrinkToFitParent::LateUpdate() {
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    auto* parent = rt ? dynamic_cast<RectTransform*>(rt->parent()) : nullptr;
    if (!parent) return;
    const engine::Rect p = parent->rect();
    // The margin comes off each half: a parent 720 wide with a margin of 20 leaves 340 either side
    // of the centre.
    const float s = FitScale(ContentHalfExtents(), {p.width * 0.5f - margin, p.height * 0.5f - margin});
    // Written only on a change, so a settled layout does not touch the transform each frame.
    if (rt->localScale() != Vector3(s, s, 1)) rt->SetLocalScale({s, s, 1});
}

RectTransform* ScaleAspectRatioFitter::Rect() {
    if (!_rect) _rect = dynamic_cast<RectTransform*>(&transform());
    return _rect;
}

void ScaleAspectRatioFitter::SetAspectMode(AspectMode mode) {
    if (mode == m_AspectMode) return;
    m_AspectMode = mode;
    SetDirty();
}

void ScaleAspectRatioFitter::SetReferenceSize(Vector2 size) {
    if (size == _referenceSize) return;
    _referenceSize = size;
    SetDirty();
}

void ScaleAspectRatioFitter::UpdateRect() {
    if (!isActiveAndEnabled()) return;
    RectTransform* rt = Rect();
    if (!rt) return;
    _driving = true;
    // The rectangle itself takes the reference size; the mode is then expressed purely through the
    // local scale.
    rt->SetSizeWithCurrentAnchors(true, _referenceSize.x);
    rt->SetSizeWithCurrentAnchors(false, _referenceSize.y);
    float a = std::clamp(_referenceSize.x / _referenceSize.y, 0.001f, 1000.0f);
    switch (m_AspectMode) {
        case AspectMode::WidthControlsHeight:
            rt->SetLocalScale({1, 1 / a, 1});
            break;
        case AspectMode::HeightControlsWidth:
            rt->SetLocalScale({a, 1, 1});
            break;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            auto* parent = dynamic_cast<RectTransform*>(rt->parent());
            Vector2 p = parent ? Vector2{parent->rect().width, parent->rect().height} : Vector2{0, 0};
            Vector2 k{p.x / _referenceSize.x, p.y / _referenceSize.y};
            // A 200 by 100 reference in a 400 by 400 parent has a = 2 and k = (2, 4). 800 < 400 is
            // false, so fitting takes k.x = 2, drawn 400 by 200, and enveloping takes k.y = 4,
            // drawn 800 by 400.
            float s = ((a * p.y < p.x) == (m_AspectMode == AspectMode::FitInParent)) ? k.y : k.x;
            rt->SetLocalScale({s, s, s});
            break;
        }
        case AspectMode::None:
            break;
    }
    auto* parent = dynamic_cast<RectTransform*>(rt->parent());
    // Recorded after the fit, so Update sees the sizes this method has just produced and does not
    // refit because of them.
    _lastParent = rt->parent();
    _lastParentSize = parent ? Vector2{parent->rect().width, parent->rect().height} : Vector2{0, 0};
    _lastSize = {rt->rect().width, rt->rect().height};
}

void ScaleAspectRatioFitter::Start() {
    UpdateRect();
}
void ScaleAspectRatioFitter::OnEnable() {
    UpdateRect();
}
void ScaleAspectRatioFitter::OnDisable() {
    _driving = false;
}

void ScaleAspectRatioFitter::Update() {
    if (m_DelayedSetDirty) {
        // Cleared first so that a request made during the refit is not lost. The comparison below
        // is skipped because UpdateRect has just recorded the current state.
        m_DelayedSetDirty = false;
        UpdateRect();
        return;
    }
    // A resized or re-parented rectangle (or a resized parent) refits.
    RectTransform* rt = Rect();
    if (!rt) return;
    auto* parent = dynamic_cast<RectTransform*>(rt->parent());
    Vector2 ps = parent ? Vector2{parent->rect().width, parent->rect().height} : Vector2{0, 0};
    Vector2 size{rt->rect().width, rt->rect().height};
    if (rt->parent() != _lastParent || ps != _lastParentSize || size != _lastSize) UpdateRect();
}

void PanelrectNotifier::OnEnable() {
    if (!_rect) _rect = dynamic_cast<RectTransform*>(&transform());
    // Takes the present size as the baseline, so enabling raises no size events by itself.
    if (_rect) _lastSize = {_rect->rect().width, _rect->rect().height};
    if (!OnEnableCall.empty()) OnEnableCall.Invoke();
}

void PanelrectNotifier::OnDisable() {
    if (!OnDisableCall.empty()) OnDisableCall.Invoke();
}

void PanelrectNotifier::LateUpdate() {
    OnRectTransformDimensionsChange();
}

void PanelrectNotifier::OnRectTransformDimensionsChange() {
    if (!_rect) _rect = dynamic_cast<RectTransform*>(&transform());
    if (!_rect || !isActiveAndEnabled()) return;
    Vector2 size{_rect->rect().width, _rect->rect().height};
    if (size == _lastSize) return;
    // Stored before the events go out: a listener that leads back here with the size unchanged
    // returns at the check above and does not recurse. Both events fire even if one dimension
    // alone changed.
    _lastSize = size;
    OnRectWidthChange.Invoke(size.x);
    OnRectHeightChange.Invoke(size.y);
}

namespace {

// Engine parts that run no routines of their own; anything else counts as a script.
bool IsScript(Component& c) {
    return !dynamic_cast<Transform*>(&c) && !dynamic_cast<CanvasGroup*>(&c) && !dynamic_cast<Canvas*>(&c) &&
           !dynamic_cast<CanvasScaler*>(&c) && !dynamic_cast<Graphic*>(&c);
}

Routine FadeGroup(CanvasGroup* group, float from, float to, float duration, bool unscaled) {
    float elapsed = 0;
    while (true) {
        // Waits before the first step, so the starting alpha stays for a frame and time is counted
        // from the next one.
        co_await NextFrame();
        elapsed += unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
        // A duration of zero or less jumps straight to the target without dividing, and the loop
        // ends on that first step. Otherwise a fade from 1 to 0 over 0.5 seconds stands at 0.5
        // after 0.25.
        float t = duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
        group->alpha = math::Lerp(from, to, t);
        if (elapsed >= duration) {
            group->alpha = to;
            co_return;
        }
    }
}

}  // namespace

void CanvasGroupExt::CrossFadeAlpha(CanvasGroup* group, float alpha, float duration, bool ignoreTimeScale) {
    if (!group) return;
    GameObject& go = group->gameObject();
    Component* runner = nullptr;
    // Takes the first script in component order that is not about to be destroyed. Repeated calls
    // on an unchanged object thus find the same runner, which is what lets a new fade stop the
    // previous one.
    for (const auto& c : go.components())
        if (!c->engineState().destroyQueued && IsScript(*c)) {
            runner = c.get();
            break;
        }
    // The added container passes IsScript, so a later fade finds it and does not add a second.
    if (!runner) runner = go.AddComponent<CoroutineContainer>();
    if (!runner) {
        Log::Warning("Coroutine container not configured... did you forget to call Init?");
        return;
    }
    // Ends an earlier fade so that two routines do not write alpha in turn. It stops every routine
    // on the chosen component, including ones unrelated to fading.
    runner->StopAllCoroutines();
    // The new fade starts from the alpha the stopped one had reached, which avoids a jump. On an
    // inactive object the target is set at once, with no routine.
    if (go.activeInHierarchy())
        runner->StartCoroutine(FadeGroup(group, group->alpha, alpha, duration, ignoreTimeScale));
    else
        group->alpha = alpha;
}

}  // namespace rendering

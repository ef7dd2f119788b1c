/*
 * Links a graphic to its canvas, its rectangle and its alpha, makes sure its object carries a
 * RectTransform, and fades its alpha over time with a coroutine.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Starts at the graphic's own object and passes over disabled canvases.
Canvas* Graphic::canvas() const {
    for (Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(&transform());
}

float Graphic::effectiveAlpha() const {
    return color.a * GroupStateOf(gameObject()).alpha;
}

void Graphic::OnAttached() {
    RectTransform::Ensure(gameObject());
}

void Graphic::Awake() {
    RectTransform::Ensure(gameObject());
}

namespace {
Routine Fade(Graphic* g, float from, float to, float duration, bool unscaled) {
    float t = 0;
    while (t < duration) {
        co_await NextFrame();
        t += unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
        g->color.a = math::Lerp(from, to, duration > 0 ? t / duration : 1.0f);
    }
    // The last step may overshoot the duration, so the exact target is set at the end.
    g->color.a = to;
}
}  // namespace

// Jumps straight to the target when the duration is not positive or the object is inactive.
void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    if (duration <= 0 || !gameObject().activeInHierarchy()) {
        color.a = alpha;
        return;
    }
    StartCoroutine(Fade(this, color.a, alpha, duration, ignoreTimeScale));
}

}  // namespace engine

/*
 * Switches a RectTransform between two serialised placements as the screen turns. OnEnable applies
 * the matching one at once; Update compares the current orientation with the cached _applied and
 * calls Apply when they differ. Between turns the rectangle is left alone, so changes made to it
 * elsewhere last until the next turn.
 */
#include "rendering/screen/OrientationLayout.h"

#include "engine/assets/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace rendering {

namespace {

const auto kPlacement = engine::RegisterStruct<RectPlacement>("RectPlacement", [](auto& f) {
    f.Field("anchorMin", &RectPlacement::anchorMin);
    f.Field("anchorMax", &RectPlacement::anchorMax);
    f.Field("pivot", &RectPlacement::pivot);
    f.Field("sizeDelta", &RectPlacement::sizeDelta);
    f.Field("anchoredPosition", &RectPlacement::anchoredPosition);
});

const auto kOrientation = engine::RegisterComponent<OrientationLayout>("OrientationLayout", [](auto& f) {
    f.Field("portrait", &OrientationLayout::portrait);
    f.Field("landscape", &OrientationLayout::landscape);
});

}  // namespace

void RectPlacement::ApplyTo(engine::RectTransform& rect) const {
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(sizeDelta);
    rect.SetAnchoredPosition(anchoredPosition);
}

bool OrientationLayout::IsPortrait() {
    // A square screen counts as landscape: 1000 by 1000 gives false.
    return engine::Screen::height() > engine::Screen::width();
}

void OrientationLayout::OnEnable() {
    _applied = -1;
    Apply();
}

void OrientationLayout::Update() {
    if (_applied != (IsPortrait() ? 1 : 0)) Apply();
}

void OrientationLayout::Apply() {
    auto* rect = dynamic_cast<engine::RectTransform*>(&transform());
    // Returning before _applied is set leaves it at -1 after OnEnable, so Update tries again on
    // the next frame.
    if (!rect) return;
    const bool upright = IsPortrait();
    (upright ? portrait : landscape).ApplyTo(*rect);
    _applied = upright ? 1 : 0;
}

}  // namespace rendering

/*
 * Stretches the bar's fill to the value clamped to 0..1, skipping values already shown.
 */
#include "ui/hud/ProgressHud.h"

#include "engine/core/Math.h"

namespace vorsk {

void ProgressHud::Apply() {
    const float v = engine::math::Clamp01(Value());
    // _shown starts at -1, outside the clamped range, so even a first value of 0 is written.
    if (v == _shown) return;
    _shown = v;
    if (engine::RectTransform* f = fill.get()) f->SetAnchorMax({v, 1});
}

}  // namespace vorsk

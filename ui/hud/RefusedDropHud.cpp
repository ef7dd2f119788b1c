/*
 * Shakes the cross sideways once when the element starts, and kills that tween when the element is
 * disabled.
 */
#include "ui/hud/RefusedDropHud.h"

#include "tween/Shortcuts.h"
#include "tween/Tween.h"

namespace vorsk {

void RefusedDropHud::StartHud() {
    engine::Image* image = cross.get();
    if (!image) return;
    engine::Transform& t = image->transform();
    // A pooled cross may come back mid-shake: start from rest.
    tween::KillAll(&t, true);
    t.SetLocalPosition({0, 0, 0});
    tween::PunchPosition(t, {kShakeWidth, 0, 0}, kShakeTime, 6, 1);
}

void RefusedDropHud::OnDisable() {
    if (engine::Image* image = cross.get()) tween::KillAll(&image->transform(), true);
}

// Asks about the transform, the same target StartHud shakes; without a cross the answer is false.
bool RefusedDropHud::Shaking() const {
    engine::Image* image = cross.get();
    return image && tween::IsTweening(&image->transform());
}

}  // namespace vorsk

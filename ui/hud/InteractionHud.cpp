#include "ui/hud/InteractionHud.h"

#include "tween/Tween.h"

namespace vorsk {

void InteractionHud::StartHud() {
    if (engine::Image* image = icon.get()) image->sprite = options ? options->Icon : nullptr;
}

void InteractionHud::OnEnable() {
    engine::Image* image = glow.get();
    if (!image) return;
    image->SetAlpha(1);
    // Tied to the image, so destroying the marker ends the loop too.
    tween::Tween::To([image] { return image->color.a; }, [image](float a) { image->SetAlpha(a); }, kGlowLow,
                     kGlowPeriod)
        .SetTarget(image)
        .SetLoops(-1, tween::LoopType::Yoyo);
}

void InteractionHud::OnDisable() {
    if (engine::Image* image = glow.get()) tween::KillAll(image, true);
}

}  // namespace vorsk

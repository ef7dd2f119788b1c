#pragma once
// The hand marker over an action area that can take the squad being dragged: an icon and a
// glow that pulses while the marker is shown.
#include <memory>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "ui/hud/BaseHudElement.h"

namespace vorsk {

class InteractionHud : public HudElement<InteractionHudOptions> {
  public:
    // Serialised (set in the template).
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> glow;

    static constexpr float kGlowLow = 0.3f;
    static constexpr float kGlowPeriod = 1.0f;

    void StartHud() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace vorsk

#pragma once
// The cross over the point where a dragged squad was let go and nothing took it: it shakes its
// head once, so the player sees the drop was refused before the squad walks home.
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "ui/hud/BaseHudElement.h"

namespace vorsk {

class RefusedDropHud : public BaseHudElement {
  public:
    // Serialised (set in the template): the cross, which shakes inside the element.
    engine::Ref<engine::Image> cross;

    static constexpr float kShakeTime = 0.4f;
    static constexpr float kShakeWidth = 18;  // surface units

    void StartHud() override;
    void OnDisable() override;
    bool Shaking() const;
};

}  // namespace vorsk

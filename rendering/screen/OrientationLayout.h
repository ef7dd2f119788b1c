#pragma once
// A rectangle placed one way while the screen is held upright and another while it is held
// sideways: a window that is a bottom sheet on an upright phone and a centred panel on a sideways
// one, from the same template.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class RectTransform;
}

namespace rendering {

// What a RectTransform's placement is made of, in its parent's units.
struct RectPlacement {
    engine::Vector2 anchorMin{0.5f, 0.5f};
    engine::Vector2 anchorMax{0.5f, 0.5f};
    engine::Vector2 pivot{0.5f, 0.5f};
    engine::Vector2 sizeDelta{100, 100};
    engine::Vector2 anchoredPosition{0, 0};

    void ApplyTo(engine::RectTransform& rect) const;
};

class OrientationLayout : public engine::Component {
  public:
    // Serialised.
    RectPlacement portrait;
    RectPlacement landscape;

    // Upright: the screen is taller than wide.
    static bool IsPortrait();

    void OnEnable() override;
    // A turned screen (or a resized window) places the rectangle again.
    void Update() override;
    // Places it for the screen's orientation now.
    void Apply();

  private:
    int _applied = -1;  // 1 portrait, 0 landscape, -1 not yet
};

}  // namespace rendering

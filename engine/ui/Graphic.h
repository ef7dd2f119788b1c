#pragma once
// UI graphics: coloured rectangles that the graphic ray caster hits; drawing is the renderer's.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

class Canvas;
class RectTransform;
struct TextLayout;

class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;

    Canvas* canvas() const;
    RectTransform* rectTransform() const;
    // The colour's alpha times every canvas group above.
    float effectiveAlpha() const;
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    void SetAlpha(float a) { color.a = a; }

    void OnAttached() override;
    void Awake() override;
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
  public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    bool fillCenter = true;             // sliced and tiled: draw the middle part
    float pixelsPerUnitMultiplier = 1;  // sliced and tiled: larger makes borders thinner
    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float v) { _fillAmount = math::Clamp01(v); }

  private:
    float _fillAmount = 1;
};

// A two-colour gradient over a graphic: color1 at the side the angle points to (degrees
// counter-clockwise from the right, so 90 puts color1 on top), color2 at the opposite side.
class UIGradient : public Component {
  public:
    Color color1 = Color::White();
    Color color2 = Color::White();
    float angle = 0;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
  public:
    std::string font = "DejaVuSans";
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool bestFit = false;

    const std::string& text() const { return _text; }
    void SetText(std::string t) {
        if (t == _text) return;
        _text = std::move(t);
        ++_textVersion;
    }
    // Bumped by every change of the text, so a renderer can keep its layout until then.
    uint64_t textVersion() const { return _textVersion; }
    // The laid-out glyphs (engine/ui/TextLayout.h), rebuilt when an input changes.
    std::shared_ptr<TextLayout> layoutCache;

  private:
    std::string _text;
    uint64_t _textVersion = 1;
};

}  // namespace engine

#pragma once
// The dimming backdrop behind an open window: fades in and out, and a tap on it raises
// clickEvent, at most once per clickDelaySec of real time.
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "tween/Tween.h"

namespace vorsk {

class ShadingUI : public engine::Component, public engine::IPointerClickHandler {
  public:
    ~ShadingUI() override;

    engine::Ref<engine::Image> image;
    float duration = 0.5f;
    float fadeTarget = 0.5f;
    float clickDelaySec = 1.0f;
    bool isClickable = true;
    engine::Event<> clickEvent;

    void Show();
    void Hide();
    void OnPointerClick(engine::PointerEventData& e) override;
    // What a tap does (also without a pointer event).
    void Click();

  protected:
    void Start() override;
    void OnEnable() override { isClickable = true; }

  private:
    engine::Image* Backdrop();
    tween::Tween Fade(float to);
    std::optional<tween::Tween> _fade;
    uint64_t _clickTimer = 0;
};

}  // namespace vorsk

#pragma once
// The progress bar over an area where a squad works: its fill follows the requester's value.
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "ui/hud/BaseHudElement.h"

namespace vorsk {

class ProgressHud : public HudElement<ProgressHudOptions> {
  public:
    // Serialised (set in the template): the fill, stretched from the left to the value.
    engine::Ref<engine::RectTransform> fill;

    float Value() const { return options ? options->Value : 0; }
    void StartHud() override { Apply(); }
    void LateUpdate() override { Apply(); }

  private:
    void Apply();
    float _shown = -1;
};

}  // namespace vorsk

#pragma once
// The bubble over a building that shows what it needs next (workers or soldiers).
#include <memory>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/contracts/HudTypes.h"
#include "ui/hud/BaseHudElement.h"

namespace vorsk {

class NeedHudOptions : public HudBaseOptions {
  public:
    std::shared_ptr<engine::Sprite> Icon;
};

class NeedHud : public HudElement<NeedHudOptions> {
  public:
    // Serialised (set in the template).
    engine::Ref<engine::Image> icon;

    void StartHud() override {
        if (engine::Image* image = icon.get()) image->sprite = options ? options->Icon : nullptr;
    }
};

}  // namespace vorsk

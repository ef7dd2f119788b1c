#pragma once
// Gives requesters the scene's HUD system; bound as a single instance in the game context.
#include "engine/core/Object.h"
#include "frame/Model.h"

class HudSystem;

class HudService : public Model {
  public:
    // Set by the HUD system when it starts; null before that or once it is gone.
    ::HudSystem* HudSystem() const { return _hudSystem.get(); }
    void SetHudSystem(::HudSystem* system);
    void CompleteLoad() {}

  private:
    engine::Ref<::HudSystem> _hudSystem;
};

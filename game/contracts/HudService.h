#pragma once
// Gives requesters the scene's HUD system; bound as a single instance in the game context.
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "game/contracts/HudTypes.h"
#include "kit/Model.h"

namespace vorsk {

// What requesters may ask of the scene's HUD system; the system itself lives with the user
// interface, above the game.
class IHudSystem {
  public:
    virtual ~IHudSystem() = default;
    virtual int32_t SetupHud(const HudSetupRequest& request) = 0;
    virtual int32_t SetupDynamicHud(const HudDinamicSetupRequest& request) = 0;
    virtual void RemoveHud(const std::string& id) = 0;
    virtual void HideHud(const std::string& id) = 0;
    virtual void ShowHud(const std::string& id) = 0;
};

class HudService : public Model {
  public:
    // Set by the HUD system when it starts; null before that or once its object is gone.
    IHudSystem* HudSystem() const { return _owner ? _hudSystem : nullptr; }
    // `owner` is the system's scene object, so a destroyed system reads as null.
    void SetHudSystem(IHudSystem* system, const engine::Object* owner);
    void CompleteLoad() {}

  private:
    IHudSystem* _hudSystem = nullptr;
    engine::Ref<const engine::Object> _owner;
};

}  // namespace vorsk

/*
 * Stores the HUD system with its owner, or null without one, then announces the change.
 */
#include "game/contracts/HudService.h"

namespace vorsk {

void HudService::SetHudSystem(IHudSystem* system, const engine::Object* owner) {
    _hudSystem = owner ? system : nullptr;
    _owner = owner;
    OnUpdateModel("HudSystem");
    _update("HudSystem");
}

}  // namespace vorsk

/*
 * Stores the HUD system before announcing it, so listeners read the new one.
 */
#include "ui/hud/HudService.h"

#include "ui/hud/HudSystem.h"

void HudService::SetHudSystem(::HudSystem* system) {
    _hudSystem = system;
    OnUpdateModel("HudSystem");
    _update("HudSystem");
}

#include "game/economy/GameContext.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

void GameContext::mapBindings() {
    if (isFirstContext()) {
        ioc::Context::ResetFirstContext();
        engine::Log::Warning("App Context scene must be initialized first! Switching scene...");
        // On a later frame: the game scene is still being created.
        if (!engine::Engine::Get().scenes().LoadSceneAsync(0))
            engine::Log::Error("GameContext: the build list has no scene at index 0");
    }
    // The scene's signals and services, in this order, as their modules arrive:
    // DragAndDropSubscribeSignal, AreasActivatorSignal, VisualUpgradeTeaserMaterialOperator,
    // HudService, SetupHudElementSignal, SetupHudDinamicElementSignal, RemoveHudElementSignal.
}

void GameContext::Launch() {
    ioc::Context::Launch();
    // The upgrade teaser materials are prepared here once VisualUpgradeTeaserMaterialOperator exists.
}

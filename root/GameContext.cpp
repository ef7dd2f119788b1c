#include "root/GameContext.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/contracts/HudService.h"
#include "game/contracts/HudSignals.h"
#include "game/economy/MaterialOperator.h"
#include "game/economy/MaterialSettings.h"
#include "game/interaction/DragAndDropSubscribeSignal.h"
#include "game/world/ActionArea.h"

namespace vorsk {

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
    injectionBinder().Bind<DragAndDropSubscribeSignal>().To<DragAndDropSubscribeSignal>().ToSingleton();
    injectionBinder().Bind<AreasActivatorSignal>().To<AreasActivatorSignal>().ToSingleton();
    injectionBinder()
        .Bind<VisualUpgradeTeaserMaterialOperator>()
        .To<VisualUpgradeTeaserMaterialOperator>()
        .ToSingleton();
    injectionBinder().Bind<HudService>().To<HudService>().ToSingleton();
    injectionBinder().Bind<SetupHudElementSignal>().To<SetupHudElementSignal>().ToSingleton();
    injectionBinder().Bind<SetupHudDinamicElementSignal>().To<SetupHudDinamicElementSignal>().ToSingleton();
    injectionBinder().Bind<RemoveHudElementSignal>().To<RemoveHudElementSignal>().ToSingleton();
}

void GameContext::Launch() {
    ioc::Context::Launch();
    // The teaser pulses copies of the default materials; nothing starts it yet.
    auto teaser = injectionBinder().GetInstance<VisualUpgradeTeaserMaterialOperator>();
    auto materials = MaterialSettings::def();
    if (teaser && materials) teaser->SetMaterial(materials->green_mat, materials->main_mat);
}

}  // namespace vorsk

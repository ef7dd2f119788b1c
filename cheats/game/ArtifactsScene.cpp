/*
 * Loads the scene named by _returnScene when BackToGame is called, doing nothing without a current
 * engine, and registers the field and method by name.
 */
#include "cheats/game/ArtifactsScene.h"

#include "engine/assets/Registry.h"
#include "engine/core/Engine.h"

namespace vorsk {

void ArtifactsSceneView::BackToGame() {
    if (engine::Engine* e = engine::Engine::Current()) e->scenes().LoadScene(_returnScene);
}

namespace {
const auto reg = engine::RegisterComponent<ArtifactsSceneView>("ArtifactsSceneView", [](auto& f) {
    f.Field("_returnScene", &ArtifactsSceneView::_returnScene);
    f.Method("BackToGame", &ArtifactsSceneView::BackToGame);
});
}  // namespace

}  // namespace vorsk

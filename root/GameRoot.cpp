/*
 * Creates the game context in Awake with ManualLaunch, so that launching waits for Start.
 */
#include "root/GameRoot.h"

#include "engine/assets/Registry.h"
#include "engine/core/Engine.h"
#include "root/GameContext.h"

namespace vorsk {

void GameRoot::Awake() {
    engine::Engine::Get().application().SetTargetFrameRate(60);
    ioc::Context::Create<GameContext>(*this, ioc::ContextStartupFlags::ManualLaunch);
}

void GameRoot::Start() {
    if (auto* ctx = context()) ctx->Launch();
}

GameContext* GameRoot::gameContext() const {
    return dynamic_cast<GameContext*>(context());
}

namespace {
// The constant exists for its initializer, which registers the component name during static
// initialisation.
const auto kRegistration = engine::RegisterComponent<GameRoot>("GameRoot");
}

}  // namespace vorsk

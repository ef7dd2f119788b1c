/*
 * Starts an asynchronous load of the next build index and pairs one Retain with one Release on
 * either path.
 */
#include "root/LoadNextSceneCommand.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace vorsk {

void LoadNextSceneCommand::Execute() {
    Retain();
    auto& scenes = engine::Engine::Get().scenes();
    engine::Scene* active = scenes.GetActiveScene();
    // Without an active scene, -1 makes the next index 0.
    const int index = active ? active->buildIndex() : -1;
    if (index + 1 < scenes.sceneCountInBuildSettings()) {
        if (auto op = scenes.LoadSceneAsync(index + 1)) {
            // The callback's copy keeps the command alive until the load completes.
            auto self = shared_from_this();
            op->completed.Add([self](engine::AsyncOperation&) { self->Release(); });
            return;
        }
    }
    engine::Log::Info("[App Context] Next scene doesn't exist");
    Release();
}

}  // namespace vorsk

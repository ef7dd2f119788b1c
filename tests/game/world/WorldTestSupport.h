#pragma once
// A small walkable world for character tests: a 30 x 30 m ground with its navigation mesh, the
// packaged assets, and a plain first context for the views.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/world/BaseWalker.h"
#include "game/world/CharacterContext.h"
#include "ioc/Context.h"
#include "tests/support/TestAssets.h"

using namespace vorsk;

namespace world_test {

inline float Flat(engine::Vector3 a, engine::Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string dir = test::AssetsDir();
        ASSERT_TRUE(std::filesystem::is_directory(dir))
            << "no assets folder at '" << dir << "' (VORSK_ASSETS)";
        engine::Resources::SetRoot(dir);
        engine::Random::InitState(7);
        engine::GameObject* ground = engine::GameObject::Create("Ground");
        ground->SetLayer(engine::layers::Ground);
        ground->AddComponent<engine::PlaneCollider>()->SetSize({30, 30});
        ASSERT_TRUE(engine::NavMesh::Build());
        // The tests spawn these; without them every body would dereference a null character.
        for (const char* prefab :
             {"Prefabs/Characters/Worker", "Prefabs/Characters/Soldier", "Prefabs/Characters/Visitor"})
            ASSERT_TRUE(engine::Resources::Load<engine::Prefab>(prefab))
                << "missing prefab " << prefab << " in " << dir;
    }
    void TearDown() override { engine::Resources::SetRoot({}); }

    // A character from a packaged prefab, started (one frame run).
    CharacterContext* Spawn(const std::string& prefab, engine::Vector3 position) {
        auto p = engine::Resources::Load<engine::Prefab>(prefab);
        if (!p) {
            ADD_FAILURE() << "missing prefab " << prefab;
            return nullptr;
        }
        engine::GameObject* go = engine::Instantiate(*p, position, engine::math::Identity());
        auto* c = go ? go->GetComponent<CharacterContext>() : nullptr;
        if (!c) ADD_FAILURE() << prefab << " has no CharacterContext";
        engine.Step();
        return c;
    }
    CharacterContext* Worker(engine::Vector3 position = {0, 0, 0}) {
        return Spawn("Prefabs/Characters/Worker", position);
    }

    // Steps frames until `done` holds or `seconds` of game time passed; the time it took, or -1.
    template <class F>
    double StepUntil(F done, double seconds) {
        const double start = engine::Time::time();
        while (engine::Time::time() - start < seconds) {
            engine.Step();
            if (done()) return engine::Time::time() - start;
        }
        return -1;
    }

    engine::Engine engine;
    std::unique_ptr<ioc::Context> context = ioc::Context::Make<ioc::Context>(nullptr);
};

// Counts dispatches of a character's OnCompleteState.
struct CompletionCounter {
    explicit CompletionCounter(BaseWalker& w) : walker(&w) {
        w.CharacterStateSignals().OnCompleteState.AddListener(this, [this] { ++count; });
    }
    ~CompletionCounter() {
        if (walker) walker->CharacterStateSignals().OnCompleteState.RemoveListener(this);
    }
    CompletionCounter(const CompletionCounter&) = delete;
    CompletionCounter& operator=(const CompletionCounter&) = delete;
    engine::Ref<BaseWalker> walker;
    int count = 0;
};

}  // namespace world_test

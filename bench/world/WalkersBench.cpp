// Cost of walking characters per frame, on a navigation mesh the size of the game's map: a
// 200 x 200 m ground with eight 14 x 14 m building footprints cut out. Every character walks
// from random point to random point for the whole run (a new walk as soon as one completes).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "game/world/CharacterContext.h"
#include "ioc/Context.h"

using namespace vorsk;

namespace {

using engine::Vector3;

// Half the side of the square map: the ground is 2 * 100 = 200 wide, and points are drawn on both
// sides of zero.
constexpr float kHalfMap = 100;
// Radius of the circle the building centres stand on. Neighbours are about 34 apart, so the 14
// wide footprints do not touch.
constexpr float kBuildingRing = 45;

// Looks for one known prefab, not just the folder, so a wrong working directory is caught early.
// On false the resource root has not been changed.
bool FindAssets() {
    const char* env = std::getenv("VORSK_ASSETS");
    std::filesystem::path dir = env ? env : "assets";
    if (!std::filesystem::exists(dir / "Prefabs/Characters/Worker.json")) return false;
    engine::Resources::SetRoot(dir);
    return true;
}

// Steps round the circle in eighths of a turn: 0 gives (45, 0, 0) and 2 gives about (0, 0, 45).
// BuildMap and RandomPoint share it, so the obstacles and the areas kept free of targets stay in
// step.
Vector3 BuildingAt(int i) {
    float a = static_cast<float>(i) * 6.2831853f / 8;
    return {kBuildingRing * std::cos(a), 0, kBuildingRing * std::sin(a)};
}

void BuildMap() {
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->SetLayer(engine::layers::Ground);
    ground->AddComponent<engine::PlaneCollider>()->SetSize({2 * kHalfMap, 2 * kHalfMap});
    for (int i = 0; i < 8; ++i) {
        engine::GameObject* b = engine::GameObject::Create("Building");
        b->transform().SetPosition(BuildingAt(i) + Vector3(0, 4, 0));
        b->AddComponent<engine::BoxCollider>()->SetSize({14, 8, 14});
        b->AddComponent<engine::NavMeshObstacle>();
    }
    engine::NavMeshBuildSettings settings;
    settings.cellSize = 0.3f;
    engine::NavMesh::Build(settings);
}

// A walkable point away from the buildings.
Vector3 RandomPoint(std::mt19937& rng) {
    std::uniform_real_distribution<float> d(-kHalfMap + 2, kHalfMap - 2);
    // Draws again until a point is clear. The eight 18 x 18 exclusion squares cover about 7% of
    // the area drawn from, so retries are rare.
    for (;;) {
        Vector3 p{d(rng), 0, d(rng)};
        bool clear = true;
        for (int i = 0; i < 8 && clear; ++i) {
            Vector3 b = BuildingAt(i);
            // A footprint reaches 7 from its centre, so 9 leaves a margin of 2. Being outside on
            // one axis is enough: beside the building at x = 45, x = 53 with z = 0 is rejected and
            // x = 55 passes.
            clear = std::fabs(p.x - b.x) > 9 || std::fabs(p.z - b.z) > 9;
        }
        if (clear) return p;
    }
}

struct Wanderer {
    std::mt19937* rng;
    // Each finished walk starts the next through the callback, so a character never runs out of
    // targets. The callback keeps `this`, so the Wanderer must outlive the walks; one instance
    // serves all the characters.
    void Go(CharacterContext& c) {
        c.Move(RandomPoint(*rng), [this](CharacterContext& again) { Go(again); });
    }
};

// Worker prefabs (agent, walker, animator, tool effects) walking; one frame per iteration.
void BM_WalkingCharacters(benchmark::State& state) {
    engine::Engine engine;
    if (!FindAssets()) {
        // SkipWithError only marks the run as failed; the return is what leaves the function.
        state.SkipWithError("run from the build folder (or set VORSK_ASSETS): assets not found");
        return;
    }
    auto context = ioc::Context::Make<ioc::Context>(nullptr);
    BuildMap();
    auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/Characters/Worker");
    // The fixed seed repeats the same sequence of points, which keeps runs comparable.
    std::mt19937 rng(42);
    Wanderer wanderer{&rng};
    std::vector<CharacterContext*> characters;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        engine::GameObject* go = engine::Instantiate(*prefab, RandomPoint(rng), engine::math::Identity());
        characters.push_back(go->GetComponent<CharacterContext>());
    }
    engine.Step();
    for (auto* c : characters) wanderer.Go(*c);
    engine.RunFrames(60);  // paths computed, everyone under way
    // Only this loop is timed; map building, spawning and the 60 warm-up frames stay outside it.
    for (auto _ : state) engine.Step();
    // One item is one character for one frame: 50 iterations with 1000 characters count as 50,000.
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["characters"] = n;
    engine::Resources::SetRoot({});
}
BENCHMARK(BM_WalkingCharacters)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The navigation agents alone, without walkers or animators: what the crowd itself costs.
void BM_WalkingAgentsOnly(benchmark::State& state) {
    engine::Engine engine;
    BuildMap();
    std::mt19937 rng(42);
    std::vector<engine::NavMeshAgent*> agents;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Agent");
        go->transform().SetPosition(RandomPoint(rng));
        auto* a = go->AddComponent<engine::NavMeshAgent>();
        a->SetSpeed(2);
        a->SetStoppingDistance(0.1f);
        a->SetRadius(0.35f);
        agents.push_back(a);
    }
    engine.Step();
    for (auto* a : agents) a->SetDestination(RandomPoint(rng));
    engine.RunFrames(60);
    for (auto _ : state) {
        engine.Step();
        // Does the job of Wanderer's callback by polling, and is part of the timed work. An agent
        // with a pending path is skipped, so it does not get another target before that path is
        // ready.
        for (auto* a : agents)
            if (!a->pathPending() && a->remainingDistance() <= a->stoppingDistance())
                a->SetDestination(RandomPoint(rng));
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WalkingAgentsOnly)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

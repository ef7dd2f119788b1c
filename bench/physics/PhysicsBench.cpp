// Ray casts and trigger steps against many colliders, and crowds of agents walking on a mesh the
// size of the game's map (200 x 200 m with twenty building footprints).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

// Measures ray casts, trigger ticks, navigation mesh builds and crowd steps, each in an engine of
// its own. The scenes come from a small generator with a fixed start value, so a given size has
// the same layout in every run and results can be compared. Ray casts and triggers share the
// scattered colliders; the mesh build and the crowd share a map of buildings, and the crowd needs
// the mesh built before its agents are created.
constexpr float kMap = 200;

struct Lcg {
    uint32_t s = 12345;
    float Next() {
        s = s * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result is at
        // least 0 and always below 1.
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

void Ground() {
    GameObject* g = GameObject::Create("Ground");
    g->SetLayer(layers::Ground);
    g->AddComponent<PlaneCollider>()->SetSize({kMap, kMap});
}

// `n` colliders scattered over the map: boxes, spheres and capsules, some rotated.
void Scatter(int n, Lcg& rng) {
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create("c");
        // Values in braces are evaluated left to right, so x is drawn before z with every compiler
        // and the layout stays the same.
        go->transform().SetPosition({rng.Range(-kMap / 2, kMap / 2), 1, rng.Range(-kMap / 2, kMap / 2)});
        go->transform().SetRotation(math::Euler(0, rng.Range(0, 360), 0));
        // The shapes take turns: 100 colliders give 34 boxes, 33 spheres and 33 capsules.
        switch (i % 3) {
            case 0:
                go->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
                break;
            case 1:
                go->AddComponent<SphereCollider>();
                break;
            default:
                go->AddComponent<CapsuleCollider>();
                break;
        }
    }
}

void BM_Raycast(benchmark::State& state) {
    Engine engine;
    Lcg rng;
    Ground();
    Scatter(static_cast<int>(state.range(0)), rng);
    RaycastHit hit;
    int hits = 0;
    for (auto _ : state) {
        // A camera-like ray from above at an angle onto a random point of the map.
        Vector3 target{rng.Range(-kMap / 2, kMap / 2), 0, rng.Range(-kMap / 2, kMap / 2)};
        Vector3 origin = target + Vector3(0, 30, -20);
        // The direction is always (0, -30, 20) and is passed without being normalised. Drawing the
        // target is part of the timed work.
        hits += Physics::Raycast({origin, target - origin}, hit) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Raycast)->Arg(100)->Arg(1000)->Arg(10000);

// Trigger step with every collider moved each frame (so shapes are refreshed too) and twenty
// trigger volumes.
void BM_TriggerStep(benchmark::State& state) {
    Engine engine;
    Lcg rng;
    Ground();
    for (int i = 0; i < 20; ++i) {
        GameObject* area = GameObject::Create("area");
        area->transform().SetPosition({rng.Range(-80, 80), 0, rng.Range(-80, 80)});
        auto* box = area->AddComponent<BoxCollider>();
        box->SetSize({10, 4, 10});
        box->SetIsTrigger(true);
    }
    Scatter(static_cast<int>(state.range(0)), rng);
    std::vector<Transform*> moving;
    // Picks out the objects made by Scatter by their name, so the name there and here must agree.
    // The ground and the trigger areas stay where they are.
    for (Collider* c : Physics::ActiveColliders())
        if (!c->isTrigger() && c->name() == "c") moving.push_back(&c->transform());
    auto* world = physics::PhysicsWorld::Find();
    float dir = 0.05f;
    for (auto _ : state) {
        for (Transform* t : moving) t->Translate({dir, 0, 0});
        // Turning the direction round each time moves the colliders back and forth by 0.05, so
        // they don't drift out of the areas over a long run.
        dir = -dir;
        // The world is ticked directly, without an engine step, so the rest of a frame is not in
        // the figure.
        world->Tick();
    }
    state.counters["overlaps"] = static_cast<double>(world->overlapCount());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TriggerStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void MapWithBuildings(Lcg& rng) {
    Ground();
    for (int i = 0; i < 20; ++i) {
        GameObject* b = GameObject::Create("building");
        // Five columns from x -75 to 75 and four rows from z -60 to 60. The boxes are 8 high and
        // centred at 4, so they stand on the ground, and even a turned 14 x 14 footprint, about
        // 19.8 across, cannot reach its neighbour 37.5 away.
        b->transform().SetPosition(
            {-75 + 37.5f * static_cast<float>(i % 5), 4, -60 + 40 * static_cast<float>(i / 5)});
        b->transform().SetRotation(math::Euler(0, rng.Range(0, 90), 0));
        b->AddComponent<BoxCollider>()->SetSize({rng.Range(6, 14), 8, rng.Range(6, 14)});
        b->AddComponent<NavMeshObstacle>();
    }
}

void BM_NavMeshBuild(benchmark::State& state) {
    Engine engine;
    Lcg rng;
    MapWithBuildings(rng);
    for (auto _ : state) benchmark::DoNotOptimize(NavMesh::Build());
    state.counters["polygons"] = NavMesh::polygonCount();
}
// The iteration count is fixed at three, so the library does not choose one itself.
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

// One frame of `n` agents walking between random points; an agent that arrives gets a new point.
void BM_CrowdStep(benchmark::State& state) {
    Engine engine;
    Lcg rng;
    MapWithBuildings(rng);
    NavMesh::Build();
    std::vector<NavMeshAgent*> agents;
    // Staying within 95 keeps points 5 m inside the edge of the map.
    auto randomPoint = [&] { return Vector3{rng.Range(-95, 95), 0, rng.Range(-95, 95)}; };
    {
        LogCapture quiet;  // random start points inside buildings are snapped with a warning
        for (int i = 0; i < state.range(0); ++i) {
            GameObject* go = GameObject::Create("walker");
            go->transform().SetPosition(randomPoint());
            auto* a = go->AddComponent<NavMeshAgent>();
            a->SetSpeed(2);
            a->SetDestination(randomPoint());
            agents.push_back(a);
        }
        // These frames get the agents walking before timing starts.
        engine.RunFrames(30);
    }
    int retargets = 0;
    for (auto _ : state) {
        engine.Step();
        state.PauseTiming();
        // An agent counts as arrived when it has no path pending, stands still and has at most
        // 0.01 left to go. Without new targets the crowd would come to rest and later steps would
        // measure idle agents. Choosing targets is kept out of the time.
        for (NavMeshAgent* a : agents)
            if (!a->pathPending() && a->velocity() == Vector3(0, 0, 0) && a->remainingDistance() <= 0.01f) {
                a->SetDestination(randomPoint());
                ++retargets;
            }
        state.ResumeTiming();
    }
    state.counters["agents"] = static_cast<double>(state.range(0));
    state.counters["retargets"] = retargets;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CrowdStep)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

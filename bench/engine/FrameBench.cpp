// What the engine itself costs per frame: Step() over many components that each do a tiny Update.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace {

struct Ticker : engine::Component {
    float elapsed = 0;
    void Update() override { elapsed += engine::Time::deltaTime(); }
};

struct LateTicker : Ticker {
    float late = 0;
    void LateUpdate() override { late += elapsed; }
};

// One object per component, as a scene of many small things has.
template <class C>
void BareFrame(benchmark::State& state) {
    engine::Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine::GameObject::Create("Ticker")->AddComponent<C>();
    engine.Step();  // Start runs on the first frame; measure the steady frames after it.
    for (auto _ : state) engine.Step();
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_BareFrame(benchmark::State& state) {
    BareFrame<Ticker>(state);
}
void BM_BareFrameWithLateUpdate(benchmark::State& state) {
    BareFrame<LateTicker>(state);
}

// Components spread over a hierarchy: 100 roots with 99 children each.
void BM_BareFrameHierarchy(benchmark::State& state) {
    engine::Engine engine;
    for (int r = 0; r < 100; ++r) {
        engine::GameObject* root = engine::GameObject::Create("Root");
        root->AddComponent<Ticker>();
        for (int c = 0; c < 99; ++c)
            engine::GameObject::Create("Child", &root->transform())->AddComponent<Ticker>();
    }
    engine.Step();
    for (auto _ : state) engine.Step();
    state.SetItemsProcessed(state.iterations() * 10000);
}

}  // namespace

BENCHMARK(BM_BareFrame)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareFrameWithLateUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareFrameHierarchy)->Unit(benchmark::kMicrosecond);

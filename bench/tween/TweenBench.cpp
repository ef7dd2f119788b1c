// Cost of the tween phase with many tweens running: one engine frame per iteration.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "tween/Shortcuts.h"
#include "tween/Tween.h"

namespace {

using namespace engine;

// 10 000 transform moves looping forever (back and forth), one frame per iteration.
void BM_RunningMoves(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create("t");
        tween::Move(go->transform(), {static_cast<float>(i % 100), 1, 0}, 1.0f + (i % 7) * 0.1f)
            .SetLoops(-1, tween::LoopType::Yoyo)
            .SetEase(tween::Ease::InOutSine);
    }
    engine.Step();
    for (auto _ : state) engine.Step();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RunningMoves)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same frame without tweens: what the engine itself costs with that many objects.
void BM_ObjectsWithoutTweens(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) GameObject::Create("t");
    engine.Step();
    for (auto _ : state) engine.Step();
}
BENCHMARK(BM_ObjectsWithoutTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 10 000 float tweens through a getter and setter (no transforms), one frame per iteration.
void BM_RunningFloats(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    std::vector<float> values(n, 0.0f);
    for (int i = 0; i < n; ++i) {
        float* v = &values[i];
        tween::Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 2.0f)
            .SetLoops(-1, tween::LoopType::Restart)
            .SetEase(tween::Ease::OutBack);
    }
    engine.Step();
    for (auto _ : state) engine.Step();
    benchmark::DoNotOptimize(values.data());
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RunningFloats)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 10 000 sequences of two moves and a callback, looping.
void BM_RunningSequences(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    int calls = 0;
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create("s");
        tween::Sequence s = tween::Sequence::Create();
        s.Append(tween::LocalMoveY(go->transform(), 2.0f, 0.5f))
            .Join(tween::Scale(go->transform(), 1.5f, 0.5f))
            .AppendCallback([&calls] { ++calls; })
            .Append(tween::LocalMoveY(go->transform(), 0.0f, 0.5f));
        s.SetLoops(-1);
    }
    engine.Step();
    for (auto _ : state) engine.Step();
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RunningSequences)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Churn: every frame 1 000 short tweens are made, and as many complete and go back to the pool.
void BM_CreateAndComplete(benchmark::State& state) {
    Engine engine;
    std::vector<float> values(1000, 0.0f);
    for (auto _ : state) {
        for (float& v : values) {
            float* p = &v;
            tween::Tween::To([p] { return *p; }, [p](float x) { *p = x; }, 1.0f, 0.0f);
        }
        engine.Step();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CreateAndComplete)->Unit(benchmark::kMicrosecond);

}  // namespace

// One frame of the whole game scene (boot, map, squads at home, visitors walking and working),
// with 20 visitors and with 1 000, so the cost of a full frame and how it grows are known.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/lib/Options.h"
#include "app/lib/Platform.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"
#include "game/world/ActionArea.h"
#include "game/world/SeePoint.h"
#include "game/world/VorskCharactersController.h"

namespace {

std::string AssetsDir() {
    if (const char* dir = std::getenv("VORSK_ASSETS")) return dir;
    return "assets";
}

void GameFrame(benchmark::State& state) {
    const int visitors = static_cast<int>(state.range(0));
    const auto data = std::filesystem::temp_directory_path() / "vorsk-map-bench";
    std::filesystem::remove_all(data);
    engine::EngineOptions options;
    options.headless = true;
    options.seed = 11;
    engine::Engine engine(options);
    app::AppOptions appOptions;
    app::InstallModules(engine, appOptions, AssetsDir(), data.string(), false);
    engine::RenderSystem::Install(engine, nullptr);
    engine.scenes().LoadScene(0);
    for (int i = 0; i < 600 && !engine::FindFirstObjectOfType<VorskCharactersController>(); ++i)
        engine.Step();
    auto* controller = engine::FindFirstObjectOfType<VorskCharactersController>();
    if (!controller || controller->visitorAreas.empty() || !controller->visitorAreas[0]) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    // Room for every visitor: more see points in the first park, spread over a field.
    ActionArea* park = controller->visitorAreas[0].get();
    for (int i = static_cast<int>(park->ActionPoints().size()); i < visitors; ++i) {
        auto* go = engine::GameObject::Create("BenchPoint" + std::to_string(i), &park->transform());
        go->transform().SetPosition({-36.0f + (i % 40) * 1.2f, 0, -38.0f + (i / 40) * 1.2f});
        park->actionPoints.push_back(engine::Ref<ActionPoint>(go->AddComponent<SeePoint>()));
    }
    // The spawning routine at full speed: one visitor a frame, each staying for many points.
    controller->maxCharactersInScene = visitors;
    controller->timeRange = RangedFloat::Value(0, 0);
    controller->timeDelay = RangedFloat::Value(0, 0);
    controller->countCharactersRange =
        RangedFloat::Value(static_cast<float>(visitors), static_cast<float>(visitors));
    controller->rangeActionsPerCharacter = RangedFloat::Value(50, 50);
    for (int i = 0;
         i < 4 * visitors + 600 && static_cast<int>(controller->charactersInScene().size()) < visitors; ++i)
        engine.Step();
    for (int i = 0; i < 120; ++i) engine.Step();  // everyone under way
    for (auto _ : state) engine.Step();
    state.counters["visitors"] = static_cast<double>(controller->charactersInScene().size());
}

BENCHMARK(GameFrame)->Arg(20)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

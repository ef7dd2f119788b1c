// The HUD's per-frame work with 1 000 live elements while the camera pans: the re-projection
// alone, and a whole headless frame around it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/assets/Prefab.h"
#include "engine/assets/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "frame/camera/NullCameraManager.h"
#include "ui/hud/HudSystem.h"

using namespace vorsk;

namespace {

// Builds a scene with a camera, a HUD and a grid of elements, then times the HUD in two ways:
// LateUpdate called directly, and a whole engine step. Both move the camera before each measured
// call, so the elements have to be projected from a new position every time. The element type adds
// nothing to its base, which keeps the cost that of the HUD system itself.
class BenchHud : public HudElement<HudBaseOptions> {};
// The name given here has to match the "type" in the prefab's JSON below.
const auto regBenchHud = engine::RegisterComponent<BenchHud, BaseHudElement>("BenchHud");

struct HudScene {
    engine::Engine engine;
    engine::GameObject* camGo = nullptr;
    HudSystem* hud = nullptr;

    explicit HudScene(int elements) {
        engine::Screen::SetSize(1280, 720);
        engine::Input::Install(engine);
        camGo = engine::GameObject::Create("Camera");
        camGo->transform().SetPosition({0, 20, -20});
        camGo->transform().SetEulerAngles({45, 0, 0});
        auto* camera = camGo->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        camera->orthographicSize = 10;
        engine::GameObject* surface = engine::GameObject::Create("Hud");
        surface->AddComponent<engine::Canvas>();
        hud = surface->AddComponent<HudSystem>();
        hud->camera = camera;
        hud->CameraManager = std::make_shared<NullCameraManager>(camera);
        // One frame runs before the template and the elements are added, so the camera and the HUD
        // have been through their first frame by then.
        engine.Step();
        // The prefab comes from JSON in memory, so the benchmark needs no asset file for it.
        nlohmann::json data = {
            {"objects",
             {{{"id", "root"},
               {"name", "BenchHud"},
               {"components",
                {{{"type", "RectTransform"}, {"sizeDelta", {64, 64}}},
                 {{"type", "BenchHud"}, {"scaleType", "increase"}, {"alwaysVisible", false}}}}}}}};
        hud->ElementsCache()->AddTemplate(
            std::make_shared<engine::Prefab>("Huds/BenchHud", "Huds/BenchHud.json", data));
        // A 40 x 25 grid over a 60 x 60 map: some on screen, some off, a tenth pinned to the frame.
        for (int i = 0; i < elements; ++i) {
            // Element 0 lands at x -30, z -30 and element 999 (column 39, row 24) at x 28.5, z
            // 27.6. With 100 elements only the first two and a half rows are filled.
            engine::Vector3 at{-30.0f + 1.5f * static_cast<float>(i % 40), 2,
                               -30.0f + 2.4f * static_cast<float>(i / 40)};
            int32_t id = hud->SetupHud(HudSetupRequest::For<BenchHud>(at));
            if (i % 10 == 0) hud->Find(std::to_string(id))->alwaysVisible = true;
        }
    }
    // The camera circles at radius 8 and constant height, 0.02 radians a frame, so a full turn
    // takes about 314 frames and the view stays near the grid however long the run is.
    void Pan(int64_t frame) {
        float t = static_cast<float>(frame) * 0.02f;
        camGo->transform().SetPosition({8 * std::sin(t), 20, -20 + 8 * std::cos(t)});
    }
};

void BM_HudLateUpdate(benchmark::State& state) {
    // Declared before the scene, so it is destroyed after it and covers the scene's setup and
    // teardown too.
    engine::LogCapture quiet;
    HudScene scene(static_cast<int>(state.range(0)));
    int64_t frame = 0;
    for (auto _ : state) {
        scene.Pan(frame++);
        scene.hud->LateUpdate();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HudLateUpdate)->Arg(1000)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_HudFrame(benchmark::State& state) {
    engine::LogCapture quiet;
    HudScene scene(static_cast<int>(state.range(0)));
    int64_t frame = 0;
    for (auto _ : state) {
        scene.Pan(frame++);
        scene.engine.Step();
    }
}
BENCHMARK(BM_HudFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

// Frame time split at 1280x720: simulation (a frame without rendering), render submission
// (culling, queues, passes and GL calls, finished), presentation (the swap), and the outline
// pass's share (submission with and without the outline feature). Needs a display (Xvfb with
// Mesa's software GL in CI); without one the benchmarks report an error. VORSK_RENDER_SHOT=FILE
// writes a screenshot of the demo scene.
#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "bench/render/DemoScene.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "rendering/outline/OrvikOutlineFeature.h"

namespace {

struct World {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<engine::Engine> engine;
    engine::RenderSystem* render = nullptr;
    std::shared_ptr<rendering::OrvikOutlineFeature> outline;
    bool ok = false;
};

World& TheWorld() {
    static World w = [] {
        World w;
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return w;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        w.window = SDL_CreateWindow("Vorsk render bench", 0, 0, 1280, 720, SDL_WINDOW_OPENGL);
        if (!w.window) return w;
        w.context = SDL_GL_CreateContext(w.window);
        if (!w.context) return w;
        glewExperimental = GL_TRUE;
        glewInit();
        SDL_GL_SetSwapInterval(0);
        const char* assets = std::getenv("VORSK_ASSETS");
        engine::Resources::SetRoot(assets ? assets : "assets");
        w.engine = std::make_unique<engine::Engine>();
        engine::Screen::SetSize(1280, 720);
        // The pipeline and its features exist before any outlined object registers.
        w.render = &engine::RenderSystem::Install(*w.engine, w.window);
        w.outline = std::make_shared<rendering::OrvikOutlineFeature>();
        w.render->AddFeature(w.outline);
        bench::BuildDemoScene(*w.engine, 120);
        w.engine->RunFrames(30);  // smoke fills in, layout settles
        if (const char* shot = std::getenv("VORSK_RENDER_SHOT")) w.render->SaveScreenshot(shot);
        w.ok = true;
        return w;
    }();
    return w;
}

void BM_Simulation(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ok) return state.SkipWithError("no display");
    w.render->enabled = false;
    for (auto _ : state) w.engine->Step();
    w.render->enabled = true;
}
BENCHMARK(BM_Simulation)->Unit(benchmark::kMillisecond);

void RenderLoop(benchmark::State& state, bool outline) {
    World& w = TheWorld();
    if (!w.ok) return state.SkipWithError("no display");
    w.outline->isActive = outline;
    for (auto _ : state) {
        w.render->Render();
        glFinish();
    }
    w.outline->isActive = true;
}
void BM_RenderSubmission(benchmark::State& state) {
    RenderLoop(state, true);
}
void BM_RenderSubmissionWithoutOutline(benchmark::State& state) {
    RenderLoop(state, false);
}
BENCHMARK(BM_RenderSubmission)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSubmissionWithoutOutline)->Unit(benchmark::kMillisecond);

void BM_Presentation(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ok) return state.SkipWithError("no display");
    for (auto _ : state) {
        SDL_GL_SwapWindow(w.window);
        glFinish();
    }
}
BENCHMARK(BM_Presentation)->Unit(benchmark::kMillisecond);

}  // namespace

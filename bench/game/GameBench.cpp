// The shipped game, booted as the executable boots it (the application scene first, which loads
// the game scene): one frame in play with 20, 200 and 1 000 visitors, the boot in process up to the
// game scene's first frame, and the same boot as a fresh process of the real binary.
#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/lib/Options.h"
#include "app/lib/Platform.h"
#include "bench/support/QuietLog.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "game/world/ActionArea.h"
#include "game/world/SquadManager.h"
#include "game/world/VorskCharactersController.h"
#include "ioc/Context.h"
#include "ui/hud/HudSystem.h"
#include "ui/popups/ContentPopups.h"
#include "ui/popups/PopupRequest.h"
#include "ui/windows/IWindowsModel.h"
#include "ui/windows/WindowSignals.h"

using namespace vorsk;

extern char** environ;

// GCC pairs the replaced operators with the library's and warns; they match here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Every allocation through operator new is counted, so a frame's allocations are a figure too.
// With VORSK_BENCH_ALLOC_TRACE set, the frame loop's allocations are printed with their callers.
namespace {
std::atomic<long long> g_allocations{0};
bool g_trace = false;
thread_local bool t_inTrace = false;
void TraceAllocation() {
    t_inTrace = true;
    void* frames[12];
    int n = backtrace(frames, 12);
    backtrace_symbols_fd(frames, n, 2);
    const char line[] = "----\n";
    (void)!write(2, line, sizeof line - 1);
    t_inTrace = false;
}
}  // namespace
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_trace && !t_inTrace) TraceAllocation();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

namespace fs = std::filesystem;

std::string AssetsDir() {
    if (const char* dir = std::getenv("VORSK_ASSETS")) return dir;
    return "assets";
}

using bench::QuietLog;

bool InGame(engine::Engine& engine) {
    const engine::Scene* scene = engine.scenes().GetActiveScene();
    return scene && scene->name() == "Game";
}

// A first-run boot (empty data folder), headless, as `vorsk --headless` does it.
struct Game {
    fs::path data;
    std::unique_ptr<engine::Engine> engine;
    int bootFrames = 0;

    // The process id in the folder's name: runs side by side (a before and an after build) must
    // not empty each other's data folder.
    explicit Game(const std::string& tag)
        : data(fs::temp_directory_path() /
               ("vorsk-game-bench-" + tag + "-" + std::to_string(static_cast<long>(getpid())))) {
        fs::remove_all(data);
        fs::create_directories(data);
        ioc::Context::ResetFirstContext();
        engine::EngineOptions options;
        options.headless = true;
        options.seed = 11;
        engine = std::make_unique<engine::Engine>(options);
        app::AppOptions appOptions;
        app::InstallModules(*engine, appOptions, AssetsDir(), data.string(), false);
        engine::RenderSystem::Install(*engine, nullptr);
        engine->scenes().LoadScene(0);
    }
    ~Game() {
        engine::RenderSystem::Uninstall();
        engine.reset();
        std::error_code ignored;
        fs::remove_all(data, ignored);
    }
    // Frames until the game scene is active and has run one frame; false when it never comes.
    bool Boot(int limit = 600) {
        while (!InGame(*engine) && bootFrames < limit) {
            engine->Step();
            ++bootFrames;
        }
        if (!InGame(*engine)) return false;
        engine->Step();  // the game scene's first frame
        ++bootFrames;
        return true;
    }
};

std::shared_ptr<OpenWindowSignal> OpenSignal() {
    ioc::Context* app = ioc::Context::firstContext();
    return app ? app->injectionBinder().GetInstance<OpenWindowSignal>() : nullptr;
}

int OpenPopups() {
    ioc::Context* app = ioc::Context::firstContext();
    auto model = app ? app->injectionBinder().GetInstance<IWindowsModel>() : nullptr;
    return model ? model->GetOpenWindowsCount(WindowLayers::Popup) : 0;
}

// One frame of the game in play: squads at their bases, `visitors` visitors walking and working,
// the HUD markers of the scene, the statistics popup open.
void BM_GameFrame(benchmark::State& state) {
    QuietLog quiet;
    const int visitors = static_cast<int>(state.range(0));
    Game game("frame");
    if (!game.Boot()) {
        state.SkipWithError("the game scene did not become active");
        return;
    }
    engine::Engine& engine = *game.engine;
    auto* controller = engine::FindFirstObjectOfType<VorskCharactersController>();
    if (!controller || controller->visitorAreas.empty() || !controller->visitorAreas[0]) {
        state.SkipWithError("the game scene has no visitor controller with an area");
        return;
    }
    // Room for every visitor and all of them at once; the controller's own routine would spawn a
    // few every couple of seconds, after a visitor has left. The benchmark fills up again after
    // every frame, so each timed frame has `visitors`.
    controller->Crowd(visitors);
    if (auto open = OpenSignal())
        open->Dispatch(MakePopupRequest<StatisticsPopup>(std::make_shared<StatisticsPopupOption>()));
    engine.RunFor(2.0);  // everyone under way, the popup shown
    controller->FillUp();

    const long long before = g_allocations.load();
    g_trace = std::getenv("VORSK_BENCH_ALLOC_TRACE") != nullptr;
    size_t fewest = controller->charactersInScene().size();
    for (auto _ : state) {
        engine.Step();
        controller->FillUp();
        fewest = std::min(fewest, controller->charactersInScene().size());
    }
    g_trace = false;
    const long long allocations = g_allocations.load() - before;

    auto* hud = engine::FindFirstObjectOfType<HudSystem>();
    // The fewest visitors any timed frame ended with: the benchmark's size, or it did not hold.
    state.counters["visitors"] = static_cast<double>(fewest);
    if (static_cast<int>(fewest) != visitors)
        state.SkipWithError("the frames did not all have the asked number of visitors");
    state.counters["squads"] = static_cast<double>(engine.FindObjectsOfType<SquadManager>().size());
    state.counters["hud"] = hud ? static_cast<double>(hud->LiveCount()) : 0.0;
    state.counters["popups"] = OpenPopups();
    state.counters["allocs/frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GameFrame)->Arg(20)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The boot inside a process: engine, modules and assets installed, the application scene loaded,
// the boot sequence run, the game scene loaded and its first frame run.
void BM_BootToGameFrame(benchmark::State& state) {
    QuietLog quiet;
    int frames = 0;
    for (auto _ : state) {
        auto game = std::make_unique<Game>("boot");
        if (!game->Boot()) {
            state.SkipWithError("the game scene did not become active");
            return;
        }
        frames = game->bootFrames;
        state.PauseTiming();  // tearing the game down is not part of the boot
        game.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_BootToGameFrame)->Unit(benchmark::kMillisecond);

// The real binary from exec to the game scene's first frame (the frame count the boot above
// needs), plus its exit. The binary is the "vorsk" next to the bench.
void BM_ProcessBootToGameFrame(benchmark::State& state) {
    int frames = 0;
    {
        QuietLog quiet;
        Game game("count");
        if (!game.Boot()) {
            state.SkipWithError("the game scene did not become active");
            return;
        }
        frames = game.bootFrames;
    }
    const std::string binary = (fs::current_path() / "vorsk").string();
    if (!fs::exists(binary)) {
        state.SkipWithError("no vorsk binary in the working folder (run from the build folder)");
        return;
    }
    const fs::path data = fs::temp_directory_path() / "vorsk-game-bench-process";
    std::vector<std::string> args = {binary,     "--headless", "--frames",    std::to_string(frames),
                                     "--seed",   "11",         "--log-level", "error",
                                     "--assets", AssetsDir(),  "--data-dir",  data.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(data);  // a first run each time
        state.ResumeTiming();
        pid_t pid = 0;
        if (posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start vorsk");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("vorsk did not exit cleanly");
            return;
        }
    }
    fs::remove_all(data);
    state.counters["frames"] = frames;
}
BENCHMARK(BM_ProcessBootToGameFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

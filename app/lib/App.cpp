#include "app/lib/App.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "app/lib/AppLog.h"
#include "app/lib/CheatHooks.h"
#include "app/lib/FrameStats.h"
#include "app/lib/GameEvents.h"
#include "app/lib/Options.h"
#include "app/lib/Platform.h"
#include "app/lib/Script.h"
#include "app/lib/ScriptPlayer.h"
#include "app/lib/Window.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/DropReport.h"
#include "engine/input/Input.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/Storage.h"
#include "engine/ui/UiSnapshot.h"
#include "game/world/VorskCharactersController.h"
#include "rendering/outline/OrvikFoamOutlineFeature.h"
#include "rendering/outline/OrvikOutlineFeature.h"
#include "rendering/outline/OutlinePipeline.h"
#include "sdk/api/SDKLaunchOptions.h"

using namespace vorsk;

namespace app {

namespace {

constexpr double kTimeEpsilon = 1e-6;
// A window frame never advances game time by more than this, so a stall does not leap the game.
constexpr double kMaxWindowDelta = 1.0 / 3.0;

std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", s);
    return buf;
}

using Clock = std::chrono::steady_clock;

// The signal that asked the run to stop (SIGINT, SIGTERM), 0 while none did. The handler only
// stores it; the loop ends after the frame it is in, as the script's quit does.
volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void OnStopSignal(int signal) {
    gStopSignal = signal;
}

// SA_RESETHAND: a second signal while the run winds down ends the process the default way;
// SA_RESTART: the signal does not fail a read or write under way.
void InstallStopSignals() {
    gStopSignal = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void RestoreStopSignals() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

double Since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// The render system's share of the last step, and the outline features' share of that.
void RenderShare(double& submission, double& outline) {
    submission = outline = 0;
    const engine::RenderSystem* render = engine::RenderSystem::Get();
    if (!render || !render->enabled) return;
    submission = render->stats().submissionSeconds;
    const auto& features = render->features();
    const auto& seconds = render->stats().featureSeconds;
    for (size_t i = 0; i < features.size() && i < seconds.size(); ++i)
        if (dynamic_cast<const rendering::OrvikOutlineFeature*>(features[i].get()) ||
            dynamic_cast<const rendering::OrvikFoamOutlineFeature*>(features[i].get()))
            outline += seconds[i];
}

struct RunState {
    engine::Engine& engine;
    const AppOptions& options;
    EngineScriptTarget& target;
    ScriptPlayer* player;
    std::optional<double> demoEnd;
    FrameStats* stats = nullptr;
    GameEvents* events = nullptr;
    double lastStep = 0;  // seconds the last engine step took
    double intervalStart = 0;
    // Frames and unscaled seconds of the runs before a restart: the options and the script count
    // from the process's start.
    double timeBase = 0;
    int64_t frameBase = 0;

    double Now() const { return timeBase + engine::Time::unscaledTime(); }
    bool Done() const {
        if (options.frames && frameBase + engine::Time::frameCount() >= *options.frames) return true;
        const double t = Now();
        if (options.seconds && t >= *options.seconds - kTimeEpsilon) return true;
        if (demoEnd && t >= *demoEnd - kTimeEpsilon) return true;
        return gStopSignal != 0 || target.quitRequested() || engine.application().quitRequested() ||
               engine.application().restartRequested();
    }
    void Frame(double unscaled, double real) {
        // The script's events are queued before the frame so its input phase applies them.
        if (player) player->Tick(Now() + unscaled);
        const auto start = Clock::now();
        engine.Step(unscaled, real);
        lastStep = Since(start);
        if (events) events->Tick(Now());
        for (const std::string& file : target.TakeDumps()) WriteSnapshot(file);
    }
    // After the frame is presented (headless: nothing to present).
    void Measured(double presentation) {
        if (!stats) return;
        FrameSample s;
        RenderShare(s.submission, s.outline);
        s.simulation = std::max(0.0, lastStep - s.submission);
        s.presentation = presentation;
        stats->Add(s);
        const double now = engine::Time::unscaledTime();
        if (now - intervalStart >= options.statsEvery - kTimeEpsilon) {
            engine::Log::Info(FrameStats::Line(stats->SummarizeInterval(), now - intervalStart));
            stats->StartInterval();
            intervalStart = now;
        }
    }
};

void RunHeadless(RunState& run) {
    const double dt = run.options.dt;
    while (!run.Done()) {
        run.Frame(dt, dt);
        run.Measured(0);
    }
}

void RunWindow(RunState& run, Window& window) {
    auto last = Clock::now() - std::chrono::microseconds(16667);
    while (!run.Done()) {
        if (!window.PumpEvents(run.engine)) {
            engine::Log::Info("Window closed");
            break;
        }
        const auto start = Clock::now();
        const double real = std::chrono::duration<double>(start - last).count();
        last = start;
        // A given step replaces the wall clock: the same script gives the same frames.
        if (run.options.dtGiven)
            run.Frame(run.options.dt, run.options.dt);
        else
            run.Frame(std::min(real, kMaxWindowDelta), real);
        const auto presentStart = Clock::now();
        window.Present();
        if (run.stats)
            if (auto* render = engine::RenderSystem::Get()) render->backend().Finish();
        run.Measured(Since(presentStart));
        int fps = run.engine.application().targetFrameRate();
        if (fps <= 0) fps = 60;
        std::this_thread::sleep_until(
            start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps)));
    }
}

}  // namespace

std::vector<engine::SnapshotKey> AddAppSnapshotKeys(engine::Engine& engine) {
    std::vector<engine::SnapshotKey> keys;
    keys.emplace_back("frame", [] { return nlohmann::json(engine::Time::frameCount()); });
    keys.emplace_back("time", [] { return nlohmann::json(engine::Time::time()); });
    keys.emplace_back("realTime", [] { return nlohmann::json(engine::Time::realtimeSinceStartup()); });
    keys.emplace_back("scene", [&engine] {
        engine::Scene* s = engine.scenes().GetActiveScene();
        return s ? nlohmann::json(s->name()) : nlohmann::json(nullptr);
    });
    keys.emplace_back("objects", [&engine] { return nlohmann::json(engine.liveObjectCount()); });
    keys.emplace_back("ui", [] { return engine::UiSnapshot(); });
    return keys;
}

bool WriteSnapshot(const std::string& file) {
    const std::string text = engine::Snapshot::Collect().dump(2) + "\n";
    if (file == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        return true;
    }
    std::string error;
    if (!engine::Storage::WriteFileAtomic(file, text, &error)) {
        engine::Log::Error("Cannot write the snapshot to " + file + ": " + error);
        return false;
    }
    return true;
}

int Main(int argc, char** argv) {
    AppOptions options;
    if (auto code = ParseCommandLine(argc, argv, options, std::cout, std::cerr)) return *code;

    // Everything that can be wrong with the input is reported before the first frame.
    std::optional<Script> script;
    if (!options.script.empty()) {
        ScriptParseResult parsed = LoadScript(options.script);
        if (!parsed.ok()) {
            for (const std::string& e : parsed.errors) std::cerr << e << "\n";
            return kExitUsage;
        }
        script = std::move(parsed.script);
    }
    std::string tried;
    const std::string assetsDir = ResolveAssetsDir(options.assetsDir, tried);
    if (assetsDir.empty()) {
        std::cerr << "vorsk: assets folder not found: " << tried << " (give one with --assets DIR)\n";
        return kExitUsage;
    }
    if (std::string problem = AssetsProblem(assetsDir); !problem.empty()) {
        std::cerr << "vorsk: no scenes in the assets folder " << assetsDir << ": " << problem
                  << " (give the built assets with --assets DIR)\n";
        return kExitUsage;
    }

    AppLog log(options.logLevel);
    const std::string dataDir =
        options.dataDir.empty() ? engine::Storage::DefaultDataPath() : options.dataDir;
    // Set before the log opens: the log is the first file named in the data folder.
    engine::DataPaths::SetRoot(dataDir);
    if (!engine::Storage::EnsureDirectory(dataDir)) {
        engine::Log::Error("Cannot create the data folder " + dataDir);
        return kExitFailure;
    }
    log.OpenFile(engine::DataPaths::LogFile());

    // Before the window opens: SDL then leaves these signals to us.
    InstallStopSignals();
    struct RestoreSignals {
        ~RestoreSignals() { RestoreStopSignals(); }
    } restoreSignals;

    std::unique_ptr<Window> window;
    if (!options.headless) {
        std::string problem;
        window = Window::Open(options.width, options.height, problem);
        if (!window) {
            if (HasDisplay())
                engine::Log::Warning("No window (" + problem + "); running headless");
            else
                engine::Log::Info("No display; running headless");
            if (!options.screenshot.empty()) {
                engine::Log::Error("--screenshot needs a window; nothing was run");
                return kExitFailure;
            }
        }
    }

    // Nothing says when to stop: a demo run long enough to see the start-up (and the script).
    const bool demo = !window && !options.frames && !options.seconds && !(script && script->hasQuit());
    if (demo && !options.logLevelGiven) log.ShowWarningsAndShownLines();

    const uint32_t seed = options.seed ? *options.seed : std::random_device{}();
    // The script, the stats and the counts outlive a restart (a progress reset starts the game
    // afresh in the same process and window).
    std::optional<ScriptPlayer> player;
    std::optional<EngineScriptTarget> target;
    std::optional<FrameStats> stats;
    double timeBase = 0;
    int64_t frameBase = 0;
    std::optional<GameEvents> events;  // the demo's lines on standard error
    int code = kExitOk;
    for (bool first = true;; first = false) {
        std::function<void()> between;
        {
            engine::EngineOptions engineOptions;
            engineOptions.headless = !window;
            engineOptions.seed = seed;
            engine::Engine engine(engineOptions);
            InstallModules(engine, options, assetsDir, dataDir, window != nullptr);
            if (options.safeArea) {
                const auto& r = *options.safeArea;
                engine::Screen::SetSafeArea({r[0], r[1], r[2], r[3]});
            }
            if (!options.deviceModel.empty()) engine::SystemInfo::SetDeviceModel(options.deviceModel);
            // The renderer draws in the window's GL context, or runs its passes without drawing headless.
            engine::RenderSystem& render =
                engine::RenderSystem::Install(engine, window ? window->nativeWindow() : nullptr);
            rendering::AddOutlineFeatures(render);
            auto snapshotKeys = AddAppSnapshotKeys(engine);
            if (options.stats) {
                if (!stats) stats.emplace();
                render.finishForTiming = true;
                snapshotKeys.emplace_back("stats",
                                          [&stats] { return FrameStats::ToJson(stats->Summarize()); });
            }

            std::ostringstream start;
            start << "Vorsk " << engine.application().version() << (window ? " in a window " : " headless ")
                  << options.width << "x" << options.height << ", seed " << seed << ", data " << dataDir;
            if (!first) start << " (restarted)";
            log.Show(start.str());

            if (target)
                target->Rebind(engine);
            else
                target.emplace(engine);
            if (options.cheats) {
                target->SetCheatsEnabled(true);
                if (Cheats().enable)
                    Cheats().enable();
                else
                    engine::Log::Warning("--cheats: this build has no cheat system");
            }
            if (script && !player) player.emplace(std::move(*script), *target);
            // The game tells each drop it decides; a scripted one that nothing took is a warning.
            struct DropListenerScope {
                explicit DropListenerScope(ScriptPlayer* p) {
                    if (p) engine::SetDropListener([p](const engine::DropResult& r) { p->Dropped(r); });
                }
                ~DropListenerScope() { engine::SetDropListener(nullptr); }
            } dropListener(player ? &*player : nullptr);

            RunState run{engine,       options,
                         *target,      player ? &*player : nullptr,
                         std::nullopt, stats ? &*stats : nullptr};
            run.timeBase = timeBase;
            run.frameBase = frameBase;
            if (first && demo) {
                run.demoEnd = std::max(kDemoSeconds, player ? player->script().endTime() + 0.5 : 0.0);
                log.Show("Running a " + Seconds(*run.demoEnd) +
                         " s headless demo (--frames or --seconds set the length)");
                events.emplace([&log](const std::string& line) { log.Show(line); });
            }
            run.events = events ? &*events : nullptr;

            // The SDK bundle reads these when its core starts in the first scene.
            auto& sdk = OrvikSDK::SDKLaunchOptions::Current();
            if (!options.geoUrl.empty()) sdk.geoUrl = options.geoUrl;
            sdk.consentFlow = options.consentFlow;
            sdk.forcedLaw = options.forcedLaw;

            // --visitors: once a game scene's visitor controller runs (again after a reload), the crowd.
            int crowdHook = -1;
            engine::Ref<vorsk::VorskCharactersController> crowded;
            if (options.visitors)
                crowdHook = engine.AddPhase(engine::FramePhase::Routines, [&crowded, n = *options.visitors] {
                    if (crowded) return;
                    auto* c = engine::FindFirstObjectOfType<vorsk::VorskCharactersController>();
                    if (!c || !c->pool()) return;
                    crowded = engine::Ref<vorsk::VorskCharactersController>(c);
                    c->Crowd(n);
                    engine::Log::Info("Crowd of " + std::to_string(n) + " visitors: " +
                                      std::to_string(c->charactersInScene().size()) + " in the scene");
                });

            // The scene manager logs why when the first scene cannot load; the loop runs anyway.
            engine.scenes().LoadScene(0);

            if (window)
                RunWindow(run, *window);
            else
                RunHeadless(run);

            if (crowdHook >= 0) engine.RemovePhase(crowdHook);
            const bool restart = engine.application().restartRequested() && gStopSignal == 0 &&
                                 !target->quitRequested() && !engine.application().quitRequested();
            if (gStopSignal != 0)
                log.Show(std::string("Stopped by ") + (gStopSignal == SIGINT ? "SIGINT" : "SIGTERM"));
            // Every end of a run is a quit: the save service writes every record on it.
            engine.application().NotifyQuit();
            timeBase = run.Now();
            frameBase += engine::Time::frameCount();
            if (restart) {
                log.Show("Restarting after " + std::to_string(frameBase) + " frames, " + Seconds(timeBase) +
                         " s of unscaled time");
                between = engine.application().TakeRestartAction();
                if (!between) between = [] {};
            } else {
                log.Show("Stopped after " + std::to_string(frameBase) + " frames, " + Seconds(timeBase) +
                         " s of unscaled time");
                if (stats) {
                    const std::string heading =
                        std::string("Frame time (") + (window ? "window " : "headless ") +
                        std::to_string(options.width) + "x" + std::to_string(options.height) + ", " +
                        render.backend().name() + " backend)";
                    for (const std::string& line : FrameStats::Block(stats->Summarize(), heading))
                        engine::Log::Info(line);
                }
                if (!options.dump.empty() && !WriteSnapshot(options.dump)) code = kExitFailure;
                if (!options.screenshot.empty() && !render.SaveScreenshot(options.screenshot))
                    code = kExitFailure;
            }
            // GL objects go while the window's context still exists.
            engine::RenderSystem::Uninstall();
        }
        if (!between) break;
        between();
    }
    return code;
}

}  // namespace app

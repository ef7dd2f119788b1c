// The cost of the container: a boot of the application context with every package there is, from
// the root's creation (fallbacks, packages, sequence built) to the end of the boot sequence.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "frame/AppContext.h"
#include "frame/AppRoot.h"
#include "frame/BootSignals.h"
#include "frame/GeneralConfigInstaller.h"
#include "frame/InjectCommand.h"
#include "frame/InstallerContext.h"
#include "frame/InstallerContextView.h"
#include "frame/LazyInjectEngine.h"
#include "frame/LoadingScreenView.h"

#if VORSK_HAS_MODULE_persistence && __has_include("persistence/SavePackageInstaller.h")
#include "persistence/SavePackageInstaller.h"
#define HAVE_SAVE_PACKAGE 1
#endif
#if (VORSK_HAS_MODULE_frame_camera || !__has_include("frame/camera/CMakeLists.txt")) && \
     __has_include("frame/camera/CameraManagerInstaller.h")
#include "frame/camera/CameraManagerInstaller.h"
#define HAVE_CAMERA_PACKAGE 1
#endif
#if VORSK_HAS_MODULE_ui && __has_include("ui/windows/WindowsPackageInstaller.h")
#include "ui/windows/WindowsPackageInstaller.h"
#define HAVE_WINDOWS_PACKAGE 1
#endif
#if VORSK_HAS_MODULE_sdk && __has_include("sdk/SDKBundlePackageInstaller.h")
#include "sdk/SDKBundlePackageInstaller.h"
#define HAVE_SDK_PACKAGE 1
#endif
#if VORSK_HAS_MODULE_cheats && __has_include("cheats/CheatPackageInstaller.h")
#include "cheats/CheatPackageInstaller.h"
#define HAVE_CHEAT_PACKAGE 1
#endif
#if VORSK_HAS_MODULE_game && __has_include("game/economy/GeneralInstaller.h")
#include "game/economy/GeneralInstaller.h"
#define HAVE_GENERAL_PACKAGE 1
#endif

namespace {

template <class T>
void AddPackage(engine::GameObject& go, AppRoot& root) {
    auto* child = engine::GameObject::Create(engine::TypeName<T>(), &go.transform());
    auto* p = child->template AddComponent<T>();
    root.Installers.push_back(p);
}

// Application scene with every package, then an empty game scene.
void UseScenes(engine::Engine& engine) {
    engine.scenes().SetBuildList({{"Application", "Scenes/Application"}, {"Game", "Scenes/Game"}});
    engine.scenes().SetLoader([](engine::Scene& scene, const std::string&) {
        if (scene.buildIndex() != 0) return;
        auto* go = engine::GameObject::Create("Application");
        auto* root = go->AddComponent<AppRoot>();
#if HAVE_SAVE_PACKAGE
        AddPackage<SavePackageInstaller>(*go, *root);
#endif
        AddPackage<GeneralConfigInstaller>(*go, *root);
#if HAVE_CAMERA_PACKAGE
        AddPackage<CameraManagerInstaller>(*go, *root);
#endif
#if HAVE_WINDOWS_PACKAGE
        AddPackage<WindowsPackageInstaller>(*go, *root);
#endif
#if HAVE_SDK_PACKAGE
        AddPackage<SDKBundlePackageInstaller>(*go, *root);
#endif
#if HAVE_CHEAT_PACKAGE
        AddPackage<CheatPackageInstaller>(*go, *root);
#endif
#if HAVE_GENERAL_PACKAGE
        AddPackage<GeneralInstaller>(*go, *root);
#endif
        engine::GameObject::Create("LoadingScreen", &go->transform())->AddComponent<LoadingScreenView>();
    });
}

// Drops the boot's log lines so the sinks are not what is measured.
class QuietLog {
  public:
    QuietLog() : _id(engine::Log::AddSink([](engine::LogLevel, std::string_view) {})) {}
    ~QuietLog() { engine::Log::RemoveSink(_id); }

  private:
    int _id;
};

void BM_AppContextBoot(benchmark::State& state) {
    QuietLog quiet;
    for (auto _ : state) {
        state.PauseTiming();
        ioc::Context::ResetFirstContext();
        LazyInjectEngine::Reset();
        auto engine = std::make_unique<engine::Engine>();
        UseScenes(*engine);
        state.ResumeTiming();

        engine->scenes().LoadScene(0);  // the root binds everything
        auto* root = engine->FindFirstObjectOfType<AppRoot>();
        // Launch and run the sequence; the scene load completes a few frames later.
        int frames = 0;
        while (root->appContext()->manifest().Cursor() <= root->appContext()->manifest().Count() &&
               frames < 100) {
            engine->Step();
            ++frames;
        }
        benchmark::DoNotOptimize(frames);

        state.PauseTiming();
        engine.reset();
        LazyInjectEngine::Reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AppContextBoot)->Unit(benchmark::kMicrosecond);

// The container alone: N packages of ten bindings and two boot commands each.
struct Dep {};
template <int N>
struct Svc {
    ioc::Inject<Dep> dep;
};

class SyntheticPackage : public Installer {
  public:
    SyntheticPackage() {
        bootSequenceCommands = std::vector<CommandType>{CommandType::Of<InjectCommand<Svc<0>>>(),
                                                        CommandType::Of<InjectCommand<Svc<1>>>()};
    }

  protected:
    void MapInjections() override {
        InjectionBinder->Bind<Dep>().ToSingleton();
        InjectionBinder->Bind<Svc<0>>().ToSingleton();
        InjectionBinder->Bind<Svc<1>>().ToSingleton();
        InjectionBinder->Bind<Svc<2>>().ToSingleton().CrossContext();
        InjectionBinder->Bind<Svc<3>>().ToSingleton().CrossContext();
        InjectionBinder->Bind<Svc<4>>();
        InjectionBinder->Bind<Svc<5>>();
        InjectionBinder->Bind<Svc<6>>().ToSingleton();
        InjectionBinder->Bind<Svc<7>>().ToSingleton();
        InjectionBinder->Bind<Svc<8>>().ToSingleton();
    }
    void MapMediators() override {}
    void MapCommands() override {}
};

void BM_InstallerContextPackages(benchmark::State& state) {
    QuietLog quiet;
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        ioc::Context::ResetFirstContext();
        auto engine = std::make_unique<engine::Engine>();
        auto* go = engine::GameObject::Create("Root");
        auto* view = go->AddComponent<InstallerContextView>();
        for (int i = 0; i < n; ++i)
            view->Installers.push_back(
                engine::GameObject::Create("p", &go->transform())->AddComponent<SyntheticPackage>());
        state.ResumeTiming();

        auto* ctx = ioc::Context::Create<InstallerContext>(*view, ioc::ContextStartupFlags::Automatic);
        benchmark::DoNotOptimize(ctx->manifest().Cursor());

        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_InstallerContextPackages)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

// The cost of the container: a boot of the application context with every package there is, from
// the root's creation (fallbacks, packages, sequence built) to the end of the boot sequence.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/QuietLog.h"
#include "engine/core/Engine.h"
#include "frame/config/GeneralConfigInstaller.h"
#include "frame/loading/LoadingScreenView.h"
#include "kit/BootSignals.h"
#include "kit/InjectCommand.h"
#include "kit/InstallerContext.h"
#include "kit/InstallerContextView.h"
#include "kit/LazyInjectEngine.h"
#include "root/AppContext.h"
#include "root/AppRoot.h"

#include "cheats/package/CheatPackage.h"
#include "frame/camera/CameraManagerInstaller.h"
#include "game/economy/GeneralInstaller.h"
#include "persistence/SavePackageInstaller.h"
#include "sdk/bundle/SDKBundlePackageInstaller.h"
#include "ui/windows/WindowsPackageInstaller.h"

using namespace vorsk;

namespace {

// Times two boots: the application scene with its seven packages, and a bare container with a
// chosen number of identical synthetic packages. In the first, the scene loader hangs each package
// under the application object and lists it in the root's Installers, then the benchmark steps the
// engine until the manifest's cursor has passed its count. The second creates the context directly
// and steps no frame. Both set up and tear down with the timer paused, and both reset the static
// first context before each iteration, because it does not belong to the engine that is rebuilt.
template <class T>
void AddPackage(engine::GameObject& go, AppRoot& root) {
    auto* child = engine::GameObject::Create(engine::TypeName<T>(), &go.transform());
    auto* p = child->template AddComponent<T>();
    root.Installers.push_back(p);
}

// Application scene with every package, then an empty game scene.
void UseScenes(engine::Engine& engine) {
    // The loader below tells the scenes apart by build index alone, so Application has to stay
    // first in this list.
    engine.scenes().SetBuildList({{"Application", "Scenes/Application"}, {"Game", "Scenes/Game"}});
    engine.scenes().SetLoader([](engine::Scene& scene, const std::string&) {
        if (scene.buildIndex() != 0) return;
        auto* go = engine::GameObject::Create("Application");
        auto* root = go->AddComponent<AppRoot>();
        AddPackage<SavePackageInstaller>(*go, *root);
        AddPackage<GeneralConfigInstaller>(*go, *root);
        AddPackage<CameraManagerInstaller>(*go, *root);
        AddPackage<WindowsPackageInstaller>(*go, *root);
        AddPackage<SDKBundlePackageInstaller>(*go, *root);
        AddPackage<CheatPackageInstaller>(*go, *root);
        AddPackage<GeneralInstaller>(*go, *root);
        engine::GameObject::Create("LoadingScreen", &go->transform())->AddComponent<LoadingScreenView>();
    });
}

using bench::QuietLog;

void BM_AppContextBoot(benchmark::State& state) {
    QuietLog quiet;
    for (auto _ : state) {
        state.PauseTiming();
        ioc::Context::ResetFirstContext();
        // This state is static as well. It is cleared here and again after the engine is
        // destroyed, so each boot starts from the same point.
        LazyInjectEngine::Reset();
        auto engine = std::make_unique<engine::Engine>();
        UseScenes(*engine);
        state.ResumeTiming();

        engine->scenes().LoadScene(0);  // the root binds everything
        auto* root = engine->FindFirstObjectOfType<AppRoot>();
        // Launch and run the sequence; the scene load completes a few frames later.
        int frames = 0;
        // The loop still runs while the cursor equals the count and ends one past it: with a count
        // of 5 it stops when the cursor reads 6. The cap of 100 frames ends the wait for a boot
        // that stalls.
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
// N does nothing but make each instantiation a type of its own, so one template gives as many
// separate binding keys as the package needs.
template <int N>
struct Svc {
    ioc::Inject<Dep> dep;
};

class SyntheticPackage : public Installer {
  public:
    // The commands are set in the constructor, so they are in place as soon as AddComponent
    // returns, before the context is created. Both name services that MapInjections binds.
    SyntheticPackage() {
        bootSequenceCommands = std::vector<CommandType>{CommandType::Of<InjectCommand<Svc<0>>>(),
                                                        CommandType::Of<InjectCommand<Svc<1>>>()};
    }

  protected:
    // The ten bindings are a mix: six plain singletons, two cross-context singletons and two
    // without ToSingleton. Every package has the same ten types, so more packages repeat the keys
    // and add no new ones.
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

        // Only this creation and the read of the cursor are timed; the objects and packages were
        // made while the timer was paused.
        auto* ctx = ioc::Context::Create<InstallerContext>(*view, ioc::ContextStartupFlags::Automatic);
        benchmark::DoNotOptimize(ctx->manifest().Cursor());

        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}
// Each size is ten times the one before, so a cost that grows in step with the packages shows as
// about ten times the time.
BENCHMARK(BM_InstallerContextPackages)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

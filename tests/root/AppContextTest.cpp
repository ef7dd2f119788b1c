/*
 * Boots the application context in a simulated engine and checks what it binds, which commands it
 * runs and how the loading screen follows them. The fixture installs a scene loader that builds
 * the application root from a setup struct, so a test fills in the struct, loads scene 0 and then
 * steps the engine. Loading creates the context and its bindings; the boot sequence runs in the
 * first step after it, which leaves a gap for adding listeners. The first context, the lazy
 * injection cache and the instance counter are static and are reset for each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "frame/config/GeneralConfigInstaller.h"
#include "frame/config/NullGeneralConfig.h"
#include "frame/loading/LoadingScreenParts.h"
#include "frame/loading/LoadingScreenView.h"
#include "kit/BootSignals.h"
#include "kit/DebugView.h"
#include "kit/DispatchCommand.h"
#include "kit/InjectCommand.h"
#include "kit/LazyInjectEngine.h"
#include "root/AppContext.h"
#include "root/AppRoot.h"
#include "root/Fallbacks.h"
#include "root/LoadNextSceneCommand.h"
#include "utilities/UtilitiesPackageInstaller.h"

#include "persistence/NullSaveService.h"
#include "sdk/api/NullAdvertisingAdapter.h"
#include "sdk/api/orviksdk/NullAcquisition.h"
#include "sdk/api/sdkbundle/NullAcquisition.h"
#include "ui/windows/NullWindowsTutorialModel.h"
#include "utilities/CoroutineProvider.h"
#include "utilities/NullCoroutineProvider.h"

using namespace vorsk;

namespace {

// Counts its constructions, so the tests can tell a cached or shared instance from a new one.
struct Service {
    static inline int made = 0;
    Service() { ++made; }
};

class ReadySignal : public ioc::Signal<> {};

// A package that contributes `count` boot commands.
class CommandsPackage : public Installer {
  public:
    // With a count of 0 the optional command list stays unset. Otherwise the list gets one inject
    // command and count minus one dispatch commands, so 4 gives one inject and three dispatches.
    explicit CommandsPackage(int count = 0) {
        if (count == 0) return;
        bootSequenceCommands.emplace();
        bootSequenceCommands->push_back(CommandType::Of<InjectCommand<Service>>());
        for (int i = 1; i < count; ++i)
            bootSequenceCommands->push_back(CommandType::Of<DispatchCommand<ReadySignal>>());
    }

  protected:
    // The service is shared with other contexts, while the signal stays inside the context that
    // installs the package.
    void MapInjections() override {
        InjectionBinder->Bind<Service>().ToSingleton().CrossContext();
        InjectionBinder->Bind<ReadySignal>().ToSingleton();
    }
    void MapMediators() override {}
    void MapCommands() override {}
};

// Read by the loader when the scene loads, not when the loader is installed, so a test may still
// change it after UseScenes as long as LoadScene has not run.
struct SceneSetup {
    std::function<void(engine::GameObject& root)> app;  // extra objects of the application scene
    int packageCommands = 0;
    bool withGeneralConfig = true;
};

class AppContextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Whether a context is the first one is remembered statically; without this reset,
        // contexts in later tests would not count as first.
        ioc::Context::ResetFirstContext();
        LazyInjectEngine::Reset();
        Service::made = 0;
    }
    void TearDown() override { LazyInjectEngine::Reset(); }

    // The application scene: the root with its listed packages (and whatever `setup.app` adds).
    void UseScenes(int sceneCount) {
        std::vector<engine::SceneInfo> list{{"Application", "Scenes/Application"}, {"Game", "Scenes/Game"}};
        // With 1 only the application scene is left, so nothing follows it; with 2 the game scene
        // does.
        list.resize(sceneCount);
        engine.scenes().SetBuildList(list);
        engine.scenes().SetLoader([this](engine::Scene& scene, const std::string&) {
            // The game scene stays empty; being loaded is all the tests need of it.
            if (scene.buildIndex() != 0) return;
            auto* go = engine::GameObject::Create("Application");
            auto* root = go->AddComponent<AppRoot>();
            // Grows with each load of the application scene, so entering it twice puts the second
            // root at index 1.
            roots.push_back(root);
            if (setup.withGeneralConfig) {
                auto* cfg = engine::GameObject::Create("GeneralConfig", &go->transform())
                                ->AddComponent<GeneralConfigInstaller>();
                // A recognizable value that shows the package's configuration is answering and not
                // the null fallback.
                cfg->_android._privacyPolicyURL = "https://example.invalid/privacy";
                root->Installers.push_back(cfg);
            }
            if (setup.packageCommands > 0) {
                auto* p = engine::GameObject::Create("Commands", &go->transform())
                              ->AddComponent<CommandsPackage>(setup.packageCommands);
                root->Installers.push_back(p);
            }
            if (setup.app) setup.app(*go);
        });
    }

    std::vector<std::string> BootLines() const {
        std::vector<std::string> out;
        for (auto& l : log.lines())
            if (l.text.rfind("[CONTEXT", 0) == 0) out.push_back(l.text.substr(0, l.text.find(" - ")));
        return out;
    }

    engine::Engine engine;
    engine::LogCapture log;
    SceneSetup setup;
    // Plain pointers to components owned by their game objects, valid only while those objects
    // live.
    std::vector<AppRoot*> roots;
};

TEST_F(AppContextTest, BootsInstallsThePackagesAndLoadsTheGameScene) {
    UseScenes(2);
    engine.scenes().LoadScene(0);
    ASSERT_EQ(roots.size(), 1u);
    AppRoot* root = roots[0];
    AppContext* ctx = root->appContext();
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(engine.application().targetFrameRate(), 60);
    EXPECT_EQ(engine.application().sleepTimeout(), engine::Application::kNeverSleep);
    EXPECT_TRUE(ctx->isFirstContext());

    // Enough frames for the launch, the boot sequence and the load of the next scene to finish.
    engine.RunFrames(5);
    ASSERT_NE(engine.scenes().GetActiveScene(), nullptr);
    EXPECT_EQ(engine.scenes().GetActiveScene()->name(), "Game");
    // The root and its packages survived the load.
    EXPECT_EQ(root->gameObject().scene(), &engine.scenes().keptScene());
    EXPECT_EQ(root->context(), ctx);

    const std::string next = engine::QualifiedTypeNameOf(typeid(LoadNextSceneCommand));
    auto lines = BootLines();
    // Two package bindings, the end of the preparation, the execute and release of the single
    // command, and the launch. The utilities package comes first although the fixture never lists
    // it.
    ASSERT_EQ(lines.size(), 6u) << ::testing::PrintToString(log.AllTexts());
    EXPECT_THAT(lines[0],
                ::testing::HasSubstr(engine::QualifiedTypeNameOf(typeid(UtilitiesPackageInstaller))));
    EXPECT_THAT(lines[1], ::testing::StartsWith("[CONTEXT::Binding] GeneralConfig ("));
    EXPECT_EQ(lines[2], "[CONTEXT] PreExecuted time ");
    EXPECT_EQ(lines[3], "[CONTEXT::Execute] " + next);
    EXPECT_EQ(lines[4], "[CONTEXT::Release] " + next);
    EXPECT_EQ(lines[5], "[CONTEXT] Launch time ");
}

TEST_F(AppContextTest, FallbacksArePackagesRebindThemAndOtherContextsSeeTheSharedOnes) {
    UseScenes(2);
    engine.scenes().LoadScene(0);
    AppContext* app = roots[0]->appContext();
    auto& binder = app->injectionBinder();

    // The general config package rebound its interface for the application context only.
    auto cfg = binder.GetInstance<IGeneralConfig>();
    ASSERT_TRUE(cfg);
    EXPECT_EQ(cfg->PrivacyPolicyURL(), "https://example.invalid/privacy");

    auto* otherRoot = engine::GameObject::Create("Other")->AddComponent<ioc::ContextView>();
    // A plain context with no bindings of its own, so whatever it resolves must come from bindings
    // shared across contexts.
    auto* other = ioc::Context::Create<ioc::Context>(*otherRoot);
    auto save = other->injectionBinder().GetInstance<ISaveService>();
    EXPECT_NE(dynamic_cast<NullSaveService*>(save.get()), nullptr);
    EXPECT_EQ(save, binder.GetInstance<ISaveService>());  // one instance for every context
    // The utilities package replaced the routine fallback for every context.
    EXPECT_NE(
        dynamic_cast<CoroutineProvider*>(other->injectionBinder().GetInstance<ICoroutineProvider>().get()),
        nullptr);
    // Not marked for other contexts, and it replaced the shared fallback.
    EXPECT_EQ(other->injectionBinder().GetInstance<IGeneralConfig>(), nullptr);
}

TEST_F(AppContextTest, EveryRowOfTheFallbackTableIsBoundForEveryContext) {
    // Pins the size of the table: adding or removing a row means changing this number. The lookups
    // below sample some of the rows.
    EXPECT_EQ(FallbackRowCount(), 35);
    // The package would replace the shared configuration fallback with one that other contexts
    // cannot see, and the lookup of it below would return null.
    setup.withGeneralConfig = false;
    UseScenes(2);
    engine.scenes().LoadScene(0);
    auto* otherRoot = engine::GameObject::Create("Other")->AddComponent<ioc::ContextView>();
    auto& other = ioc::Context::Create<ioc::Context>(*otherRoot)->injectionBinder();
    // The two acquisition interfaces of different namespaces are separate rows.
    auto a = other.GetInstance<Core::Api::OrvikSDK::Acquisition::IAcquisition>();
    auto b = other.GetInstance<Core::Api::SDKBundle::IAcquisition>();
    EXPECT_NE(dynamic_cast<Core::Api::OrvikSDK::Acquisition::NullAcquisition*>(a.get()), nullptr);
    EXPECT_NE(dynamic_cast<Core::Api::SDKBundle::NullAcquisition*>(b.get()), nullptr);
    EXPECT_NE(dynamic_cast<NullWindowsTutorialModel*>(other.GetInstance<IWindowsTutorialModel>().get()),
              nullptr);
    EXPECT_NE(dynamic_cast<NullAdvertisingAdapter*>(other.GetInstance<IAdvertisingAdapter>().get()), nullptr);
    EXPECT_NE(dynamic_cast<NullGeneralConfig*>(other.GetInstance<IGeneralConfig>().get()), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(AppContextTest, WithoutPackagesTheSequenceIsTheNextSceneCommandAndFallbacksStand) {
    setup.withGeneralConfig = false;
    UseScenes(2);
    engine.scenes().LoadScene(0);
    AppContext* app = roots[0]->appContext();
    // The context itself adds the command that loads the next scene, so the sequence is not empty
    // even without packages.
    EXPECT_EQ(app->manifest().Count(), 1);
    EXPECT_EQ(app->manifest().CommandList[0], CommandType::Of<LoadNextSceneCommand>());
    EXPECT_NE(dynamic_cast<NullGeneralConfig*>(app->injectionBinder().GetInstance<IGeneralConfig>().get()),
              nullptr);
}

TEST_F(AppContextTest, WhenNoSceneFollowsTheSequenceEndsAtOnce) {
    UseScenes(1);
    engine.scenes().LoadScene(0);
    engine.Step();  // the root starts and launches
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[App Context] Next scene doesn't exist"));
    // The launch line comes last, so the sequence was completed and not left waiting for a scene.
    EXPECT_EQ(BootLines().back(), "[CONTEXT] Launch time ");
    EXPECT_EQ(engine.scenes().GetActiveScene()->name(), "Application");
}

TEST_F(AppContextTest, ASecondAppContextIsNotFirst) {
    UseScenes(2);
    engine.scenes().LoadScene(0);
    engine.RunFrames(5);  // now in the game scene
    // Removes the lines of the first boot, so the counts below belong to the second context alone.
    log.Clear();
    engine.scenes().LoadScene(0);  // the application scene entered again
    ASSERT_EQ(roots.size(), 2u);
    AppRoot* second = roots[1];
    AppContext* ctx = second->appContext();
    ASSERT_NE(ctx, nullptr);
    EXPECT_FALSE(ctx->isFirstContext());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AppContext must be initialized as first!"));
    // It still installed its packages and built its sequence, but adds no static access and is
    // not kept across loads.
    EXPECT_EQ(BootLines().size(), 2u);
    // The two lines counted above are the package bindings. No frame has run since the load, so
    // the sequence is built but has not started.
    EXPECT_EQ(ctx->manifest().Count(), 1);
    EXPECT_EQ(second->GetComponent<LazyInjectEngine>(), nullptr);
    EXPECT_NE(second->gameObject().scene(), &engine.scenes().keptScene());
    EXPECT_NE(roots[0]->GetComponent<LazyInjectEngine>(), nullptr);
    // Static access still leads to the first context, whose root was kept across the load.
    EXPECT_EQ(LazyInjectEngine::injectionBinder(), &roots[0]->appContext()->injectionBinder());
}

TEST_F(AppContextTest, LazyInjectEngineCachesWarnsAndKeepsItsBinder) {
    UseScenes(2);
    setup.packageCommands = 0;
    engine.scenes().LoadScene(0);
    auto& binder = roots[0]->appContext()->injectionBinder();
    // Without a singleton mark the binder would build a new object each time, so equal pointers
    // below can only come from the cache.
    binder.Bind<Service>();  // a new Service per lookup from the binder

    auto a = LazyInjectEngine::Get<Service>();
    auto b = LazyInjectEngine::Get<Service>();
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(Service::made, 1);  // the binder was asked once
    // Creates a second service, but the cache is looked at before the binder and still returns the
    // first one.
    binder.Rebind<Service>().ToValue(std::make_shared<Service>());
    EXPECT_EQ(LazyInjectEngine::Get<Service>(), a);  // the cached one stays

    // Only the commands package binds this signal, and with a count of 0 it is not installed, so
    // the lookup warns and returns null.
    EXPECT_EQ(LazyInjectEngine::Get<ReadySignal>(), nullptr);
    EXPECT_TRUE(log.Contains(
        engine::LogLevel::Warning,
        "Type " + engine::QualifiedTypeNameOf(typeid(ReadySignal)) + " is not presented in injects"));

    // A null binder is ignored and the current one stays in use; letting go of it takes a reset.
    LazyInjectEngine::SetInjectionBinder(nullptr);
    EXPECT_EQ(LazyInjectEngine::injectionBinder(), &binder);
    LazyInjectEngine::Reset();
    // The reset dropped the cached service as well, or this would still return it.
    EXPECT_EQ(LazyInjectEngine::Get<Service>(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Injection Binder is null"));
}

TEST_F(AppContextTest, BootCommandsCreateAndDispatch) {
    setup.packageCommands = 2;
    UseScenes(2);
    int ready = 0;
    engine.scenes().LoadScene(0);
    auto& binder = roots[0]->appContext()->injectionBinder();
    // Has to be added between the load and the first step, because the signal is dispatched during
    // that step.
    binder.GetInstance<ReadySignal>()->AddListener(&ready, [&] { ++ready; });
    // The binding exists already, but a singleton is not built until something asks for it.
    EXPECT_EQ(Service::made, 0);
    engine.Step();
    EXPECT_EQ(Service::made, 1);  // InjectCommand made the single instance during the sequence
    EXPECT_EQ(ready, 1);          // DispatchCommand dispatched the signal
}

// The loading screen follows the steps: 5 boot commands (4 from a package, then the next scene).
TEST_F(AppContextTest, LoadingScreenBarsFollowTheBoot) {
    setup.packageCommands = 4;
    LoadingScreenView* view = nullptr;
    setup.app = [&](engine::GameObject& root) { view = MakeLoadingScreen(&root.transform()); };
    UseScenes(2);
    engine.scenes().LoadScene(0);
    ASSERT_NE(view, nullptr);
    // Turns false once the view is destroyed, which a plain pointer could not show.
    engine::Ref<LoadingScreenView> ref(view);
    auto& binder = roots[0]->appContext()->injectionBinder();
    std::vector<float> direct;
    binder.GetInstance<NextInstallerCommandSignal>()->AddListener(
        &direct, [&](int32_t) { direct.push_back(view->_loadingProgress->value()); });
    float maxAtStart = -1;
    // Reads the maximum at the moment the signal fires, to show that the bar was already set up by
    // then.
    binder.GetInstance<PreInstallersSignal>()->AddListener(
        &maxAtStart, [&](int32_t) { maxAtStart = view->_loadingProgress->maxValue; });

    engine.Step();  // launch: the sequence runs up to the scene load
    // The maximum is the number of commands less one: five commands give 4.
    EXPECT_EQ(maxAtStart, 4);
    EXPECT_EQ(view->_animateProgress->maxValue, 4);
    engine.RunFrames(3);  // the scene loaded; the last step ran
    // The signal fires six times in this boot. The bar climbs by one to its maximum of 4 and stays
    // there for the last two.
    EXPECT_EQ(direct, (std::vector<float>{1, 2, 3, 4, 4, 4}));
    ASSERT_TRUE(ref);
    EXPECT_TRUE(view->hiding());
    EXPECT_EQ(view->_loadingProgress->value(), 4);

    engine.RunFor(0.7);  // the gliding bar fills in half the hide time
    EXPECT_FLOAT_EQ(view->_animateProgress->value(), 4);
    // The fade has just begun after its half-second delay.
    EXPECT_LT(view->_canvasGroup->alpha, 1.0f);
    EXPECT_GT(view->_canvasGroup->alpha, 0.0f);
    // Brings the time since the hiding began to about two seconds, past both the delay and the
    // fade.
    engine.RunFor(1.3);
    EXPECT_FALSE(ref);  // faded out and removed
}

TEST_F(AppContextTest, GlideSpeedDependsOnTheGap) {
    // A screen outside any context, driven directly as the mediator drives it.
    auto* view = MakeLoadingScreen();
    engine.Step();
    view->Initialize(10);
    view->SetProgress(1);  // one step: 4 s
    engine.RunFor(2.0);
    // The glide is linear: halfway through its four seconds it has covered half of the step from 0
    // to 1. The tolerance allows for whole frames.
    EXPECT_NEAR(view->_animateProgress->value(), 0.5f, 0.02f);
    // Slightly more than the remaining two seconds, so rounding to frames cannot leave the bar
    // just short of its goal.
    engine.RunFor(2.1);
    EXPECT_FLOAT_EQ(view->_animateProgress->value(), 1);
    view->SetProgress(5);  // a gap of four: 2 s
    engine.RunFor(1.0);
    // One of the two seconds has passed, so the bar is halfway from 1 to 5. A wider gap is covered
    // in less time, so the glide can catch up with the boot.
    EXPECT_NEAR(view->_animateProgress->value(), 3.0f, 0.05f);
    // The direct bar jumps to its value at once; only the other one glides.
    EXPECT_EQ(view->_loadingProgress->value(), 5);
}

TEST_F(AppContextTest, LoadingScreenThatDoesNotLoadOnStartIsGoneAtOnceAndDebugViewsToo) {
    // Declared outside the setup function, because the loader fills them in later and the checks
    // after the step need them.
    engine::Ref<LoadingScreenView> screen;
    engine::Ref<engine::GameObject> debugObject;
    setup.app = [&](engine::GameObject& root) {
        auto* v = engine::GameObject::Create("Loading", &root.transform())->AddComponent<LoadingScreenView>();
        // Set before the first step, so the view sees it when it starts.
        v->LoadOnStart = false;
        screen = v;
        auto* d = engine::GameObject::Create("Debug", &root.transform());
        d->AddComponent<DebugView>();
        // Refers to the whole game object and not to the view on it, so the check below fails if
        // just the component were removed.
        debugObject = d;
    };
    UseScenes(2);
    engine.scenes().LoadScene(0);
    engine.Step();
    EXPECT_FALSE(screen);
    EXPECT_FALSE(debugObject);
}

}  // namespace

/*
 * Tests the window services together: boot, managers per layer, opening and closing, queueing,
 * delaying, the blacklist, the tutorial block, the window list file and the snapshot. A request
 * passes the service's refusals and then opens, waits in the delay list while another window is
 * opening, or meets a busy layer, where its queue option decides. A close hides the window, clears
 * the layer in the model and lets the next queued request open. The cache keeps one hidden
 * instance per window class for reuse. Most tests share a fixture that boots a context; the boot
 * tests build their own so that they can control the order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Registry.h"
#include "engine/core/Snapshot.h"
#include "kit/InstallerContext.h"
#include "kit/InstallerContextView.h"
#include "ui/windows/NullWindowService.h"
#include "ui/windows/NullWindowsModel.h"
#include "ui/windows/WindowCacheModel.h"
#include "ui/windows/WindowTestSupport.h"
#include "ui/windows/WindowsModel.h"
#include "ui/windows/WindowsTutorialModel.h"

using namespace vorsk;

using namespace windows_test;

namespace {
// Copying a template needs its class in the registry. The names matter too: the window list file
// and the tutorial warning below use these full names, not the C++ class names.
const auto regA = engine::RegisterComponent<WindowA, BaseWindow>("Tests.Windows.WindowA");
const auto regB = engine::RegisterComponent<WindowB, BaseWindow>("Tests.Windows.WindowB");
const auto regOptions = engine::RegisterComponent<OptionsWindow, BaseWindow>("Tests.Windows.OptionsWindow");
}  // namespace

TEST_F(WindowsFixture, BootLogsAndAnInstantRequestOpensAtOnce) {
    EXPECT_TRUE(model->IsInitialized());
    int opened = 0;
    context->injectionBinder().GetInstance<HandleOpenWindowSignal>()->AddListener(
        this, [&](IBaseWindow*) { ++opened; });
    Open(Request<WindowA>());
    auto* window = dynamic_cast<WindowA*>(OpenWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->gameObject().activeSelf());
    EXPECT_TRUE(window->IsWindowInitialized());
    EXPECT_EQ(window->transform().parent(), &manager->transform());
    EXPECT_EQ(opened, 1);
    // The opening flag has to be down again by now, or the next request would be put in the delay
    // list.
    EXPECT_FALSE(service->isWindowOpening());
    EXPECT_TRUE(log.Contains(
        engine::LogLevel::Info,
        "Registering window WindowA (layer: Popup) as open. Total windows open: 1. WindowsModel"));

    // Closing keeps the instance, inactive, and the next request reuses it.
    Close(WindowLayers::Popup);
    engine.RunFor(0.5);
    EXPECT_EQ(OpenWindow(), nullptr);
    EXPECT_FALSE(window->gameObject().activeSelf());
    EXPECT_TRUE(log.Contains("Layer: Popup is closed. Total windows open: 0 WindowsModel"));
    Open(Request<WindowA>());
    EXPECT_EQ(OpenWindow(), window);
    // The count stays at 1 and the pointer is the same, so the second request made no new copy.
    EXPECT_EQ(cache->instanceCount(), 1u);
}

TEST(WindowBoot, CommandLogsItsStepsInOrder) {
    engine::Engine engine;
    engine::LogCapture log;
    // The first context is static state, so one left by an earlier test would otherwise affect
    // this one.
    ioc::Context::ResetFirstContext();
    auto* root = engine::GameObject::Create("App")->AddComponent<ioc::ContextView>();
    auto* context = ioc::Context::Create<WindowContext>(*root);
    context->injectionBinder().Create<WindowsInitializeCommand>()->Execute();
    std::vector<std::string> expected = {"[AppContext] Windows Manager Command Begin",
                                         "WindowCacheModel initialized", "WindowService initialized",
                                         "[AppContext] Windows Manager Command End"};
    // Keeps just the four expected lines in the order they came. Other log lines are ignored, but
    // a missing, repeated or swapped step makes the lists differ.
    std::vector<std::string> got;
    for (const auto& t : log.Texts(engine::LogLevel::Info))
        if (std::find(expected.begin(), expected.end(), t) != expected.end()) got.push_back(t);
    EXPECT_EQ(got, expected);
}

TEST_F(WindowsFixture, ASecondManagerForALayerKeepsTheFirst) {
    // A second manager for the same layer keeps the first.
    auto* rect = engine::RectTransform::CreateUIObject("Second", &root->transform());
    rect->gameObject().AddComponent<PopupLayerManager>();
    // The second manager registers when it starts, in this frame.
    engine.Step();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Window manager is exist with layer: Popup. WindowManagerService"));
    IWindowManager* found = nullptr;
    ASSERT_TRUE(context->injectionBinder().GetInstance<IWindowManagerService>()->TryGetWindowManager(
        WindowLayers::Popup, found));
    // The lookup fills `found` through a reference, and it must be the fixture's manager and not
    // the later one.
    EXPECT_EQ(found, manager);
}

TEST_F(WindowsFixture, TwoRequestsInOneFrameWithQueued) {
    // Without Instant the show takes several frames, so the service is still opening WindowA when
    // the second request comes.
    auto first = Request<WindowA>(AnimationOptions::None, QueueOptions::Queued);
    auto second = Request<WindowB>(AnimationOptions::None, QueueOptions::Queued);
    Open(first);
    Open(second);
    // The second waits in the delay list while the first is opening.
    EXPECT_TRUE(service->isWindowOpening());
    // The delay list and the queue are different places: the list holds requests that came while a
    // window was opening, and the queue holds those whose layer is occupied.
    ASSERT_EQ(delay->delayedWindows().size(), 1u);
    EXPECT_EQ(delay->delayedWindows()[0], second);

    engine.RunFor(0.5);  // the first finishes showing; the second finds the layer busy
    EXPECT_NE(dynamic_cast<WindowA*>(OpenWindow()), nullptr);
    EXPECT_TRUE(delay->delayedWindows().empty());
    EXPECT_EQ(queue->QueueLength(WindowLayers::Popup), 1u);
    // Reading the head of the queue does not remove it; this same request still opens after the
    // close below.
    EXPECT_EQ(queue->GetWindowFromQueue(WindowLayers::Popup), second);
    EXPECT_TRUE(log.Contains("Registering window WindowB in layer: Popup in queue. WindowQueueService"));

    Close(WindowLayers::Popup);
    // A hide and a show of about 0.35 seconds each take some 0.7 in all, so one second covers
    // both.
    engine.RunFor(1.0);  // hide, then the queued one opens and shows
    auto* b = dynamic_cast<WindowB*>(OpenWindow());
    ASSERT_NE(b, nullptr);
    // The window carries the very request object that waited, so its options have survived the
    // delay list and the queue.
    EXPECT_EQ(b->OpenOptions(), second);
    EXPECT_EQ(queue->QueueLength(WindowLayers::Popup), 0u);
}

// The queue option decides what a busy layer does with a request. With None the request is gone:
// it is neither queued nor delayed, and the open window stays.
TEST_F(WindowsFixture, NoneQueueOptionDropsTheRequestOnABusyLayer) {
    Open(Request<WindowA>());
    Open(Request<WindowB>());
    EXPECT_NE(dynamic_cast<WindowA*>(OpenWindow()), nullptr);
    EXPECT_EQ(queue->QueueLength(WindowLayers::Popup), 0u);
    EXPECT_TRUE(delay->delayedWindows().empty());
}

TEST_F(WindowsFixture, ForceWithInstantReplacesTheOpenWindow) {
    Open(Request<WindowA>());
    auto* a = dynamic_cast<WindowA*>(OpenWindow());
    ASSERT_NE(a, nullptr);
    auto forced = Request<WindowB>(AnimationOptions::Instant, QueueOptions::Force);
    Open(forced);
    // The new one is shown at once while the old one still runs its (animated) hide.
    auto* b = dynamic_cast<WindowB*>(OpenWindow());
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->IsWindowInitialized());
    // Both windows are active for a while, but only the new one is registered for the layer.
    EXPECT_TRUE(a->gameObject().activeSelf());
    engine.RunFor(0.5);
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_EQ(OpenWindow(), b);
    // The old window's hide finishes after WindowB has taken the layer. The model must see that
    // the window closing is not the registered one and leave WindowB in place, so it just warns.
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning,
                     "Window WindowA in layer: Popup is already registered as closed!. WindowsModel"));
}

// ForceQueued puts the open window's request back in the queue instead of losing it, so that
// window returns after the new one closes. The new request's animation option decides how the old
// one leaves: Instant hides it at once, None lets it shrink over several frames.
TEST_F(WindowsFixture, ForceQueuedOpensTheNewWindowAndThenTheOldOneAgain) {
    struct Case {
        AnimationOptions animation;
        bool oldHiddenAtOnce;
    };
    for (const Case c : {Case{AnimationOptions::Instant, true}, Case{AnimationOptions::None, false}}) {
        SCOPED_TRACE(static_cast<int>(c.animation));
        auto first = Request<WindowA>();
        Open(first);
        auto* a = dynamic_cast<WindowA*>(OpenWindow());
        ASSERT_NE(a, nullptr);
        Open(Request<WindowB>(c.animation, QueueOptions::ForceQueued));
        // Checked before any frame runs, since later both variants look the same.
        EXPECT_EQ(!a->gameObject().activeSelf(), c.oldHiddenAtOnce);
        engine.RunFor(1.0);
        auto* b = dynamic_cast<WindowB*>(OpenWindow());
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(a->gameObject().activeSelf());
        EXPECT_EQ(queue->GetWindowFromQueue(WindowLayers::Popup), first);

        // Hides through the window itself instead of the service, and the queue has to move on
        // this way too.
        b->Hide();  // close button path
        engine.RunFor(1.0);
        EXPECT_EQ(OpenWindow(), a);
        // The old window comes back with its original request, not with a new one made for it.
        EXPECT_EQ(a->OpenOptions(), first);
        EXPECT_EQ(queue->QueueLength(WindowLayers::Popup), 0u);
        Close(WindowLayers::Popup);
        engine.RunFor(1.0);
        // The next pass needs an empty layer, so a window left open stops the test here.
        ASSERT_EQ(OpenWindow(), nullptr);
    }
}

TEST_F(WindowsFixture, TheSameRequestObjectIsRefusedAnotherOneIsAccepted) {
    auto first = Request<WindowA>();
    Open(first);
    log.Clear();
    // Refused by object identity, which the next request shows: it is for the same class but is
    // another object, so it is queued.
    Open(first);
    EXPECT_EQ(CountOf(log, "Window is opened. WindowService"), 1);
    auto again = Request<WindowA>(AnimationOptions::Instant, QueueOptions::Queued);
    Open(again);
    // Still 1 from the first refusal, as the log was not cleared again.
    EXPECT_EQ(CountOf(log, "Window is opened. WindowService"), 1);
    EXPECT_EQ(queue->GetWindowFromQueue(WindowLayers::Popup), again);
}

// Requests are compared by identity: 0 for the same object and 1 for another, even when all
// options match. The queue relies on this to reject duplicates and to remove the right entry.
TEST_F(WindowsFixture, EqualRequestsAreDifferentRequests) {
    auto one = Request<WindowA>(AnimationOptions::Instant, QueueOptions::Queued);
    auto two = Request<WindowA>(AnimationOptions::Instant, QueueOptions::Queued);
    EXPECT_EQ(one->CompareTo(one.get()), 0);
    EXPECT_EQ(one->CompareTo(two.get()), 1);
    queue->AddOptionsToQueue(one, WindowLayers::Popup, true);
    queue->AddOptionsToQueue(two, WindowLayers::Popup, true);
    queue->AddOptionsToQueue(two, WindowLayers::Popup, true);
    EXPECT_TRUE(
        log.Contains("Window WindowA in layer: Popup is already registered in queue!. WindowQueueService"));
    // Three adds have left two entries, since the repeated `two` was refused. Removing `one`
    // leaves a single entry, which must be `two`.
    queue->RemoveOptionsFromQueue(one, WindowLayers::Popup);
    ASSERT_EQ(queue->QueueLength(WindowLayers::Popup), 1u);
    EXPECT_EQ(queue->GetWindowFromQueue(WindowLayers::Popup), two);
}

// The flag on a request lasts as long as its window is open, and it stands above the queue option,
// so even Force is refused.
TEST_F(WindowsFixture, BlacklistRefusesEveryRequestUntilItsWindowCloses) {
    auto exclusive = Request<WindowA>();
    exclusive->IsBlacklistEnabled = true;
    Open(exclusive);
    ASSERT_TRUE(service->isBlackListEnabled());
    Open(Request<WindowB>(AnimationOptions::Instant, QueueOptions::Force));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Blacklist is enabled. WindowService"));
    EXPECT_NE(dynamic_cast<WindowA*>(OpenWindow()), nullptr);
    EXPECT_TRUE(delay->delayedWindows().empty());  // dropped, not delayed

    Close(WindowLayers::Popup);
    engine.RunFor(0.5);
    // Lifted by the close itself; nothing has to reset it.
    EXPECT_FALSE(service->isBlackListEnabled());
    Open(Request<WindowB>());
    EXPECT_NE(dynamic_cast<WindowB*>(OpenWindow()), nullptr);
}

TEST_F(WindowsFixture, TutorialBlockRefusesLockedClassesWithTheirFullName) {
    tutorial->WindowsBlocked(true);
    Open(Request<WindowA>());
    EXPECT_EQ(OpenWindow(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Tutorial is enabled and window is currently blocked, window "
                             "Tests.Windows.WindowA. WindowService"));
    // A refused request must not leave the opening flag set, or later requests would wait for a
    // window that is not coming.
    EXPECT_FALSE(service->isWindowOpening());
    tutorial->UnlockWindows({typeid(WindowA)});
    // A new request object opens once its class is unlocked, although the block is still on.
    Open(Request<WindowA>());
    EXPECT_NE(OpenWindow(), nullptr);
    // Without the block the list has no effect.
    tutorial->BlockAll();
    tutorial->WindowsBlocked(false);
    // `BlockAll` has locked WindowB again, yet it opens because the block is off. Force is needed
    // since WindowA still holds the layer.
    Open(Request<WindowB>(AnimationOptions::Instant, QueueOptions::Force));
    EXPECT_NE(dynamic_cast<WindowB*>(OpenWindow()), nullptr);
}

// None and All are not real layers: None is refused with a warning, and All stands for every
// layer.
TEST_F(WindowsFixture, CloseAllAndCloseNone) {
    Close(WindowLayers::None);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Can't close None window layer. WindowService"));
    Open(Request<WindowA>());
    Close(WindowLayers::All);
    engine.RunFor(0.5);
    EXPECT_EQ(OpenWindow(), nullptr);
    EXPECT_EQ(model->GetOpenWindowsCount(WindowLayers::All), 0);
    log.Clear();
    // No window is open by now, so the whole list together logs the null window text once.
    context->injectionBinder().GetInstance<CloseMultipleWindowsSignal>()->Dispatch(
        {WindowLayers::Popup, WindowLayers::All});
    EXPECT_EQ(CountOf(log, "Window is null. WindowService"), 1);
}

TEST_F(WindowsFixture, UnknownClassAndEmptyRequest) {
    // A class without a template, so the cache has nothing to load. It stays local to show that a
    // request can name a type that was not set up.
    class Missing : public BaseWindow {
      public:
        WindowLayers WindowLayer() const override { return WindowLayers::Popup; }
    };
    Open(Request<Missing>());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Loaded window is empty. WindowCacheService"));
    Open(std::make_shared<OpenWindowRequest>());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Window options is empty. WindowService"));
    // Neither failure may leave the service in the opening state; the ordinary request that
    // follows proves that it still works.
    EXPECT_FALSE(service->isWindowOpening());
    Open(Request<WindowA>());
    EXPECT_NE(OpenWindow(), nullptr);
}

TEST_F(WindowsFixture, OpenMultipleWindowsOpensThemOneAfterAnother) {
    // The list is handled in order. WindowA is Instant and already holds the layer when WindowB is
    // looked at, so WindowB is queued.
    context->injectionBinder().GetInstance<OpenMultipleWindowsSignal>()->Dispatch(
        {Request<WindowA>(), Request<WindowB>(AnimationOptions::Instant, QueueOptions::Queued)});
    EXPECT_NE(dynamic_cast<WindowA*>(OpenWindow()), nullptr);
    EXPECT_EQ(queue->QueueLength(WindowLayers::Popup), 1u);
    Close(WindowLayers::Popup);  // the queued one is Instant, so the hide is instant too
    EXPECT_NE(dynamic_cast<WindowB*>(OpenWindow()), nullptr);
}

TEST_F(WindowsFixture, DestroyedManagerDropsItsLayerAndItsInstances) {
    Open(Request<WindowA>());
    ASSERT_EQ(cache->instanceCount(), 1u);
    // Destroying the manager takes its child windows with it, so the cache and the layer's entry
    // have to let go of them in the same call.
    engine.DestroyImmediate(&manager->gameObject());
    EXPECT_EQ(cache->instanceCount(), 0u);
    IWindowManager* found = nullptr;
    EXPECT_FALSE(context->injectionBinder().GetInstance<IWindowManagerService>()->TryGetWindowManager(
        WindowLayers::Popup, found));
    // The register no longer sees the destroyed window.
    EXPECT_EQ(OpenWindow(), nullptr);
}

// The window list file is read relative to the working directory.
class WindowListFixture : public WindowsFixture {
  protected:
    std::filesystem::path previous;
    std::filesystem::path dir;
    std::string content;

    // The working directory has to change before the model reads the list, because the path is
    // relative. `previous` is recorded only while empty: a test calls this again when the current
    // directory is already the temporary one, and saving that would lose the way back. The process
    // id keeps test runs in parallel from sharing a directory. The stream is a temporary, so the
    // file is flushed and closed at the end of its statement.
    void BeforeBoot() override {
        if (previous.empty()) previous = std::filesystem::current_path();
        dir = std::filesystem::temp_directory_path() / ("vorsk-windows-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Assets/OrvikCore/WindowsPackage");
        std::ofstream(dir / "Assets/OrvikCore/WindowsPackage/windows.json") << content;
        std::filesystem::current_path(dir);
    }
    // No manager from the fixture, so the test can add one after the list is filled; windows are
    // created when a manager registers.
    bool WithManager() const override { return false; }
    // Steps out of the directory first, since some platforms do not allow the current directory to
    // be removed.
    void TearDown() override {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(dir);
    }
};

TEST_F(WindowListFixture, WindowsMarkedLoadOnStartAreCreatedWhenTheirManagerRegisters) {
    // The file is written before the boot by the fixture; run the boot again with content.
    content = R"([{"Name":"WindowA","Type":"Tests.Windows.WindowA","LoadOnStart":true},
                  {"Name":"WindowB","Type":"Tests.Windows.WindowB","LoadOnStart":false}])";
    // A separate model reads the file, because the one in the context was already initialized with
    // the fixture's earlier content.
    WindowCacheModel fromFile;
    BeforeBoot();
    fromFile.Initialize();
    // WindowB is in the file but with `LoadOnStart` false, so one of the two entries remains.
    ASSERT_EQ(fromFile.GetWindowCache().size(), 1u);
    EXPECT_EQ(fromFile.GetWindowCache()[0], std::type_index(typeid(WindowA)));

    auto* cacheModel =
        dynamic_cast<WindowCacheModel*>(context->injectionBinder().GetInstance<IWindowCacheModel>().get());
    ASSERT_NE(cacheModel, nullptr);
    // Hands the parsed list to the context's model before a manager exists, which is when it is
    // needed. The cast is there to reach the field that the interface does not offer.
    cacheModel->WindowsCache = fromFile.GetWindowCache();
    auto* rect = engine::RectTransform::CreateUIObject("Popups", &root->transform());
    rect->gameObject().AddComponent<PopupLayerManager>();
    engine.Step();
    ASSERT_EQ(cache->instanceCount(), 1u);
    auto* a = Instance<WindowA>();
    ASSERT_NE(a, nullptr);
    // Created ahead of time but left hidden; it still takes a request to show it.
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_EQ(a->transform().parent(), rect);
}

// Three ways to fail: text that does not parse, an object where an array is expected, and a valid
// entry whose type is not registered. The model still counts as initialized with an empty list, so
// a bad file does not stop the boot.
TEST_F(WindowListFixture, AMalformedListIsReportedAndIgnored) {
    for (const char* text :
         {"{not json", R"({"Name":"A"})", R"([{"Type":"No.Such.Window","LoadOnStart":true}])"}) {
        content = text;
        BeforeBoot();
        // Cleared in each pass, so the count of one warning below belongs to this text alone.
        log.Clear();
        WindowCacheModel fromFile;
        fromFile.Initialize();
        EXPECT_TRUE(fromFile.IsInitialized());
        EXPECT_TRUE(fromFile.GetWindowCache().empty());
        ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1) << text;
        // `rfind` with position 0 tests for a prefix; the rest of the message is left open.
        EXPECT_EQ(log.Texts(engine::LogLevel::Warning)[0].rfind("Lost windows json ", 0), 0u);
        std::filesystem::current_path(previous);
    }
}

TEST(WindowBoot, AManagerStartedBeforeTheBootRegistersOnTheInitializedSignal) {
    engine::Engine engine;
    ioc::Context::ResetFirstContext();
    auto* root = engine::GameObject::Create("App")->AddComponent<ioc::ContextView>();
    auto* context = ioc::Context::Create<WindowContext>(*root);
    auto* manager = engine::RectTransform::CreateUIObject("Popups", &root->transform())
                        ->gameObject()
                        .AddComponent<PopupLayerManager>();
    // The manager starts here, before the boot command has run, so it cannot register yet and must
    // wait.
    engine.Step();
    auto managers = context->injectionBinder().GetInstance<IWindowManagerService>();
    IWindowManager* found = nullptr;
    engine::LogCapture log;
    EXPECT_FALSE(managers->TryGetWindowManager(WindowLayers::Popup, found));
    context->injectionBinder().Create<WindowsInitializeCommand>()->Execute();
    // No frame runs after the command, so the registration happens inside `Execute`, when the
    // initialized signal is sent.
    ASSERT_TRUE(managers->TryGetWindowManager(WindowLayers::Popup, found));
    EXPECT_EQ(found, manager);
}

// The null services are bound first and the package second, since the later binding has to win for
// the real services to be returned.
TEST(WindowBoot, ThePackageReplacesTheFallbacksAndContributesItsCommand) {
    ioc::InjectionBinder binder;
    binder.Bind<IWindowService>().To<NullWindowService>().ToSingleton().CrossContext();
    binder.Bind<IWindowsModel>().To<NullWindowsModel>().ToSingleton().CrossContext();
    WindowsPackageInstaller::Bind(binder);
    EXPECT_NE(dynamic_cast<WindowService*>(binder.GetInstance<IWindowService>().get()), nullptr);
    EXPECT_NE(dynamic_cast<WindowsModel*>(binder.GetInstance<IWindowsModel>().get()), nullptr);
    // The bindings are visible across contexts, as the fallbacks were, so other contexts get the
    // same services.
    EXPECT_TRUE(binder.IsCrossContext<IWindowCacheModel>());
    EXPECT_TRUE(binder.IsCrossContext<HandleCloseWindowSignal>());
    // Needed from here on, because the installer is a component on a game object; the binder
    // checks above do without an engine.
    engine::Engine engine;
    auto* installer = engine::GameObject::Create("Windows")->AddComponent<WindowsPackageInstaller>();
    const auto* commands = installer->BootSequenceCommands();
    ASSERT_NE(commands, nullptr);
    ASSERT_EQ(commands->size(), 1u);
    EXPECT_EQ((*commands)[0].FullName(), "OrvikCore.WindowsManager.WindowsInitializeCommand");
}

TEST_F(WindowsFixture, SnapshotShowsEachManagerLayer) {
    auto json = engine::Snapshot::Collect();
    ASSERT_TRUE(json.contains("windows"));
    // The layer has an entry even while empty, with a null window and a queue of 0, so a reader
    // can tell an empty layer from a missing manager.
    EXPECT_TRUE(json["windows"]["Popup"]["window"].is_null());
    EXPECT_EQ(json["windows"]["Popup"]["queue"], 0);
    Open(Request<WindowA>());
    Open(Request<WindowB>(AnimationOptions::Instant, QueueOptions::Queued));
    auto* rect = OpenWindow()->WindowRect();
    // A known size, so that the rect in the snapshot can be checked against a number as well as
    // against `worldRect`.
    rect->SetSizeDelta({300, 200});
    json = engine::Snapshot::Collect();
    EXPECT_EQ(json["windows"]["Popup"]["window"], "WindowA");
    EXPECT_EQ(json["windows"]["Popup"]["queue"], 1);
    engine::Rect r = rect->worldRect();
    EXPECT_EQ(json["windows"]["Popup"]["rect"], nlohmann::json({r.x, r.y, r.width, r.height}));
    // Index 2 is the width in the order x, y, width, height, and it matches the 300 set above
    // without scaling.
    EXPECT_FLOAT_EQ(json["windows"]["Popup"]["rect"][2].get<float>(), 300.0f);
}

// A table of calls that must be refused with a warning and not crash. The order matters at the
// end: the last case removes the fixture's manager, so a case that needs it has to stand before
// that one.
TEST_F(WindowsFixture, RefusalsAtTheServiceBoundariesAreLoggedWithTheirTexts) {
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string warning;
    };
    auto managers = context->injectionBinder().GetInstance<IWindowManagerService>();
    std::vector<Case> cases = {
        {"hide without a window", [&] { manager->HideWindow(nullptr, AnimationOptions::None, nullptr); },
         "Window is null, Popup"},
        {"no delayed requests", [&] { delay->AddDelayedWindows({}); },
         "Open window requests is zero. WindowDelayService"},
        {"no requests to remove", [&] { delay->RemoveDelayedWindows({}); },
         "Open window requests is zero. WindowDelayService"},
        {"null request to queue", [&] { queue->AddOptionsToQueue(nullptr, WindowLayers::Popup, true); },
         "Window request is null, layer: Popup. WindowQueueService"},
        {"null request to unqueue", [&] { queue->RemoveOptionsFromQueue(nullptr, WindowLayers::Popup); },
         "Window type is null, layer: Popup. WindowQueueService"},
        {"register a null window", [&] { model->RegisterWindowOpen(nullptr, WindowLayers::Popup); },
         "Window is null. Layer: Popup. WindowsModel"},
        {"no manager for a layer",
         [&] {
             IWindowManager* m = nullptr;
             managers->TryGetWindowManager(WindowLayers::None, m);
         },
         "Window managers collection is empty. WindowManagerService"},
        {"remove an unknown manager",
         [&] {
             // Removed before it ever registered.
             auto* loose = engine::GameObject::Create("Loose")->AddComponent<PopupLayerManager>();
             // Empties the Popup layer first, so the second removal finds no manager there and
             // gives the warning that is checked.
             managers->RemoveWindowManager(manager);
             managers->RemoveWindowManager(loose);
         },
         "Window manager is empty in current layer: Popup. WindowManagerService"},
    };
    for (auto& c : cases) {
        log.Clear();
        c.call();
        auto warnings = log.Texts(engine::LogLevel::Warning);
        // An assert, because `back()` on an empty list is undefined.
        ASSERT_FALSE(warnings.empty()) << c.name;
        // Only the last warning is compared, as a case may log others on the way.
        EXPECT_EQ(warnings.back(), c.warning) << c.name;
    }
}

// The model starts with everything blocked and keeps a list of exceptions. WindowA is unlocked
// twice in one call, yet a single block locks it again, so duplicates do not pile up, and WindowB
// is left alone until `BlockAll`.
TEST(WindowsTutorialModelTest, UnlockBlockAndBlockAll) {
    WindowsTutorialModel m;
    EXPECT_TRUE(m.IsBlocked(typeid(WindowA)));
    m.UnlockWindows({typeid(WindowA), typeid(WindowA), typeid(WindowB)});
    EXPECT_FALSE(m.IsBlocked(typeid(WindowA)));
    m.BlockWindows({typeid(WindowA)});
    EXPECT_TRUE(m.IsBlocked(typeid(WindowA)));
    EXPECT_FALSE(m.IsBlocked(typeid(WindowB)));
    m.BlockAll();
    EXPECT_TRUE(m.IsBlocked(typeid(WindowB)));
}

TEST(WindowBoot, ThePackageOnAnInstallerContextRunsItsCommandInTheBootSequence) {
    engine::Engine engine;
    engine::LogCapture log;
    ioc::Context::ResetFirstContext();
    auto* root = engine::GameObject::Create("Root")->AddComponent<InstallerContextView>();
    auto* installer =
        engine::GameObject::Create("Windows", &root->transform())->AddComponent<WindowsPackageInstaller>();
    root->Installers.push_back(installer);
    // With a manual launch the context waits for `Launch`. The installer is added to the list
    // before that, so its bindings and its command are part of the boot.
    auto* ctx = ioc::Context::Create<InstallerContext>(*root, ioc::ContextStartupFlags::ManualLaunch);
    ctx->Launch();
    // The boot sequence may spread over frames, so it is given ten before the log is read.
    engine.RunFrames(10);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[AppContext] Windows Manager Command End"));
    auto model = ctx->injectionBinder().GetInstance<IWindowsModel>();
    // The cast shows that the package's own model is bound, and the check after it that its
    // command has really initialized it.
    ASSERT_NE(dynamic_cast<WindowsModel*>(model.get()), nullptr);
    EXPECT_TRUE(model->IsInitialized());
}

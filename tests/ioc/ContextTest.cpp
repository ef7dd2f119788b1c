/*
 * Checks the life of a context: its start-up order, how it shares bindings, how views and
 * mediators attach to it, and what happens when it is destroyed. Each context hangs on a root
 * object's ContextView, and views find theirs by walking up their parents, with the first context
 * as the fallback. Contexts, commands and mediators write to a shared log, so the tests can
 * compare the order of events. Views attach during a frame, so a test steps the engine before it
 * looks at them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "ioc/Context.h"
#include "ioc/View.h"

namespace {

struct IGreeter {
    virtual ~IGreeter() = default;
};
struct Greeter : IGreeter {};
struct LocalThing {};

// Points at the fixture's trace during a test. TestContext writes to it while it is being created,
// so it must be set before then.
std::vector<std::string>* g_log = nullptr;

// Logs each start-up stage, which makes the effect of the start-up flags visible.
class TestContext : public ioc::Context {
  public:
    using ioc::Context::Context;
    void Launch() override { g_log->push_back("launch"); }

  protected:
    void mapBindings() override {
        g_log->push_back("map");
        injectionBinder().Bind<LocalThing>().ToSingleton();
    }
    void postBindings() override { g_log->push_back("post"); }
};

// Logs nothing, so in tests that use both contexts the start-up entries come from TestContext
// alone.
class SharedContext : public ioc::Context {
  public:
    using ioc::Context::Context;

  protected:
    void mapBindings() override {
        // CrossContext makes this one singleton visible to other contexts, whereas LocalThing
        // above stays in its own.
        injectionBinder().Bind<IGreeter>().To<Greeter>().ToSingleton().CrossContext();
    }
};

class GreeterView : public ioc::View {
  public:
    ioc::Inject<IGreeter> greeter{"greeter"};
    // Records whether the field was already filled when OnViewStart ran; checking the field later
    // could not show that order.
    bool startedAfterInjection = false;

  protected:
    void OnViewStart() override { startedAfterInjection = static_cast<bool>(greeter); }
};

class RootAwareView : public ioc::View {
  public:
    // The key picks the context's root object rather than some other GameObject binding.
    ioc::Inject<engine::GameObject> root{"root", ioc::ContextKeys::ContextView};
};

class GreeterMediator : public ioc::Mediator {
  public:
    ioc::Inject<GreeterView> view{"view"};
    // Logs the view's name, or "?" if the view was not injected before registration.
    void OnRegister() override { g_log->push_back(std::string("register ") + (view ? view->name() : "?")); }
    void OnRemove() override { g_log->push_back("remove"); }
};

class EndSignal : public ioc::Signal<> {};

// Ends its own context from inside the sequence.
struct EndContextCommand : ioc::Command {
    ioc::Inject<engine::GameObject> root{"root", ioc::ContextKeys::ContextView};
    void Execute() override {
        g_log->push_back("end");
        // Destroys the context while its own command binder is still in the middle of the
        // sequence.
        root->GetComponent<ioc::ContextView>()->DestroyContext();
    }
};
// Its entry in the log would show that the sequence went on after the context was gone.
struct AfterEndCommand : ioc::Command {
    void Execute() override { g_log->push_back("after"); }
};

class ContextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The first context is static state, so one left by an earlier test would otherwise serve
        // as the fallback here.
        ioc::Context::ResetFirstContext();
        g_log = &trace;
    }
    void TearDown() override { g_log = nullptr; }
    engine::Engine engine;
    std::vector<std::string> trace;
    engine::LogCapture log;

    // Only makes the object and its ContextView; the context itself exists once Create is given
    // this root.
    ioc::ContextView* MakeRoot(const std::string& name, engine::Transform* parent = nullptr) {
        return engine::GameObject::Create(name, parent)->AddComponent<ioc::ContextView>();
    }
};

TEST_F(ContextTest, StartUpFlagsAndTheRootUnderTheContextViewKey) {
    auto* rootA = MakeRoot("A");
    // Without flags, Create runs all the stages before it returns.
    auto* a = ioc::Context::Create<TestContext>(*rootA);
    EXPECT_EQ(trace, (std::vector<std::string>{"map", "post", "launch"}));
    EXPECT_EQ(rootA->context(), a);
    EXPECT_EQ(a->injectionBinder().GetInstance<engine::GameObject>(ioc::ContextKeys::ContextView).get(),
              &rootA->gameObject());

    trace.clear();
    // ManualLaunch holds back only the last stage, which the caller then runs with Launch.
    auto* b = ioc::Context::Create<TestContext>(*MakeRoot("B"), ioc::ContextStartupFlags::ManualLaunch);
    EXPECT_EQ(trace, (std::vector<std::string>{"map", "post"}));
    b->Launch();

    trace.clear();
    // With both flags Create runs no stage at all. Start later does the mapping but still does not
    // launch, because ManualLaunch remains in force.
    auto* c = ioc::Context::Create<TestContext>(
        *MakeRoot("C"), ioc::ContextStartupFlags::ManualMapping | ioc::ContextStartupFlags::ManualLaunch);
    EXPECT_TRUE(trace.empty());
    c->Start();
    EXPECT_EQ(trace, (std::vector<std::string>{"map", "post"}));
    // Each context sees its own root object.
    EXPECT_EQ(c->injectionBinder().GetInstance<engine::GameObject>(ioc::ContextKeys::ContextView)->name(),
              "C");
}

TEST_F(ContextTest, FirstContextIsRecordedResettableAndForgottenWhenItGoes) {
    auto* rootA = MakeRoot("A");
    auto* a = ioc::Context::Create<TestContext>(*rootA);
    auto* b = ioc::Context::Create<TestContext>(*MakeRoot("B"));
    EXPECT_EQ(ioc::Context::firstContext(), a);
    EXPECT_TRUE(a->isFirstContext());
    EXPECT_FALSE(b->isFirstContext());
    rootA->DestroyContext();
    // The second context is still alive but does not move up into the free place.
    EXPECT_EQ(ioc::Context::firstContext(), nullptr);
    ioc::Context::ResetFirstContext();
    auto* c = ioc::Context::Create<TestContext>(*MakeRoot("C"));
    EXPECT_EQ(ioc::Context::firstContext(), c);
}

TEST_F(ContextTest, CrossContextBindingsAreSeenFromASecondContextLocalOnesAreNot) {
    auto* app = ioc::Context::Create<SharedContext>(*MakeRoot("App"));
    auto* rootGame = MakeRoot("Game");
    auto* game = ioc::Context::Create<TestContext>(*rootGame);
    // Both binders must return the same object, not one greeter for each context.
    EXPECT_EQ(game->injectionBinder().GetInstance<IGreeter>(),
              app->injectionBinder().GetInstance<IGreeter>());
    EXPECT_NE(game->injectionBinder().GetInstance<LocalThing>(), nullptr);
    // A type the context cannot see gives null rather than an error.
    EXPECT_EQ(app->injectionBinder().GetInstance<LocalThing>(), nullptr);
    // The game context's bindings go with it; the shared ones stay.
    rootGame->DestroyContext();
    // The greeter belongs to the app context, so destroying a context that merely used it must not
    // remove it.
    EXPECT_NE(app->injectionBinder().GetInstance<IGreeter>(), nullptr);
}

TEST_F(ContextTest, ViewFindsTheNearestContextUpItsParentsElseTheFirstContext) {
    auto* app = ioc::Context::Create<SharedContext>(*MakeRoot("App"));
    auto* gameRoot = MakeRoot("Game");
    auto* game = ioc::Context::Create<TestContext>(*gameRoot);
    // Bound in the game context only, so a view that attaches to the app context gets no mediator.
    game->mediationBinder().Bind<GreeterView>().To<GreeterMediator>();

    // An object without a context between the view and the root, so the search has to go further
    // than the direct parent.
    auto* mid = engine::GameObject::Create("Mid", &gameRoot->transform());
    auto* underGame = engine::GameObject::Create("UnderGame", &mid->transform())->AddComponent<GreeterView>();
    auto* loose = engine::GameObject::Create("Loose")->AddComponent<GreeterView>();
    engine.Step();

    EXPECT_EQ(underGame->context(), game);
    EXPECT_EQ(loose->context(), app);  // no context on its parents: the first context
    EXPECT_TRUE(underGame->greeter);   // cross-context binding seen through the game context
    EXPECT_TRUE(underGame->startedAfterInjection);
    // One "register" entry for two views: the loose one belongs to the app context, which has no
    // mediator for it.
    EXPECT_EQ(trace, (std::vector<std::string>{"map", "post", "launch", "register UnderGame"}));
    ASSERT_EQ(game->mediationBinder().MediatorsOf(*underGame).size(), 1u);
    EXPECT_TRUE(app->mediationBinder().MediatorsOf(*loose).empty());

    engine::Destroy(&underGame->gameObject());
    // The removal is checked after a frame; by then the mediator has been told and the context has
    // dropped the view.
    engine.Step();
    EXPECT_EQ(trace.back(), "remove");
    EXPECT_TRUE(game->views().empty());
}

TEST_F(ContextTest, KeyedFieldGetsTheRootObjectOfTheViewsContext) {
    // Created first, so it is the fallback context. The view must get the root of Game, its
    // nearest context, and not this one.
    ioc::Context::Create<SharedContext>(*MakeRoot("App"));
    auto* gameRoot = MakeRoot("Game");
    ioc::Context::Create<TestContext>(*gameRoot);
    auto* v = engine::GameObject::Create("V", &gameRoot->transform())->AddComponent<RootAwareView>();
    engine.Step();
    EXPECT_EQ(v->root.get(), &gameRoot->gameObject());
}

TEST_F(ContextTest, ACommandThatEndsItsContextStopsTheSequence) {
    auto* root = MakeRoot("Doomed");
    auto* ctx = ioc::Context::Create<TestContext>(*root);
    ctx->commandBinder().Bind<EndSignal>().InSequence().To<EndContextCommand>().To<AfterEndCommand>();
    // Fetched before the dispatch, since the binder it comes from goes away with the context
    // partway through.
    auto signal = ctx->injectionBinder().GetInstance<EndSignal>();
    // Drops the start-up entries, so the trace holds only what the commands wrote.
    trace.clear();
    signal->Dispatch();
    EXPECT_EQ(trace, (std::vector<std::string>{"end"}));
    EXPECT_EQ(root->context(), nullptr);
}

TEST_F(ContextTest, ViewWithoutAnyContextWarnsAndStaysEmpty) {
    auto* v = engine::GameObject::Create("Alone")->AddComponent<GreeterView>();
    // With no context on the parents and no first context either, the view starts with an empty
    // field and a logged warning.
    engine.Step();
    EXPECT_EQ(v->context(), nullptr);
    EXPECT_FALSE(v->greeter);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "found no context"));
}

TEST_F(ContextTest, MediatorsLearnWhenTheirContextGoes) {
    auto* root = MakeRoot("Game");
    auto* game = ioc::Context::Create<TestContext>(*root);
    game->mediationBinder().Bind<GreeterView>().To<GreeterMediator>();
    auto* v = engine::GameObject::Create("V", &root->transform())->AddComponent<GreeterView>();
    engine.Step();
    // Clears the start-up and "register" entries, leaving only what the destruction causes.
    trace.clear();
    root->DestroyContext();
    EXPECT_EQ(trace, (std::vector<std::string>{"remove"}));
    // Only the context was destroyed. The view object lives on and must not keep a pointer to it.
    EXPECT_EQ(v->context(), nullptr);
}

}  // namespace

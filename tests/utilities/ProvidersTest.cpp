/*
 * Checks the providers that pass on application events and run coroutines, along with their null
 * fallbacks. PostConstruct finds the root object through the first context and works through a
 * component there, which TearDown removes. The fixture therefore prepares a root and a first
 * context for each of its tests, and the tests send notifications and advance the clock by hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "ioc/Context.h"
#include "ioc/ContextView.h"
#include "utilities/CoroutineProvider.h"
#include "utilities/LumenEventsProvider.h"
#include "utilities/NullCoroutineProvider.h"
#include "utilities/NullEventsProvider.h"

using namespace vorsk;

namespace {

// An application root with the first context on it, as the providers find it after injection.
class ProvidersTest : public ::testing::Test {
  protected:
    ProvidersTest() {
        // The first context is shared between tests, so one left behind earlier must be cleared
        // before this one is created. The destructor clears it again while the engine member is
        // still alive.
        ioc::Context::ResetFirstContext();
        root = engine::GameObject::Create("AppRoot");
        auto* view = root->AddComponent<ioc::ContextView>();
        ioc::Context::Create<ioc::Context>(*view);
    }
    ~ProvidersTest() override { ioc::Context::ResetFirstContext(); }
    engine::Engine engine;
    engine::GameObject* root = nullptr;
};

TEST_F(ProvidersTest, EventsProviderRelaysFocusPauseAndQuit) {
    LumenEventsProvider provider;
    provider.PostConstruct();
    ASSERT_NE(provider.provider(), nullptr);
    EXPECT_EQ(&provider.provider()->gameObject(), root);

    std::vector<std::string> seen;
    provider.OnApplicationFocusEvent().Add([&](bool f) { seen.push_back(f ? "focus" : "blur"); });
    provider.OnApplicationPauseEvent().Add([&](bool p) { seen.push_back(p ? "pause" : "resume"); });
    provider.OnApplicationQuitEvent().Add([&] { seen.push_back("quit"); });
    auto& app = engine.application();
    app.NotifyFocus(false);
    app.NotifyFocus(true);
    app.NotifyPause(true);
    app.NotifyPause(false);
    app.NotifyQuit();
    EXPECT_EQ(seen, (std::vector<std::string>{"blur", "focus", "pause", "resume", "quit"}));
}

TEST_F(ProvidersTest, EventsProviderWithoutListenersOrAfterTearDownIsQuiet) {
    LumenEventsProvider provider;
    provider.PostConstruct();
    engine.application().NotifyFocus(false);  // no listeners: nothing happens

    int calls = 0;
    provider.OnApplicationFocusEvent().Add([&](bool) { ++calls; });
    provider.TearDown();
    // The engine gets one step after the teardown before the component is looked up.
    engine.Step();
    EXPECT_EQ(root->GetComponent<LumenEventBehavior>(), nullptr);
    engine.application().NotifyFocus(true);
    engine.application().NotifyFocus(false);
    EXPECT_EQ(calls, 0);
}

TEST_F(ProvidersTest, WithoutAFirstContextTheProvidersStaySilent) {
    // Undoes part of the fixture's setup, so PostConstruct has no context to start from.
    ioc::Context::ResetFirstContext();
    engine::LogCapture log;
    LumenEventsProvider events;
    events.PostConstruct();
    EXPECT_EQ(events.provider(), nullptr);
    int calls = 0;
    events.OnApplicationFocusEvent().Add([&](bool) { ++calls; });
    engine.application().NotifyFocus(false);
    EXPECT_EQ(calls, 0);

    CoroutineProvider routines;
    routines.PostConstruct();
    // The handle comes back false and one error is logged. The capture spans both providers, so
    // the count also shows that the events provider logged no error.
    EXPECT_FALSE(routines.StartCoroutine([]() -> engine::Routine { co_return; }()));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

// Adds one to n after each full wait and never finishes, so it has to be stopped from outside. It
// holds n by reference, so n must outlive the running routine.
engine::Routine Tick(int& n, double seconds) {
    for (;;) {
        co_await engine::WaitForSeconds(seconds);
        ++n;
    }
}

TEST_F(ProvidersTest, CoroutineProviderRunsRoutinesOnTheVirtualClock) {
    CoroutineProvider provider;
    provider.PostConstruct();
    ASSERT_NE(provider.provider(), nullptr);
    EXPECT_EQ(&provider.provider()->gameObject(), root);

    int a = 0, b = 0;
    engine::RoutineHandle ha = provider.StartCoroutine(Tick(a, 1.0));
    provider.StartCoroutine(Tick(b, 0.5));
    ASSERT_TRUE(ha);
    // By 2.05 s one routine has ticked at 1 and 2, the other at 0.5, 1, 1.5 and 2. The extra 0.05
    // keeps the end clear of a tick.
    engine.RunFor(2.05);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);

    provider.StopCoroutine(ha);
    // Up to 3.05 s only b moves on, with ticks at 2.5 and 3.
    engine.RunFor(1.0);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 6);

    provider.StopAllCoroutines();
    engine.RunFor(1.0);
    EXPECT_EQ(b, 6);
}

TEST_F(ProvidersTest, CoroutineProviderTearDownStopsItsRoutines) {
    CoroutineProvider provider;
    provider.PostConstruct();
    int n = 0;
    provider.StartCoroutine(Tick(n, 0.1));
    engine.RunFor(0.25);
    int before = n;
    EXPECT_GT(before, 0);
    provider.TearDown();
    engine.RunFor(1.0);
    EXPECT_EQ(n, before);
    EXPECT_EQ(root->GetComponent<CoroutineProviderBehaviour>(), nullptr);
}

TEST(NullProvidersTest, FallbacksRunNothingAndRaiseNothing) {
    engine::Engine engine;
    engine::LogCapture log;
    NullCoroutineProvider routines;
    int n = 0;
    // The routine's body never gets as far as its first increment, and the caller receives a false
    // handle.
    EXPECT_FALSE(routines.StartCoroutine(Tick(n, 0.1)));
    engine.RunFor(1.0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
              std::vector<std::string>{"NullCoroutineProvider is null class"});

    log.Clear();
    NullEventsProvider events;
    int calls = 0;
    events.OnApplicationFocusEvent().Add([&](bool) { ++calls; });
    engine.application().NotifyFocus(false);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(log.lines().size(), 0u);
}

}  // namespace

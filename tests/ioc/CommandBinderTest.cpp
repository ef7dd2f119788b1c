/*
 * Checks how a command binder turns a signal's dispatch into a run of commands, with or without a
 * sequence. Binding a signal also registers it with the injection binder, and the tests fetch it
 * from there to dispatch it. The commands append to a shared trace as they execute, so each test
 * compares the trace with the expected order. A retained command is parked in a global so that the
 * test can release it later.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "ioc/CommandBinder.h"

namespace {

// The binder creates the commands, so they reach the fixture's trace through this pointer, which
// is set only while a test runs.
std::vector<std::string>* g_trace = nullptr;
// A strong reference, so a retained command can still be released after its binder is gone.
std::shared_ptr<ioc::Command> g_held;

class GoSignal : public ioc::Signal<> {};
class ScoreSignal : public ioc::Signal<int> {};

struct Counter {
    int value = 0;
};

// Some tests bind no Counter, and the field is then empty, hence the check before the increment.
struct First : ioc::Command {
    ioc::Inject<Counter> counter{"counter"};
    void Execute() override {
        g_trace->push_back("first");
        if (counter) ++counter->value;
    }
};
struct Holding : ioc::Command {
    void Execute() override {
        g_trace->push_back("holding");
        Retain();
        g_held = shared_from_this();
    }
};
// Retains and releases within one Execute, so the sequence must go on as if it had never been
// held.
struct RetainAndRelease : ioc::Command {
    void Execute() override {
        Retain();
        g_trace->push_back("quick");
        Release();
    }
};
struct Throwing : ioc::Command {
    void Execute() override { throw std::runtime_error("boom"); }
};
struct Last : ioc::Command {
    void Execute() override { g_trace->push_back("last"); }
};
// -1 in the trace would mean that the payload did not reach the field.
struct WithPayload : ioc::Command {
    ioc::Inject<int> score{"score"};
    void Execute() override { g_trace->push_back("score" + std::to_string(score ? *score : -1)); }
};

class CommandBinderTest : public ::testing::Test {
  protected:
    void SetUp() override { g_trace = &trace; }
    // The global would otherwise carry a held command into the next test.
    void TearDown() override {
        g_trace = nullptr;
        g_held.reset();
    }
    std::vector<std::string> trace;
    engine::LogCapture log;
    ioc::InjectionBinder injection;
    // Declared after injection, which it refers to, so it is built later and destroyed first.
    ioc::CommandBinder commands{injection};
};

TEST_F(CommandBinderTest, BindingASignalMakesItASingleInstanceThatRunsTheCommands) {
    injection.Bind<Counter>().ToSingleton();
    commands.Bind<GoSignal>().To<First>().To<Last>();
    auto signal = injection.GetInstance<GoSignal>();
    ASSERT_TRUE(signal);
    EXPECT_EQ(signal, injection.GetInstance<GoSignal>());
    signal->Dispatch();
    signal->Dispatch();
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "last", "first", "last"}));
    // Two dispatches raised the same singleton, so the value is 2.
    EXPECT_EQ(injection.GetInstance<Counter>()->value, 2);  // each command injected before it ran
}

TEST_F(CommandBinderTest, RetainedCommandHoldsTheSequenceUntilReleased) {
    commands.Bind<GoSignal>().InSequence().To<First>().To<Holding>().To<RetainAndRelease>().To<Last>();
    injection.GetInstance<GoSignal>()->Dispatch();
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "holding"}));
    EXPECT_EQ(commands.activeRunCount(), 1u);
    ASSERT_TRUE(g_held);
    // Release runs the rest of the sequence before it returns, so the trace is complete without
    // another dispatch.
    g_held->Release();
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "holding", "quick", "last"}));
    EXPECT_EQ(commands.activeRunCount(), 0u);
    g_held->Release();  // a second release does nothing
    EXPECT_EQ(trace.size(), 4u);
}

TEST_F(CommandBinderTest, WithoutSequenceARetainedCommandDoesNotHoldTheOthers) {
    commands.Bind<GoSignal>().To<Holding>().To<Last>();
    injection.GetInstance<GoSignal>()->Dispatch();
    EXPECT_EQ(trace, (std::vector<std::string>{"holding", "last"}));
    // Last has already run, but the run counts as active until its retained command is released.
    EXPECT_EQ(commands.activeRunCount(), 1u);
    g_held->Release();
    EXPECT_EQ(commands.activeRunCount(), 0u);
}

TEST_F(CommandBinderTest, AThrowingCommandIsLoggedAndTheSequenceGoesOn) {
    commands.Bind<GoSignal>().InSequence().To<Throwing>().To<Last>();
    injection.GetInstance<GoSignal>()->Dispatch();
    EXPECT_EQ(trace, (std::vector<std::string>{"last"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "failed: boom"));
}

TEST_F(CommandBinderTest, PayloadsAreOfferedToMarkedFieldsAndOnceUnbinds) {
    commands.Bind<ScoreSignal>().To<WithPayload>().Once();
    auto signal = injection.GetInstance<ScoreSignal>();
    signal->Dispatch(12);
    // Once removed the binding after the first dispatch, so 13 reaches no command although the
    // signal object still exists.
    signal->Dispatch(13);
    EXPECT_EQ(trace, (std::vector<std::string>{"score12"}));
}

TEST_F(CommandBinderTest, ReleaseAfterTheBinderIsGoneDoesNothing) {
    {
        // The inner scope destroys this binder while Holding is still retained, leaving Last
        // waiting in the sequence.
        ioc::CommandBinder scoped(injection);
        injection.Unbind<GoSignal>();
        scoped.Bind<GoSignal>().InSequence().To<Holding>().To<Last>();
        injection.GetInstance<GoSignal>()->Dispatch();
    }
    ASSERT_TRUE(g_held);
    g_held->Release();
    EXPECT_EQ(trace, (std::vector<std::string>{"holding"}));
}

}  // namespace

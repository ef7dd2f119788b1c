/*
 * Checks how ioc::Signal identifies, orders, runs and drops its listeners. A listener is a free
 * function, a method on a target, or a callable registered under the address of a token. Listeners
 * append a text with the payload to one shared list, so a single comparison shows who ran, in
 * which order and with what value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ioc/Signal.h"

namespace {

// Free functions have no target to carry the list, so they reach it here. They do not check for
// null and may run only between SetUp and TearDown.
std::vector<std::string>* g_calls = nullptr;
void FreeA(int v) {
    g_calls->push_back("freeA" + std::to_string(v));
}
void FreeB(int v) {
    g_calls->push_back("freeB" + std::to_string(v));
}

// On and Other share a signature, so telling them apart takes the method itself and not just its
// type. Peek covers const methods.
struct Listener {
    std::string name;
    std::vector<std::string>* calls;
    void On(int v) { calls->push_back(name + ".On" + std::to_string(v)); }
    void Other(int v) { calls->push_back(name + ".Other" + std::to_string(v)); }
    void Peek(int v) const { calls->push_back(name + ".Peek" + std::to_string(v)); }
};

class SignalTest : public ::testing::Test {
  protected:
    void SetUp() override { g_calls = &calls; }
    void TearDown() override { g_calls = nullptr; }
    std::vector<std::string> calls;
    ioc::Signal<int> signal;
};

TEST_F(SignalTest, SameTargetAndMethodIsHeldOnceAndRunsInOrderAdded) {
    Listener a{"a", &calls}, b{"b", &calls};
    signal.AddListener(&a, &Listener::On);
    signal.AddListener(&FreeA);
    signal.AddListener(&a, &Listener::On);  // same delegate again
    signal.AddListener(&b, &Listener::On);  // same method, other target
    signal.AddListener(&a, &Listener::Other);
    signal.AddListener(&FreeA);
    signal.AddListener(&a, &Listener::Peek);
    // Seven adds leave five listeners: the second a.On and the second FreeA are dropped, and the
    // first of each keeps its place in the order.
    EXPECT_EQ(signal.listenerCount(), 5u);
    signal.Dispatch(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.On7", "freeA7", "b.On7", "a.Other7", "a.Peek7"}));
}

TEST_F(SignalTest, RemovalIsBySameIdentity) {
    Listener a{"a", &calls}, b{"b", &calls};
    signal.AddListener(&a, &Listener::On);
    signal.AddListener(&b, &Listener::On);
    signal.AddListener(&FreeA);
    signal.AddListener(&FreeB);
    signal.RemoveListener(&b, &Listener::Other);  // not added: nothing happens
    signal.RemoveListener(&a, &Listener::On);
    signal.RemoveListener(&FreeB);
    signal.Dispatch(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"b.On1", "freeA1"}));
    signal.RemoveAllListeners();
    signal.Dispatch(2);
    // Still the two calls from before: a dispatch without listeners does nothing.
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(SignalTest, OnceListenersRunOnceAndTokensIdentifyCallables) {
    Listener a{"a", &calls};
    int token = 0;
    signal.AddOnce(&a, &Listener::On);
    // Lambdas cannot be compared with each other, so the token's address stands for the listener.
    signal.AddListener(&token, [this](int v) { calls.push_back("lambda" + std::to_string(v)); });
    // The token is already in use, so this callable is ignored and the first one stays; "second"
    // never shows up in the calls.
    signal.AddListener(&token, [this](int v) { calls.push_back("second" + std::to_string(v)); });
    signal.Dispatch(1);
    signal.Dispatch(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.On1", "lambda1", "lambda2"}));
    signal.RemoveListener(&token);
    // The token's removal took the lambda, and a.On had already gone after its one run.
    EXPECT_EQ(signal.listenerCount(), 0u);
}

TEST_F(SignalTest, ListenerRemovedDuringDispatchDoesNotRun) {
    Listener b{"b", &calls};
    int token = 0;
    // Runs first and removes b while the dispatch is under way, before b's turn has come.
    signal.AddListener(&token, [&](int) { signal.RemoveListener(&b, &Listener::On); });
    signal.AddListener(&b, &Listener::On);
    signal.Dispatch(3);
    EXPECT_TRUE(calls.empty());
    // The one left is the lambda itself.
    EXPECT_EQ(signal.listenerCount(), 1u);
}

TEST(SignalPayloads, ZeroAndTwoPayloads) {
    ioc::Signal<> none;
    ioc::Signal<std::string, float> two;
    int fired = 0;
    std::string got;
    none.AddListener(&fired, [&] { ++fired; });
    // The cast keeps the text at "x4"; to_string on the float would give "x4.000000".
    two.AddListener(&got, [&](std::string s, float f) { got = s + std::to_string(static_cast<int>(f)); });
    none.Dispatch();
    two.Dispatch("x", 4.0f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(got, "x4");
}

}  // namespace

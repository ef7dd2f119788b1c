/*
 * Exercises coroutines and realtime timers on an engine stepped by hand, where a frame advances
 * the clock by a sixtieth of a second, so waits can be checked to the exact frame. Small routines
 * record their progress through references to test locals. The tests start them on a host
 * component, run a counted number of frames and compare what was recorded. Because the routines
 * keep those references while suspended, the locals must outlive the last resume.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

struct Host : Component {};

class RoutineTest : public ::testing::Test {
  protected:
    Engine engine;
    // Members initialise in declaration order, so the engine exists before this object is created
    // in it.
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
};

// Counts before it waits, so n is 1 as soon as the routine starts and grows by one per resumed
// frame.
Routine Counter(int& n) {
    for (;;) {
        ++n;
        co_await NextFrame();
    }
}

Routine WaitThenMark(double seconds, double& markedAt) {
    co_await WaitForSeconds(seconds);
    markedAt = Time::time();
}

Routine WaitRealThenMark(double seconds, double& markedAt) {
    co_await WaitForSecondsRealtime(seconds);
    markedAt = Time::realtimeSinceStartup();
}

Routine Child(std::vector<int>& order) {
    order.push_back(1);
    co_await NextFrame();
    order.push_back(2);
}

Routine Parent(std::vector<int>& order) {
    order.push_back(0);
    co_await Child(order);
    order.push_back(3);
}

Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("routine failed");
}

TEST_F(RoutineTest, RunsSynchronouslyToFirstWaitThenOncePerFrame) {
    int n = 0;
    host->StartCoroutine(Counter(n));
    EXPECT_EQ(n, 1);
    engine.RunFrames(3);
    EXPECT_EQ(n, 4);
}

TEST_F(RoutineTest, GameTimeWaitIsExactOnVirtualClockAndFollowsTimeScale) {
    double at = -1;
    host->StartCoroutine(WaitThenMark(1.0, at));
    engine.RunFrames(59);
    EXPECT_EQ(at, -1);
    engine.Step();
    EXPECT_NEAR(at, 1.0, 1e-9);
    EXPECT_EQ(Time::frameCount(), 60);

    at = -1;
    // At half speed a frame adds 1/120 s of game time, so one second takes 120 frames and ends at
    // 1.0 + 1.0 = 2.0.
    Time::SetTimeScale(0.5f);
    host->StartCoroutine(WaitThenMark(1.0, at));
    engine.RunFrames(119);
    EXPECT_EQ(at, -1);
    engine.Step();
    EXPECT_NEAR(at, 2.0, 1e-6);
}

TEST_F(RoutineTest, RealTimeWaitIgnoresTimeScale) {
    double at = -1;
    Time::SetTimeScale(0);
    host->StartCoroutine(WaitRealThenMark(0.5, at));
    engine.RunFrames(29);
    EXPECT_EQ(at, -1);
    engine.Step();
    EXPECT_NEAR(at, 0.5, 1e-9);
    EXPECT_EQ(Time::time(), 0.0);
}

TEST_F(RoutineTest, NestedRoutineRunsToCompletionFirst) {
    std::vector<int> order;
    host->StartCoroutine(Parent(order));
    EXPECT_EQ(order, (std::vector<int>{0, 1}));
    engine.Step();
    // The child's end resumes the parent within the same frame, so 2 and 3 arrive together.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(RoutineTest, StoppedByHandleDeactivationAndDestruction) {
    int a = 0, b = 0;
    auto h = host->StartCoroutine(Counter(a));
    engine.Step();
    host->StopCoroutine(h);
    engine.RunFrames(3);
    EXPECT_EQ(a, 2);

    host->StartCoroutine(Counter(b));
    host->gameObject().SetActive(false);
    host->gameObject().SetActive(true);
    engine.RunFrames(3);
    EXPECT_EQ(b, 1) << "deactivation stops routines for good";

    int c = 0;
    host->StartCoroutine(Counter(c));
    Destroy(host);
    engine.RunFrames(3);
    // One count at the start plus one in the first frame, because destruction waits until that
    // frame has run its routines.
    EXPECT_EQ(c, 2) << "runs in the frame of Destroy, not after";
    EXPECT_EQ(engine.runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, CannotStartOnInactiveObject) {
    LogCapture log;
    int n = 0;
    host->gameObject().SetActive(false);
    EXPECT_FALSE(host->StartCoroutine(Counter(n)));
    // Calling Counter only creates the routine; its body has not run, so a refused start leaves n
    // untouched.
    EXPECT_EQ(n, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(RoutineTest, ExceptionInRoutineIsLogged) {
    LogCapture log;
    host->StartCoroutine(Throws());
    engine.RunFrames(2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "routine failed"));
    EXPECT_EQ(engine.runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, WaitUntilAndEndOfFrame) {
    bool flag = false;
    std::vector<std::string> seen;
    // The coroutine reaches its captures through the closure object, so the lambda needs a name
    // that lives as long as the routine.
    auto r = [&]() -> Routine {
        co_await WaitUntil([&] { return flag; });
        seen.push_back("until");
        co_await EndOfFrame();
        seen.push_back("end");
    };
    host->StartCoroutine(r());
    engine.RunFrames(3);
    EXPECT_TRUE(seen.empty());
    flag = true;
    engine.Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"until", "end"}));
}

TEST_F(RoutineTest, RealtimeTimersRunInDueOrder) {
    std::vector<int> order;
    engine.AfterRealtime(0.5, [&] { order.push_back(2); });
    engine.AfterRealtime(0.25, [&] { order.push_back(1); });
    auto cancelled = engine.AfterRealtime(0.1, [&] { order.push_back(99); });
    engine.CancelTimer(cancelled);
    engine.RunFrames(14);  // 0.233 s
    EXPECT_TRUE(order.empty());
    // 30 frames in all make 0.5 s, just enough for the later timer.
    engine.RunFrames(16);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace

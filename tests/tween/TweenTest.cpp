/*
 * Checks the tween library through its public handles, using an Engine whose Step advances virtual
 * time so values can be compared at exact moments. The curve tests call Evaluate directly or
 * sample a running tween. The others start tweens through Tween::To or the shortcuts, step the
 * engine and then read the variable, the callback counters and the handle's state. Tweens read and
 * write local variables through lambdas that capture by reference, so those locals must stay alive
 * as long as the tween can run. Handles are small values that may outlive their tween, and several
 * tests check that such a handle has become inert.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "tween/Shortcuts.h"
#include "tween/Tween.h"

using namespace engine;
using tween::Ease;
using tween::LoopType;
using tween::Tween;

namespace {

// One point on a curve: t is normalised time from 0 to 1, and expected is the normalised progress.
// The result may leave the 0 to 1 range for curves that overshoot.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

class EaseTable : public ::testing::TestWithParam<EaseCase> {};

// Needs no Engine, because Evaluate is a plain function of curve and time.
TEST_P(EaseTable, CurveValue) {
    const auto& c = GetParam();
    EXPECT_NEAR(tween::Evaluate(c.ease, c.t), c.expected, 1e-5f);
}

// InBack at 0.5 is 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0876975. OutBack is its mirror image, 1 -
// InBack(1 - t), which gives 1.0876975. InOutSine at 0.25 is (1 - cos(45 degrees)) / 2 =
// 0.1464466.
INSTANTIATE_TEST_SUITE_P(
    Penner, EaseTable,
    ::testing::Values(EaseCase{Ease::Linear, 0.5f, 0.5f}, EaseCase{Ease::Linear, 0.25f, 0.25f},
                      // Back curves with the 1.70158 overshoot.
                      EaseCase{Ease::OutBack, 0.5f, 1.0876975f}, EaseCase{Ease::InBack, 0.5f, -0.0876975f},
                      EaseCase{Ease::InBack, 1.0f, 1.0f}, EaseCase{Ease::OutBack, 0.0f, 0.0f},
                      EaseCase{Ease::InQuad, 0.5f, 0.25f}, EaseCase{Ease::OutQuad, 0.5f, 0.75f},
                      EaseCase{Ease::OutCubic, 0.5f, 0.875f}, EaseCase{Ease::InCubic, 0.5f, 0.125f},
                      EaseCase{Ease::InOutSine, 0.25f, 0.14644661f}, EaseCase{Ease::InOutSine, 0.5f, 0.5f},
                      EaseCase{Ease::InOutQuad, 0.25f, 0.125f}, EaseCase{Ease::OutBounce, 1.0f, 1.0f},
                      EaseCase{Ease::InExpo, 0.0f, 0.0f}, EaseCase{Ease::OutElastic, 1.0f, 1.0f}));

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by integer value, so it relies on the enumerators being contiguous from 0
    // with InOutBounce last. A curve added after InOutBounce would not be covered until this bound
    // is moved.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(tween::Evaluate(static_cast<Ease>(e), 0.0f), 0.0f, 1e-5f) << e;
        EXPECT_NEAR(tween::Evaluate(static_cast<Ease>(e), 1.0f), 1.0f, 1e-5f) << e;
    }
}

// A float tween 0 -> 10 over 1 s, sampled at exact virtual times.
struct TimedCase {
    Ease ease;
    // Times are absolute and must be in ascending order, because the test passes the difference
    // between neighbours to Step.
    std::vector<std::pair<double, float>> samples;  // (time, value)
};

class TweenAtTimes : public ::testing::TestWithParam<TimedCase> {};

TEST_P(TweenAtTimes, ValuesFollowTheCurve) {
    Engine engine;
    float x = 0;
    // The returned handle is dropped on purpose: the engine keeps the tween running without one.
    Tween::To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f).SetEase(GetParam().ease);
    double now = 0;
    for (auto [time, expected] : GetParam().samples) {
        // Step takes a time difference, so {0.25, 0.5, 1.0} becomes steps of 0.25, 0.25 and 0.5.
        engine.Step(time - now);
        now = time;
        EXPECT_NEAR(x, expected, 1e-4f) << "at " << time;
    }
}

// Expected values are the curve times 10, so OutBack at half time gives 1.0876975 * 10 =
// 10.876975. The OutQuad row samples 2.0, a full second past the end, to show that an oversized
// step lands on the end value and does not run beyond it.
INSTANTIATE_TEST_SUITE_P(Curves, TweenAtTimes,
                         ::testing::Values(TimedCase{Ease::Linear, {{0.25, 2.5f}, {0.5, 5.0f}, {1.0, 10.0f}}},
                                           TimedCase{Ease::OutBack, {{0.5, 10.876975f}, {1.0, 10.0f}}},
                                           TimedCase{Ease::InBack, {{0.5, -0.876975f}, {1.0, 10.0f}}},
                                           TimedCase{Ease::OutQuad, {{0.5, 7.5f}, {2.0, 10.0f}}}));

TEST(Tween, MoveReachesTheEndCompletesOnceAndDies) {
    Engine engine;
    GameObject* go = GameObject::Create("a");
    int completed = 0, killed = 0;
    Tween t = tween::Move(go->transform(), {10, 0, 0}, 1.0f)
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { ++completed; })
                  .OnKill([&] { ++killed; });
    engine.Step(0.5);
    EXPECT_NEAR(go->transform().position().x, 5.0f, 1e-5f);
    EXPECT_TRUE(t.IsPlaying());
    // This step lands exactly on the duration. Completion, the kill callback and the release of
    // the handle must all happen within this one step, not a frame later.
    engine.Step(0.5);
    EXPECT_FLOAT_EQ(go->transform().position().x, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(t.IsActive());
    // Further time and a completing kill on the finished tween must leave the counter at 1. A
    // handle that still acted here would run OnComplete a second time.
    engine.Step(0.5);
    t.Kill(true);  // inert
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST(Tween, DelayWaitsAndCapturesTheStartWhenItStarts) {
    Engine engine;
    float x = 0;
    Tween::To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    engine.Step(0.25);
    EXPECT_EQ(x, 0.0f);
    x = 4;  // changed during the delay: the tween starts from here
    // Uses up the delay exactly (0.25 + 0.25), so the tween starts with no time elapsed and x
    // still reads 4.
    engine.Step(0.25);
    EXPECT_NEAR(x, 4.0f, 1e-5f);
    // Half way from the captured 4 to 10 is 4 + 6 * 0.5 = 7. Had the start been captured at
    // creation, x would read 5 here.
    engine.Step(0.5);
    EXPECT_NEAR(x, 7.0f, 1e-5f);
    engine.Step(0.5);
    EXPECT_EQ(x, 10.0f);
}

// Loops 1 and 3 run 0 to 10 and loop 2 runs back, so an odd loop count ends on 10. At 1.25 s the
// second loop is a quarter done: 10 - 2.5 = 7.5.
TEST(Tween, YoyoLoopsGoBackAndForth) {
    Engine engine;
    float x = 0;
    int steps = 0, completed = 0;
    Tween t = Tween::To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .SetLoops(3, LoopType::Yoyo)
                  .OnStepComplete([&] { ++steps; })
                  .OnComplete([&] { ++completed; });
    std::vector<std::pair<double, float>> samples = {{0.5, 5}, {1.0, 10}, {1.25, 7.5},
                                                     {2.0, 0}, {2.5, 5},  {3.0, 10}};
    double now = 0;
    for (auto [time, value] : samples) {
        engine.Step(time - now);
        now = time;
        EXPECT_NEAR(x, value, 1e-4f) << "at " << time;
    }
    // The last loop counts as a step as well as the completion, so three loops give three step
    // callbacks and one OnComplete.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, InfiniteLoopsNeverCompleteUntilKilled) {
    Engine engine;
    float restart = 0, yoyo = 0;
    int completed = 0;
    Tween a = Tween::To([&] { return restart; }, [&](float v) { restart = v; }, 1.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .SetLoops(-1)
                  .OnComplete([&] { ++completed; });
    Tween b = Tween::To([&] { return yoyo; }, [&](float v) { yoyo = v; }, 1.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Yoyo);
    engine.RunFor(10.25, 0.25);
    EXPECT_NEAR(restart, 0.25f, 1e-4f);
    EXPECT_NEAR(yoyo, 0.25f, 1e-4f);  // 10 loops done, the 11th runs forwards again
    // At 11.25 s eleven loops are done and the twelfth is a quarter through. The restarting tween
    // is at 0.25 again, while the yoyo runs down from 1 and reads 0.75.
    engine.Step(1.0);
    EXPECT_NEAR(yoyo, 0.75f, 1e-4f);  // backwards
    EXPECT_TRUE(a.IsActive());
    EXPECT_EQ(a.CompletedLoops(), 11);
    EXPECT_EQ(completed, 0);
    // The running loop goes from 1 to 0, so completing it leaves the value at 0 and not at the
    // tween's target of 1.
    b.Kill(true);  // completing an infinite tween finishes its running (backward) loop
    EXPECT_NEAR(yoyo, 0.0f, 1e-5f);
    EXPECT_FALSE(b.IsActive());
}

// Jumping over a vast number of loops must keep both the position within the loop and, for yoyo,
// whether the loop count is odd or even. After 0.125 s more the tween is a quarter into the next
// loop: a restart reads 2.5 and a yoyo running backwards reads 10 - 2.5 = 7.5. If the parity were
// lost, the yoyo would read 2.5.
TEST(Tween, AHugeStepKeepsInfiniteLoopsInPhaseAndBoundsTheirCallbacks) {
    struct Case {
        LoopType type;
        float afterHalfLoop;  // 0.075 s into a loop whose count is even
        float afterNextLoop;  // 0.05 s later, in the next loop
    } cases[] = {{LoopType::Restart, 7.5f, 2.5f}, {LoopType::Yoyo, 7.5f, 7.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Engine engine;
        float x = 0;
        long long steps = 0;
        Tween t = Tween::To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 0.1f)
                      .SetEase(Ease::Linear)
                      .SetLoops(-1, c.type)
                      .OnStepComplete([&] { ++steps; });
        engine.Step(1e9);  // ten thousand million loops in one frame
        // The callbacks are capped, not dropped: at least one runs, but far fewer than the loops
        // that passed. OnStepComplete therefore cannot be used to count loops across a huge frame.
        EXPECT_GT(steps, 0);
        EXPECT_LT(steps, 1000000);
        engine.Step(0.075);
        EXPECT_NEAR(x, c.afterHalfLoop, 1e-3f);
        const long long before = steps;
        // An ordinary step across one loop boundary, from 0.075 s to 0.125 s, gives exactly one
        // callback again.
        engine.Step(0.05);
        EXPECT_NEAR(x, c.afterNextLoop, 1e-3f);
        EXPECT_EQ(steps, before + 1);
        EXPECT_TRUE(t.IsActive());
    }
}

// A plain Kill freezes the value where it is and runs only OnKill. Kill(true) first moves the
// value to its end, then runs OnComplete and after it OnKill. The log compares contents and order
// together.
TEST(Tween, KillWithAndWithoutCompleting) {
    Engine engine;
    float a = 0, b = 0;
    std::vector<std::string> log;
    Tween ta = Tween::To([&] { return a; }, [&](float v) { a = v; }, 10.0f, 1.0f)
                   .SetEase(Ease::Linear)
                   .OnComplete([&] { log.push_back("a complete"); })
                   .OnKill([&] { log.push_back("a kill"); });
    Tween tb = Tween::To([&] { return b; }, [&](float v) { b = v; }, 10.0f, 1.0f)
                   .SetEase(Ease::Linear)
                   .OnComplete([&] { log.push_back("b complete"); })
                   .OnKill([&] { log.push_back("b kill"); });
    engine.Step(0.5);
    ta.Kill();
    tb.Kill(true);
    EXPECT_NEAR(a, 5.0f, 1e-5f);
    EXPECT_EQ(b, 10.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a kill", "b complete", "b kill"}));
    engine.Step(0.5);
    EXPECT_NEAR(a, 5.0f, 1e-5f);
    EXPECT_FALSE(ta.IsActive());
}

TEST(Tween, KillAllOfATargetLeavesOthersRunning) {
    Engine engine;
    GameObject* go = GameObject::Create("a");
    GameObject* other = GameObject::Create("b");
    int targetId = 0;
    float v = 0, w = 0;
    // Move and Scale register the transform as their target by themselves, which is why KillAll on
    // it finds two tweens without a call to SetTarget.
    tween::Move(go->transform(), {10, 0, 0}, 1.0f);
    tween::Scale(go->transform(), 2.0f, 1.0f);
    // Only the address of targetId matters; its value is never read. An object's address can group
    // tweens in this way.
    Tween mine = Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetTarget(&targetId);
    Tween theirs = tween::Move(other->transform(), {10, 0, 0}, 1.0f);
    Tween free = Tween::To([&] { return w; }, [&](float x) { w = x; }, 1.0f, 1.0f);
    engine.Step(0.1);
    EXPECT_TRUE(tween::IsTweening(&go->transform()));
    EXPECT_EQ(tween::KillAll(&go->transform()), 2);
    EXPECT_FALSE(tween::IsTweening(&go->transform()));
    // The completing form also moves the value to its end before the tween goes, so v reads 1.
    // Asking again for the same target finds nothing and returns 0.
    EXPECT_EQ(tween::KillAll(&targetId, true), 1);
    EXPECT_EQ(v, 1.0f);
    EXPECT_FALSE(mine.IsActive());
    EXPECT_TRUE(theirs.IsActive());
    EXPECT_TRUE(free.IsActive());
    EXPECT_EQ(tween::KillAll(&targetId), 0);
}

// With a scale of 0 only the unscaled tween moves. A second half second at scale 0.5 adds 0.25 to
// the scaled tween, while the unscaled one reaches 0.5 + 0.5 = 1.
TEST(Tween, IgnoringTimeScaleUsesUnscaledTime) {
    Engine engine;
    float scaled = 0, unscaled = 0;
    Tween::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tween::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    Time::SetTimeScale(0);
    engine.Step(0.5);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-5f);
    Time::SetTimeScale(0.5f);
    engine.Step(0.5);
    EXPECT_NEAR(scaled, 0.25f, 1e-5f);
    EXPECT_NEAR(unscaled, 1.0f, 1e-5f);
}

TEST(Tween, DestroyingTheTargetKillsTheTweenWithoutCompleting) {
    Engine engine;
    GameObject* go = GameObject::Create("a");
    int completed = 0, killed = 0;
    Tween t =
        tween::Scale(go->transform(), 3.0f, 1.0f).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    engine.Step(0.25);
    // The target goes away a quarter of the way through. The following step must not write to the
    // destroyed transform, and by its end OnKill has run once and OnComplete not at all.
    engine.DestroyImmediate(go);
    engine.Step(1.0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 1);
}

TEST(Tween, PauseHoldsAndPlayResumes) {
    Engine engine;
    float x = 0;
    Tween t = Tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    engine.Step(0.25);
    // A paused tween is still active and keeps its place. The half second spent paused does not
    // count, so resuming for 0.5 s gives 0.25 + 0.5 = 0.75.
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());
    engine.Step(0.5);
    EXPECT_NEAR(x, 0.25f, 1e-5f);
    t.Play();
    engine.Step(0.5);
    EXPECT_NEAR(x, 0.75f, 1e-5f);
}

TEST(Tween, StaleHandleDoesNotTouchTheTweenThatReusedItsSlot) {
    Engine engine;
    float a = 0, b = 0;
    Tween first = Tween::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 0.1f);
    engine.Step(0.2);  // completes and goes back to the pool
    ASSERT_FALSE(first.IsActive());
    Tween second = Tween::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f);
    // These calls go through the old handle after its tween has finished. If they reached the new
    // tween, it would be killed or paused and IsPlaying below would fail.
    first.Kill();
    first.Pause();
    first.SetEase(Ease::InBack);
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_FALSE(first == second);
}

TEST(Tween, HandleOutlivesItsEngine) {
    Tween t;
    {
        Engine engine;
        // x dies with this block, so a setter run through the handle after it would write to a
        // variable that no longer exists.
        float x = 0;
        t = Tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f);
        engine.Step(0.1);
        EXPECT_TRUE(t.IsActive());
    }
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);  // must not run the dead engine's callbacks
    Engine next;
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST(Tween, PunchSwingsAndEndsOnTheStart) {
    Engine engine;
    GameObject* go = GameObject::Create("a");
    go->transform().SetLocalScale({1, 1, 1});
    // The punch acts on y alone and starts from the scale set above. It may add at most the punch
    // vector, so y stays at or below 1 + 1 = 2.
    Tween t = tween::PunchScale(go->transform(), {0, 1, 0}, 1.0f, 10, 1.0f);
    float highest = 1, lowest = 1;
    // A hundred small steps cover the one second duration finely enough to catch the peaks of the
    // swing. One large step would show only the final value.
    for (int i = 0; i < 100; ++i) {
        engine.Step(0.01);
        float y = go->transform().localScale().y;
        highest = std::max(highest, y);
        lowest = std::min(lowest, y);
        EXPECT_EQ(go->transform().localScale().x, 1.0f);
    }
    EXPECT_GT(highest, 1.8f);
    EXPECT_LE(highest, 2.0f);
    EXPECT_LT(lowest, 0.5f);  // elastic: swings past the start
    EXPECT_NEAR(go->transform().localScale().y, 1.0f, 1e-5f);
    EXPECT_FALSE(t.IsActive());
    // Without elasticity the punch never goes below its start.
    for (float p = 0; p <= 1.0f; p += 0.01f) EXPECT_GE(tween::PunchCurve(p, 10, 0.0f), 0.0f);
}

TEST(Tween, LookAtAboutTheVerticalTurnsOnlyTheHeading) {
    Engine engine;
    GameObject* go = GameObject::Create("a");
    // The point lies above the object's height, but the Y constraint drops that difference.
    // Forward ends along +x with no pitch, and up stays vertical.
    tween::LookAt(go->transform(), {5, 3, 0}, 0.5f, tween::AxisConstraint::Y);
    engine.Step(0.5);
    Vector3 f = go->transform().forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-4f);
    EXPECT_NEAR(f.y, 0.0f, 1e-4f);
    EXPECT_NEAR(go->transform().up().y, 1.0f, 1e-4f);
}

// Offers alpha() and SetAlpha(), which is what lets Fade drive it without a common base class.
struct Group {
    float a = 1;
    float alpha() const { return a; }
    void SetAlpha(float v) { a = v; }
};
// Has no alpha accessor, only color() and SetColor(). Fade then reads the whole colour and writes
// it back with just its alpha changed, so red stays at 1.
struct Image {
    Color c = Color::White();
    Color color() const { return c; }
    void SetColor(Color v) { c = v; }
};

TEST(Tween, FadesPlugIntoAlphaOrColour) {
    Engine engine;
    Group group;
    Image image;
    tween::Fade(group, 0.0f, 1.0f).SetEase(Ease::Linear);
    tween::Fade(image, 0.5f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    engine.Step(0.5);
    EXPECT_NEAR(group.a, 0.5f, 1e-5f);
    EXPECT_NEAR(image.c.a, 0.75f, 1e-5f);
    EXPECT_EQ(image.c.r, 1.0f);
    // Shortcuts on plain objects use the object's address as the target. The first yoyo loop is
    // still running forwards, so completing it ends on 0.5.
    EXPECT_EQ(tween::KillAll(&image, true), 1);  // completes the running loop
    EXPECT_NEAR(image.c.a, 0.5f, 1e-5f);
}

TEST(Tween, RelativeAndFrom) {
    Engine engine;
    float x = 2, y = 2;
    // SetRelative adds the end value to the start: 2 + 3 = 5, and 3.5 half way. From swaps the
    // direction below: y runs from 10 back to its current 2, passing 6.
    Tween::To([&] { return x; }, [&](float v) { x = v; }, 3.0f, 1.0f).SetEase(Ease::Linear).SetRelative();
    Tween::To([&] { return y; }, [&](float v) { y = v; }, 10.0f, 1.0f).SetEase(Ease::Linear).From();
    engine.Step(0.5);
    EXPECT_NEAR(x, 3.5f, 1e-5f);
    EXPECT_NEAR(y, 6.0f, 1e-5f);
    engine.Step(0.5);
    EXPECT_EQ(x, 5.0f);
    EXPECT_EQ(y, 2.0f);
}

TEST(Tween, CallbacksMayKillAndStartTweens) {
    Engine engine;
    float x = 0;
    Tween chained;
    Tween first = Tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.5f).SetEase(Ease::Linear);
    // OnUpdate runs after the value is written. The first step covers 0.25 of 0.5 s, so x is
    // already 0.5 and the tween kills itself during its own update.
    first.OnUpdate([&] {
        if (x >= 0.5f) first.Kill();
    });
    // Starts a new tween from inside the kill callback, so the set of running tweens changes while
    // the engine is updating them. The new tween must survive that and go from 0.5 down to 0.
    first.OnKill([&] { chained = Tween::To([&] { return x; }, [&](float v) { x = v; }, 0.0f, 0.5f); });
    engine.Step(0.25);
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(chained.IsActive());
    engine.Step(0.5);
    EXPECT_EQ(x, 0.0f);
}

}  // namespace

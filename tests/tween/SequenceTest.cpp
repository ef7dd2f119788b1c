/*
 * Checks how a sequence lays out its items in time and how it plays, loops, completes and dies.
 * Each test builds a sequence on a live engine, moves time on with Step, and compares the animated
 * values and a log of callbacks with a timeline worked out by hand. Steps add up, so every
 * expectation depends on all the steps before it. The tweens here are mostly linear, which makes a
 * value equal to the fraction of its duration that has passed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "tween/Shortcuts.h"
#include "tween/Tween.h"

using namespace engine;
using tween::Ease;
using tween::LoopType;
using tween::Sequence;
using tween::Tween;

namespace {

struct Values {
    float a = 0, b = 0, c = 0;
    // The tween reads and writes the field through a captured reference, so the Values object must
    // stay alive as long as the tween runs.
    Tween To(float& v, float end, float duration) {
        return Tween::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration).SetEase(Ease::Linear);
    }
};

TEST(Sequence, AppendJoinCallbackAndIntervalRunInOrder) {
    Engine engine;
    Values v;
    std::vector<std::string> log;
    Sequence s = Sequence::Create();
    s.Append(v.To(v.a, 1, 1.0f).OnComplete([&] { log.push_back("a done"); }))
        .Join(v.To(v.b, 1, 0.5f).OnComplete([&] { log.push_back("b done"); }))
        .AppendCallback([&] { log.push_back("callback"); })
        .AppendInterval(0.5f)
        .Append(v.To(v.c, 1, 1.0f));
    s.OnComplete([&] { log.push_back("sequence done"); });
    // b runs beside a and adds nothing: 1.0 for a, 0.5 for the interval and 1.0 for c.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

    engine.Step(0.5);
    EXPECT_NEAR(v.a, 0.5f, 1e-5f);
    EXPECT_NEAR(v.b, 1.0f, 1e-5f);  // joined: ran alongside a
    EXPECT_EQ(log, std::vector<std::string>{"b done"});
    engine.Step(0.5);
    EXPECT_EQ(v.a, 1.0f);
    // The callback sits at 1.0, the moment a ends, and still comes after a's own completion.
    EXPECT_EQ(log, (std::vector<std::string>{"b done", "a done", "callback"}));
    engine.Step(0.5);  // the interval
    EXPECT_EQ(v.c, 0.0f);
    engine.Step(0.5);
    EXPECT_NEAR(v.c, 0.5f, 1e-5f);
    engine.Step(0.5);
    EXPECT_EQ(v.c, 1.0f);
    EXPECT_EQ(log.back(), "sequence done");
    EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, LaterItemsCaptureTheirStartWhenReached) {
    Engine engine;
    GameObject* go = GameObject::Create("a");
    go->transform().SetLocalScale({0, 0, 0});
    // Grow, then punch from the grown scale: the punch must start from 1, not from 0.
    Sequence s = Sequence::Create();
    s.Append(tween::Scale(go->transform(), 1.0f, 0.2f));
    s.Append(tween::PunchScale(go->transform(), {0, 1, 0}, 0.2f, 10, 1));
    engine.Step(0.2);
    EXPECT_NEAR(go->transform().localScale().y, 1.0f, 1e-5f);
    engine.Step(0.2);
    // A punch returns to the scale it started from, so ending at 1 shows that the start was read
    // when the punch began and not when it was created at scale 0.
    EXPECT_NEAR(go->transform().localScale().y, 1.0f, 1e-5f);
    EXPECT_NEAR(go->transform().localScale().x, 1.0f, 1e-5f);
}

TEST(Sequence, InsertPrependAndPrependInterval) {
    Engine engine;
    Values v;
    std::vector<std::string> log;
    Sequence s = Sequence::Create();
    s.Append(v.To(v.a, 1, 1.0f));
    s.Insert(0.5f, v.To(v.b, 1, 1.0f));
    s.InsertCallback(0.25f, [&] { log.push_back("quarter"); });
    s.Prepend(v.To(v.c, 1, 0.5f));  // shifts everything by 0.5
    s.PrependInterval(0.5f);        // and again
    // After both shifts c runs from 0.5 to 1.0, a from 1.0 to 2.0 and b from 1.5 to 2.5, with the
    // callback at 1.25.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    engine.Step(0.5);
    EXPECT_EQ(v.c, 0.0f);
    engine.Step(0.5);
    EXPECT_EQ(v.c, 1.0f);
    EXPECT_EQ(v.a, 0.0f);
    EXPECT_TRUE(log.empty());
    engine.Step(0.25);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_NEAR(v.a, 0.25f, 1e-5f);
    // Time is now 2.0: a has just ended and b is halfway through its second.
    engine.Step(0.75);
    EXPECT_EQ(v.a, 1.0f);
    EXPECT_NEAR(v.b, 0.5f, 1e-5f);
}

TEST(Sequence, DelayOfTheSequenceAndOfAChild) {
    Engine engine;
    Values v;
    Sequence s = Sequence::Create();
    s.Append(v.To(v.a, 1, 1.0f).SetDelay(0.5f));
    s.SetDelay(1.0f);
    engine.Step(1.0);
    EXPECT_EQ(v.a, 0.0f);
    // At 2.0 the sequence's own delay has used 1.0 and the child's delay 0.5, which leaves a half
    // a second into its run.
    engine.Step(1.0);
    EXPECT_NEAR(v.a, 0.5f, 1e-5f);
    engine.Step(0.5);
    EXPECT_EQ(v.a, 1.0f);
}

TEST(Sequence, YoyoLoopsPlayTheSequenceBackwards) {
    Engine engine;
    Values v;
    std::vector<std::string> log;
    Sequence s = Sequence::Create();
    s.Append(v.To(v.a, 1, 1.0f)).Append(v.To(v.b, 1, 1.0f)).AppendCallback([&] { log.push_back("end"); });
    s.SetLoops(2, LoopType::Yoyo);
    // One pass lasts 2.0, with a in the first second, b in the next and the callback at the very
    // end.
    engine.Step(1.5);
    EXPECT_EQ(v.a, 1.0f);
    EXPECT_NEAR(v.b, 0.5f, 1e-5f);
    engine.Step(1.0);  // at the end, turned and half way back through b
    // The callback ran once at the turn, and playing backwards does not run it again, as the last
    // check confirms.
    EXPECT_EQ(log.size(), 1u);
    EXPECT_NEAR(v.b, 0.5f, 1e-5f);
    EXPECT_EQ(v.a, 1.0f);
    // At 3.5 the way back has covered 1.5, so the sequence stands at 0.5: b is fully undone and a
    // half undone.
    engine.Step(1.0);
    EXPECT_EQ(v.b, 0.0f);
    EXPECT_NEAR(v.a, 0.5f, 1e-5f);
    engine.Step(0.5);
    EXPECT_EQ(v.a, 0.0f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(log.size(), 1u);
}

TEST(Sequence, RestartLoopsRewindEveryChild) {
    Engine engine;
    Values v;
    int callbacks = 0;
    Sequence s = Sequence::Create();
    s.AppendCallback([&] { ++callbacks; }).Append(v.To(v.a, 1, 1.0f)).Append(v.To(v.b, 1, 1.0f));
    s.SetLoops(-1);
    engine.Step(1.5);
    engine.Step(1.0);  // 2.5: second loop, half way through a; b rewound to 0
    EXPECT_NEAR(v.a, 0.5f, 1e-5f);
    EXPECT_EQ(v.b, 0.0f);
    // Once for each pass begun, since the callback sits at the start of the sequence.
    EXPECT_EQ(callbacks, 2);
    // Without an argument the kill leaves the values where they are, so a stays at 0.5 in the step
    // that follows.
    s.Kill();
    engine.Step(1.0);
    EXPECT_NEAR(v.a, 0.5f, 1e-5f);
}

TEST(Sequence, KillCompletingRunsTheRestAtOnce) {
    Engine engine;
    Values v;
    std::vector<std::string> log;
    Sequence s = Sequence::Create();
    s.Append(v.To(v.a, 1, 1.0f)).AppendCallback([&] { log.push_back("cb"); }).Append(v.To(v.b, 1, 1.0f));
    s.OnComplete([&] { log.push_back("done"); });
    engine.Step(0.5);
    // Killing with true takes both tweens to their end values and still runs the callback in
    // between, then the completion, all without another Step.
    s.Kill(true);
    EXPECT_EQ(v.a, 1.0f);
    EXPECT_EQ(v.b, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"cb", "done"}));
}

TEST(Sequence, ZeroLengthItemsAndNestedControlIsRefused) {
    Engine engine;
    GameObject* go = GameObject::Create("a");
    bool deactivated = false;
    Tween shrink = tween::ScaleY(go->transform(), 0, 0.1f).SetEase(Ease::Linear);
    Sequence s = Sequence::Create();
    s.Append(shrink).Append(tween::Scale(go->transform(), 0.0f, 0.0f).OnComplete([&] {
        go->SetActive(false);
        deactivated = true;
    }));
    shrink.Kill();  // nested: refused, the sequence keeps control
    EXPECT_TRUE(shrink.IsActive());
    engine.Step(0.05);
    EXPECT_NEAR(go->transform().localScale().y, 0.5f, 0.01f);
    EXPECT_FALSE(deactivated);
    // The shrink ends here, and the item of zero length runs within the same step, completion
    // included. It is also what brings x and z to 0, since the shrink touches only y.
    engine.Step(0.05);
    EXPECT_TRUE(deactivated);
    EXPECT_EQ(go->transform().localScale(), Vector3(0, 0, 0));
    EXPECT_FALSE(shrink.IsActive());  // dies with its sequence
}

TEST(Sequence, KillAllOfTheSequenceTarget) {
    Engine engine;
    Values v;
    int owner = 0;
    Sequence s = Sequence::Create();
    s.Append(v.To(v.a, 1, 1.0f));
    s.SetTarget(&owner);
    engine.Step(0.5);
    // The target is set on the sequence alone, and the count is 1 because the nested tween is not
    // counted separately.
    EXPECT_EQ(tween::KillAll(&owner), 1);
    EXPECT_FALSE(s.IsActive());
    engine.Step(1.0);
    EXPECT_NEAR(v.a, 0.5f, 1e-5f);
}

}  // namespace

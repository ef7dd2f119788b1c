/*
 * Runs a spawned worker through its walker's states in a stepped engine and checks what each state
 * sets and what it leaves behind. A call such as MoveTo or PlayOneActionAnimation changes the
 * state at once, while arrivals and clip ends need frames, so the tests look at the new state
 * first and then step until a condition holds. A one-shot suspends the state below it and hands
 * control back when it ends, which is why many tests keep a pointer to the earlier state and
 * expect that same object again. Completions are counted through OnCompleteState, the one signal
 * that walks, one-shots and emotions share.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "WorldTestSupport.h"
#include "engine/animation/AnimatorController.h"
#include "game/world/CharacterStates.h"

using namespace vorsk;

using namespace world_test;
using engine::Vector3;

namespace {

// The pointers stay null until Make has run, and Current and CompleteListeners read through
// walker, so each test starts with Make.
class WalkerTest : public WorldTest {
  protected:
    // An ASSERT in a helper only leaves the helper, so callers wrap Make in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well. Each pointer is checked before the next
    // one is read through it.
    void Make(Vector3 at = {0, 0, 0}) {
        character = Worker(at);
        ASSERT_NE(character, nullptr);
        walker = character->Walker();
        ASSERT_NE(walker, nullptr);
        agent = walker->Agent();
        animator = walker->animator.get();
        ASSERT_NE(agent, nullptr);
        ASSERT_NE(animator, nullptr);
    }
    // Null when the state machine is empty, as it is before the first state is entered.
    std::shared_ptr<State> Current() { return walker->StateMachine().State(); }
    // A CompletionCounter is a listener too, so a test that holds one expects 1 here when nothing
    // else is attached, and a test without one expects 0.
    size_t CompleteListeners() { return walker->CharacterStateSignals().OnCompleteState.listenerCount(); }

    CharacterContext* character = nullptr;
    Walker* walker = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(WalkerTest, AWalkArrivesOnceAndCompletesOnce) {
    ASSERT_NO_FATAL_FAILURE(Make({-5, 0, 0}));
    CompletionCounter done(*walker);
    walker->Idle();
    // While the idle state is left, the walk is already the walker's current state.
    std::shared_ptr<State> currentWhileLeaving;
    // The address of the local serves as the listener's key. The lambda writes to that local, so
    // the listener is taken off again right after MoveTo, the one exit this test looks at.
    walker->CharacterStateSignals().ExitState.AddListener(
        &currentWhileLeaving, [&](std::shared_ptr<State>) { currentWhileLeaving = walker->currentState(); });
    walker->MoveTo({5, 0, 0});
    walker->CharacterStateSignals().ExitState.RemoveListener(&currentWhileLeaving);
    auto walk = std::dynamic_pointer_cast<WalkState>(Current());
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(currentWhileLeaving, walk);
    EXPECT_TRUE(agent->enabled());
    EXPECT_FLOAT_EQ(agent->speed(), 2);

    // StepUntil gives -1 on a timeout, so "greater than 0" means the condition was met in time.
    double took = StepUntil([&] { return done.count > 0; }, 15);
    ASSERT_GT(took, 0) << "never arrived";
    // The ideal time is 10 / 2 = 5 s. A bound of 4.5 allows for stopping a little short, yet fails
    // a walk at the one-shot speed of 4 m/s, which would need about 2.5 s.
    EXPECT_GT(took, 4.5);  // 10 m at 2 m/s
    EXPECT_LT(Flat(walker->transform().position(), {5, 0, 0}), 0.15f);
    EXPECT_TRUE(walk->isComplete);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2);
    EXPECT_FALSE(animator->applyRootMotion());

    // Standing at the goal for three more seconds must not dispatch the completion again.
    engine.RunFor(3);
    EXPECT_EQ(done.count, 1);
}

TEST_F(WalkerTest, AWalkToWhereItStandsCompletesOnTheFrameAfterThePathIsComputed) {
    ASSERT_NO_FATAL_FAILURE(Make({2, 0, 3}));
    CompletionCounter done(*walker);
    // The distance is zero, but the walk still waits for its path, so completion comes on the
    // second frame and not inside MoveTo.
    walker->MoveTo(walker->transform().position());
    engine.Step();  // the path is computed in this frame's navigation step
    EXPECT_EQ(done.count, 0);
    engine.Step();
    EXPECT_EQ(done.count, 1);
    engine.RunFrames(60);
    EXPECT_EQ(done.count, 1);
}

TEST_F(WalkerTest, AOneShotOverAWalkKeepsMovingAtFourAndResumesTheSameWalk) {
    ASSERT_NO_FATAL_FAILURE(Make({-10, 0, -4}));
    CompletionCounter done(*walker);
    walker->MoveTo({10, 0, -4});
    // After one second about 2 of the 20 m are done, so the one-shot falls well inside the walk.
    engine.RunFor(1);
    auto walk = std::dynamic_pointer_cast<WalkState>(Current());
    ASSERT_NE(walk, nullptr);

    walker->PlayOneActionAnimation("Wave", false);
    auto action = std::dynamic_pointer_cast<OneActionState>(Current());
    ASSERT_NE(action, nullptr);
    // Over a walk the one-shot plays on layer 1; over a seat, in a later test, it uses layer 0.
    EXPECT_EQ(action->Options().LayerAnimation, 1);
    EXPECT_EQ(action->Options().parentState, walk);
    EXPECT_EQ(walker->suspendedState(), walk);
    EXPECT_TRUE(agent->enabled());
    EXPECT_FLOAT_EQ(agent->speed(), 4);
    EXPECT_TRUE(animator->GetBool("Wave"));

    // Starting point for the speed check below: at 2 m/s the walker would cover 2 * took, at 4 m/s
    // about 4 * took, so a limit of 2.5 * took tells the two apart.
    const float x0 = walker->transform().position().x;
    double took = StepUntil([&] { return Current() == walk; }, 5);
    ASSERT_GT(took, 0) << "the walk never resumed";
    EXPECT_GE(took, 1.0);  // the clip plays through first
    // It kept walking, faster than its own 2 m/s.
    EXPECT_GT(walker->transform().position().x - x0, 2.5 * took);
    // The one-shot dispatches the same signal as an arrival, so the walk's own completion is the
    // second count further down.
    EXPECT_EQ(done.count, 1);  // the one-shot's end
    EXPECT_FLOAT_EQ(agent->speed(), 2);
    EXPECT_FALSE(animator->GetBool("Wave"));
    // The resumed walk still heads for its first goal, so the one-shot must leave the destination
    // alone.
    EXPECT_LT(Flat(agent->destination(), {10, 0, -4}), 0.05f);
    EXPECT_TRUE(walk->Options().isExitAnimation);

    ASSERT_GT(StepUntil([&] { return done.count == 2; }, 15), 0) << "the resumed walk never arrived";
    EXPECT_LT(Flat(walker->transform().position(), {10, 0, -4}), 0.15f);
}

TEST_F(WalkerTest, AOneShotOverASeatKeepsSitAndRestoresTheSeat) {
    ASSERT_NO_FATAL_FAILURE(Make());
    CompletionCounter done(*walker);
    walker->Sit();
    auto seat = std::dynamic_pointer_cast<WorkSitState>(Current());
    ASSERT_NE(seat, nullptr);
    engine.Step();

    walker->PlayOneActionAnimation("Wave", false);  // not while seated
    EXPECT_EQ(Current(), seat);
    // The refused call must not leave a listener behind; the one counted is the test's own
    // counter.
    EXPECT_EQ(CompleteListeners(), 1u);

    // The second argument lets the one-shot play over a seat; with false the call above changed
    // nothing.
    walker->PlayOneActionAnimation("Wave", true);
    auto action = std::dynamic_pointer_cast<OneActionState>(Current());
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->Options().parentState, seat);
    EXPECT_EQ(action->Options().LayerAnimation, 0);
    // Sampled once before stepping and then after each frame. The && keeps a single false for
    // good, so even a one-frame drop of Sit is caught.
    bool sitAllAlong = animator->GetBool("Sit");
    double took = StepUntil(
        [&] {
            sitAllAlong = sitAllAlong && animator->GetBool("Sit");
            return Current() == seat;
        },
        5);
    ASSERT_GT(took, 0);
    EXPECT_TRUE(sitAllAlong);
    EXPECT_TRUE(seat->Options().isExitAnimation);
    EXPECT_EQ(done.count, 1);

    // Really leaving the seat clears Sit, unlike the one-shot, which only suspended it.
    walker->Idle();
    EXPECT_FALSE(animator->GetBool("Sit"));
}

TEST_F(WalkerTest, AOneShotDuringAOneShotSuspendsAFreshIdleAndReturnAbortsIt) {
    ASSERT_NO_FATAL_FAILURE(Make());
    walker->ReturnParentAnimation();  // nothing suspended: nothing happens
    EXPECT_EQ(Current(), nullptr);

    walker->Idle();
    auto idle = Current();
    walker->PlayOneActionAnimation("Wave", false);
    auto first = Current();
    EXPECT_EQ(walker->suspendedState(), idle);

    // The running one-shot is not itself suspended. A new idle state takes that place, so the
    // suspended state is neither the first idle nor the first one-shot.
    walker->PlayOneActionAnimation("Cheer", false);
    auto suspended = walker->suspendedState();
    EXPECT_NE(std::dynamic_pointer_cast<IdleState>(suspended), nullptr);
    EXPECT_NE(suspended, idle);
    EXPECT_NE(suspended, first);
    EXPECT_TRUE(animator->GetBool("Cheer"));

    // Called before any frame has run, so Cheer is cut off rather than played out, and its flag
    // must still be cleared.
    walker->ReturnParentAnimation();
    EXPECT_EQ(Current(), suspended);
    EXPECT_FALSE(animator->GetBool("Cheer"));
    // No counter is attached in this test, so zero means that both the replaced and the aborted
    // one-shot removed their listeners.
    EXPECT_EQ(CompleteListeners(), 0u);
    walker->ReturnParentAnimation();  // the suspended state is current already
    EXPECT_EQ(Current(), suspended);
}

TEST_F(WalkerTest, AnEmotionLoopSetsFiveDestinationsAndCompletesOnTheSixthCall) {
    ASSERT_NO_FATAL_FAILURE(Make({1, 0, 2}));
    walker->Idle();
    auto idle = Current();
    engine.Step();
    // Taken before the emotion starts, because both the last hop and the final turn are measured
    // against them.
    const Vector3 start = walker->transform().position();
    const Vector3 heading = walker->transform().forward();
    int others = 0;
    // This listener needs no RemoveListener: the emotion's completion clears the whole signal, as
    // checked below.
    walker->CharacterStateSignals().OnCompleteState.AddListener(&others, [&] { ++others; });

    walker->PlayRunEmotionAnimation("Cheer");
    auto emotion = std::dynamic_pointer_cast<RunEmotionState>(Current());
    ASSERT_NE(emotion, nullptr);
    // The agent's speed and the animator's Speed parameter are set separately here, 6 against 4.
    EXPECT_FLOAT_EQ(agent->speed(), 6);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 4);
    EXPECT_TRUE(animator->GetBool("Cheer"));

    // The first destination is set within the call itself, so it is recorded before any stepping.
    std::vector<Vector3> destinations{agent->destination()};
    double took = StepUntil(
        [&] {
            // A destination counts as new when it lies more than 0.1 mm from the last one. The
            // enabled check comes first, so nothing is recorded once the emotion has switched the
            // agent off.
            if (agent->enabled() && Flat(agent->destination(), destinations.back()) > 1e-4f)
                destinations.push_back(agent->destination());
            return emotion->isComplete;
        },
        30);
    ASSERT_GT(took, 0) << "the emotion never ended";
    EXPECT_EQ(emotion->countSteps, 6);
    // Fatal on purpose, since the checks below index up to 4. Five destinations go with six steps
    // because the last step only completes.
    ASSERT_EQ(destinations.size(), 5u);
    // Four hops of 1.5 m from where the character stood, then back to the start.
    EXPECT_NEAR(Flat(destinations[0], start), 1.5f, 0.05f);
    // The tolerance is wider than for the first hop: each later hop starts where the character
    // stopped, which can be slightly off the previous destination.
    for (int i = 1; i < 4; ++i) EXPECT_NEAR(Flat(destinations[i], destinations[i - 1]), 1.5f, 0.2f) << i;
    EXPECT_LT(Flat(destinations[4], start), 0.05f);

    EXPECT_EQ(others, 1);
    EXPECT_EQ(CompleteListeners(), 0u);  // completing removed every listener
    EXPECT_EQ(Current(), idle);
    EXPECT_FALSE(agent->enabled());
    EXPECT_FALSE(animator->GetBool("Cheer"));
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0);

    engine.RunFor(1);  // turns back to its old heading
    // The dot product of two unit vectors passes 0.99 when they are within about 8 degrees.
    EXPECT_GT(glm::dot(walker->transform().forward(), heading), 0.99f);
}

TEST_F(WalkerTest, AnEmotionIsIgnoredWhileWalkingAndIsAOneShotWhileSeated) {
    ASSERT_NO_FATAL_FAILURE(Make({-5, 0, 0}));
    CompletionCounter done(*walker);
    walker->MoveTo({5, 0, 0});
    auto walk = Current();
    // An emotion needs a standing character; over a walk it changes neither the state nor the
    // listeners and completes nothing.
    walker->PlayRunEmotionAnimation("Happy");
    EXPECT_EQ(Current(), walk);
    EXPECT_EQ(CompleteListeners(), 1u);
    EXPECT_EQ(done.count, 0);

    walker->Sit();
    auto seat = Current();
    // The same call over a seat becomes a one-shot with the seat as its parent, so the character
    // stays seated.
    walker->PlayRunEmotionAnimation("Wave");
    auto action = std::dynamic_pointer_cast<OneActionState>(Current());
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->Options().parentState, seat);
}

TEST_F(WalkerTest, ACustomClipReplacesThePlaceholderAndReportsItsStartOnce) {
    ASSERT_NO_FATAL_FAILURE(Make());
    walker->Idle();
    engine.Step();
    // Kept to check that leaving the custom state puts back this very controller, not an equal
    // one.
    auto original = animator->runtimeAnimatorController();
    auto clip = std::make_shared<engine::AnimationClip>("Sweep", 0.8f, true);
    int started = 0;
    // By the time the callback runs, layer 0 must already be in the custom state.
    walker->SetupCustomAnimation(clip, [&] {
        ++started;
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("CastomAnimation"));
    });
    EXPECT_FALSE(agent->enabled());
    EXPECT_TRUE(animator->GetBool("Castom"));
    // The clip is swapped in through an override controller that maps the placeholder "IdleCastom"
    // to it.
    auto custom =
        std::dynamic_pointer_cast<engine::AnimatorOverrideController>(animator->runtimeAnimatorController());
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ((*custom)["IdleCastom"], clip);

    ASSERT_GT(StepUntil([&] { return started > 0; }, 2), 0);
    // Two more seconds would expose a callback that fires again while the clip goes on playing.
    engine.RunFor(2);
    EXPECT_EQ(started, 1);
    auto playing = animator->GetCurrentAnimatorClipInfo(0);
    ASSERT_FALSE(playing.empty());
    EXPECT_EQ(playing[0].clip, clip);

    walker->Idle();
    EXPECT_FALSE(animator->GetBool("Castom"));
    EXPECT_EQ(animator->runtimeAnimatorController(), original);
}

TEST_F(WalkerTest, AOneShotOverACustomClipKeepsTheClipAndOutsideOneCompletesAtOnce) {
    ASSERT_NO_FATAL_FAILURE(Make());
    CompletionCounter done(*walker);
    walker->Idle();
    auto idle = Current();
    // Over a plain idle this variant plays nothing: it dispatches completion inside the call and
    // leaves the idle state current, with no frame run.
    walker->PlayOneActionLayernimation("Wave");
    EXPECT_EQ(done.count, 1);
    EXPECT_EQ(Current(), idle);

    // Looked up before the custom clip goes in, because Resolve is later asked what this original
    // clip maps to.
    std::shared_ptr<engine::AnimationClip> placeholder;
    for (auto& c : animator->runtimeAnimatorController()->animationClips())
        if (c->name() == "IdleCastom") placeholder = c;
    ASSERT_NE(placeholder, nullptr);
    auto clip = std::make_shared<engine::AnimationClip>("Sweep", 0.8f, true);
    // A null callback is accepted when the caller does not care about the start.
    walker->SetupCustomAnimation(clip, nullptr);
    auto custom = std::dynamic_pointer_cast<CustomAnimationState>(Current());
    ASSERT_NE(custom, nullptr);
    engine.RunFor(0.5);

    walker->PlayOneActionLayernimation("Wave");
    ASSERT_NE(std::dynamic_pointer_cast<OneActionState>(Current()), nullptr);
    // The custom clip stays in place through the one-shot and after the custom state resumes.
    bool kept = true;
    // Asks the current controller on each frame, so dropping the override for even one frame fails
    // the test.
    ASSERT_GT(StepUntil(
                  [&] {
                      kept = kept && animator->GetBool("Castom") &&
                             animator->runtimeAnimatorController()->Resolve(placeholder) == clip;
                      return Current() == custom;
                  },
                  5),
              0);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(custom->Options().isExitAnimation);
    // One count from the call over idle and one from the end of this one-shot; resuming the custom
    // state adds none.
    EXPECT_EQ(done.count, 2);
}

TEST_F(WalkerTest, APlayWithoutAnyEarlierStateEndsWithAnEmptyMachine) {
    ASSERT_NO_FATAL_FAILURE(Make());
    walker->PlayOneActionAnimation("Wave", false);
    EXPECT_EQ(walker->suspendedState(), nullptr);
    // Checked before stepping, since otherwise a one-shot that never started would also satisfy
    // the wait for an empty machine.
    ASSERT_NE(Current(), nullptr);
    EXPECT_GT(StepUntil([&] { return Current() == nullptr; }, 5), 0);
}

TEST_F(WalkerTest, AMoveCallsBackOnceOnArrival) {
    ASSERT_NO_FATAL_FAILURE(Make({-3, 0, 0}));
    int calls = 0;
    CharacterContext* arrived = nullptr;
    // The callback gets the character that moved, and the move stays pending until then.
    character->Move({3, 0, 0}, [&](CharacterContext& c) {
        ++calls;
        arrived = &c;
    });
    EXPECT_TRUE(character->HasPendingMove());
    ASSERT_GT(StepUntil([&] { return calls > 0; }, 10), 0);
    EXPECT_EQ(arrived, character);
    EXPECT_FALSE(character->HasPendingMove());
    EXPECT_EQ(CompleteListeners(), 0u);
    // Another second at the goal shows that the callback was dropped after its first call.
    engine.RunFor(1);
    EXPECT_EQ(calls, 1);
}

}  // namespace

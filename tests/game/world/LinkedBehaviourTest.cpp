/*
 * Follows animation state changes and clip events until they reach components in the scene. The
 * first tests build a two-state controller in code and link a Recorder to its second state, whose
 * journal shows the order and number of the calls during a visit. The next ones spawn a worker,
 * play a custom clip on it and watch whether its first tool effect is active or playing. The last
 * covers the relay's stream on its own, without a clip. Run lengths are chosen to end inside or
 * after a blend, so changing a blend time can change what a test proves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "engine/animation/AnimatorController.h"
#include "engine/particles/ParticleSystem.h"
#include "game/world/AnimationEventRelay.h"
#include "game/world/CharacterSMBBehaviour.h"
#include "game/world/SceneLinkedSMB.h"

using namespace vorsk;

using namespace world_test;

namespace {

// A scene component that keeps the journal of its linked behaviour's calls.
class Recorder : public engine::Component {
  public:
    std::vector<std::string> journal;
    // Kept apart from the journal, so clearing the journal does not reset it. It grows by one for
    // each OnStart that reaches this recorder.
    int starts = 0;
    int Count(const std::string& what) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), what));
    }
    // Finds the first occurrence, or -1 if the call never came. For calls that repeat every frame,
    // such as "to", it marks the moment they began.
    int IndexOf(const std::string& what) const {
        auto it = std::find(journal.begin(), journal.end(), what);
        return it == journal.end() ? -1 : static_cast<int>(it - journal.begin());
    }
};

// The digit in a note is the number of parameters of the override that wrote it, which lets the
// tests tell the two forms of a call apart. The notes without a digit come from calls overridden
// here in one form only.
class RecordingSMB : public SceneLinkedSMB<Recorder> {
  public:
    void OnStart(engine::Animator&) override {
        for (auto* r : Linked()) ++r->starts;
    }
    // Each entry in the list of links gets the note, so a recorder held twice would journal every
    // call twice. The tests use this to detect a repeated link.
    void Note(const char* what) {
        for (auto* r : Linked()) r->journal.push_back(what);
    }
    void OnSLStateEnter(engine::Animator&, const Info&, int) override { Note("enter3"); }
    void OnSLStateEnter(engine::Animator&, const Info&, int, const Playable&) override { Note("enter4"); }
    void OnSLTransitionToStateUpdate(engine::Animator&, const Info&, int) override { Note("to"); }
    void OnSLStatePostEnter(engine::Animator&, const Info&, int) override { Note("postEnter3"); }
    void OnSLStatePostEnter(engine::Animator&, const Info&, int, const Playable&) override {
        Note("postEnter4");
    }
    void OnSLStateNoTransitionUpdate(engine::Animator&, const Info&, int) override { Note("free"); }
    void OnSLStatePreExit(engine::Animator&, const Info&, int) override { Note("preExit3"); }
    void OnSLStatePreExit(engine::Animator&, const Info&, int, const Playable&) override { Note("preExit4"); }
    void OnSLTransitionFromStateUpdate(engine::Animator&, const Info&, int) override { Note("from"); }
    void OnSLStateExit(engine::Animator&, const Info&, int) override { Note("exit3"); }
    void OnSLStateExit(engine::Animator&, const Info&, int, const Playable&) override { Note("exit4"); }
};
// The constant exists for its initialiser, which registers the behaviour before main runs. The
// string must match the one SetUp gives to state B.
const bool kRecordingSMB = engine::RegisterStateMachineBehaviour<RecordingSMB>("RecordingSMB");

// A idles; "Go" blends into B (which carries the behaviour) over 0.25 s, and clearing it back.
class LinkedSMBTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddParameter("Go", engine::AnimatorControllerParameterType::Bool);
        c->AddLayer("Base Layer");
        c->AddState(0, "A", std::make_shared<engine::AnimationClip>("a", 1.0f, true));
        c->AddState(0, "B", std::make_shared<engine::AnimationClip>("b", 1.0f, true));
        auto& states = c->layers[0].states;
        // Only B carries the behaviour, so the journal covers visits to B, including the blends
        // into and out of it, and nothing of A playing alone.
        states[1].behaviours.push_back("RecordingSMB");
        engine::AnimatorStateTransition toB;
        toB.destinationState = 1;
        toB.duration = 0.25f;
        toB.conditions.push_back({engine::AnimatorConditionMode::If, "Go"});
        states[0].transitions.push_back(toB);
        // Copied after the condition was added, so the way back keeps the 0.25 s blend and the
        // "Go" parameter. Only the target and the mode change: IfNot lets the transition start
        // when Go is false.
        engine::AnimatorStateTransition toA = toB;
        toA.destinationState = 0;
        toA.conditions[0].mode = engine::AnimatorConditionMode::IfNot;
        states[1].transitions.push_back(toA);
        std::string error;
        ASSERT_TRUE(c->Finish(&error)) << error;

        engine::GameObject* go = engine::GameObject::Create("Model");
        animator = go->AddComponent<engine::Animator>();
        animator->SetRuntimeAnimatorController(c);
        recorder = go->AddComponent<Recorder>();
        // The link follows the controller, because the behaviour to be linked sits on one of that
        // controller's states.
        SceneLinkedSMB<Recorder>::Initialise(*animator, recorder);
        engine.Step();
    }

    engine::Engine engine;
    engine::Animator* animator = nullptr;
    Recorder* recorder = nullptr;
};

TEST_F(LinkedSMBTest, AVisitGivesOnePostEnterAfterTheEntryAndOnePreExitBeforeTheExit) {
    animator->SetBool("Go", true);
    // One second covers the 0.25 s blend and leaves about 0.75 s in B with no transition running,
    // which the "free" calls need.
    engine.RunFor(1);
    animator->SetBool("Go", false);
    engine.RunFor(1);

    const auto& j = recorder->journal;
    EXPECT_EQ(recorder->Count("enter3"), 1);
    EXPECT_EQ(recorder->Count("postEnter3"), 1);
    EXPECT_EQ(recorder->Count("preExit3"), 1);
    EXPECT_EQ(recorder->Count("exit3"), 1);
    EXPECT_GT(recorder->Count("to"), 0);
    EXPECT_GT(recorder->Count("free"), 0);
    EXPECT_GT(recorder->Count("from"), 0);
    // In order, each three-argument call right before its four-argument twin.
    const int enter = recorder->IndexOf("enter3"), to = recorder->IndexOf("to"),
              post = recorder->IndexOf("postEnter3"), pre = recorder->IndexOf("preExit3"),
              from = recorder->IndexOf("from"), exit = recorder->IndexOf("exit3");
    EXPECT_LT(enter, to);
    EXPECT_LT(to, post);
    EXPECT_LT(post, pre);
    EXPECT_LT(pre, from);
    EXPECT_LT(from, exit);
    for (const char* pair : {"enter", "postEnter", "preExit", "exit"}) {
        int i = recorder->IndexOf(std::string(pair) + "3");
        ASSERT_GE(i, 0);
        // If the three-argument note were the last entry, j[i + 1] would read past the end of the
        // journal.
        ASSERT_LT(i + 1, static_cast<int>(j.size()));
        EXPECT_EQ(j[i + 1], std::string(pair) + "4");
    }
}

// If the marks for post-enter and pre-exit outlived a visit, the second one would skip both calls
// and their counts would stop at 1 while enter and exit reached 2.
TEST_F(LinkedSMBTest, EachVisitResetsTheFlags) {
    for (int visit = 0; visit < 2; ++visit) {
        animator->SetBool("Go", true);
        engine.RunFor(1);
        animator->SetBool("Go", false);
        engine.RunFor(1);
    }
    EXPECT_EQ(recorder->Count("enter3"), 2);
    EXPECT_EQ(recorder->Count("postEnter3"), 2);
    EXPECT_EQ(recorder->Count("preExit3"), 2);
    EXPECT_EQ(recorder->Count("exit3"), 2);
}

// Go is cleared while B is still blending in, so the way out is open as soon as that blend ends
// and B has no frame without a transition. Post-enter and pre-exit both depend on such a frame,
// while enter and exit come regardless.
TEST_F(LinkedSMBTest, AStateNeverFreeOfTransitionsHasNeitherPostEnterNorPreExit) {
    animator->SetBool("Go", true);
    engine.RunFor(0.1);  // the blend into B has begun
    animator->SetBool("Go", false);
    engine.RunFor(1.5);  // B is left the moment its entry blend ends
    EXPECT_EQ(recorder->Count("enter3"), 1);
    EXPECT_EQ(recorder->Count("exit3"), 1);
    EXPECT_EQ(recorder->Count("postEnter3"), 0);
    EXPECT_EQ(recorder->Count("preExit3"), 0);
    EXPECT_EQ(recorder->Count("free"), 0);
}

TEST_F(LinkedSMBTest, ARepeatedLinkIsHeldOnceAndRemovingItStopsTheCalls) {
    SceneLinkedSMB<Recorder>::Initialise(*animator, recorder);
    // SetUp made the first link and this test the second. The single "enter3" below shows that the
    // list of links did not grow with it.
    EXPECT_EQ(recorder->starts, 2);  // started each time
    animator->SetBool("Go", true);
    engine.RunFor(1);
    EXPECT_EQ(recorder->Count("enter3"), 1);

    // Unlinked while B is still playing. With the link in place, clearing Go would now journal the
    // pre-exit, the blend out and the exit.
    SceneLinkedSMB<Recorder>::RemoveBehaviour(*animator, recorder);
    recorder->journal.clear();
    animator->SetBool("Go", false);
    engine.RunFor(1);
    EXPECT_TRUE(recorder->journal.empty());
}

// The character's tool effects, driven by its controller's CharacterActionSMB.
class ToolEffectsTest : public WorldTest {
  protected:
    void SetUp() override {
        // The world has to be set up before a worker can be spawned into it. A fatal failure in
        // SetUp makes gtest skip the test body, so the tests use the pointers found here without
        // checking them again.
        WorldTest::SetUp();
        character = Worker();
        ASSERT_NE(character, nullptr);
        smb = character->SmbBehaviour();
        ASSERT_NE(smb, nullptr);
        ASSERT_FALSE(smb->ShowObjects.empty());
        spray = smb->ShowObjects[0].get();
        ASSERT_NE(spray, nullptr);
        walker = character->Walker();
        walker->Idle();
        engine.Step();
    }
    CharacterContext* character = nullptr;
    CharacterSMBBehaviour* smb = nullptr;
    engine::ParticleSystem* spray = nullptr;
    Walker* walker = nullptr;
};

TEST_F(ToolEffectsTest, EffectsShowWhileTheCustomClipFullyPlays) {
    auto clip = std::make_shared<engine::AnimationClip>("Sweep", 1.0f, true);
    EXPECT_FALSE(spray->gameObject().activeSelf());
    walker->SetupCustomAnimation(clip, nullptr);
    engine.RunFor(0.1);  // still blending in
    EXPECT_FALSE(spray->gameObject().activeSelf());
    // Off at 0.1 s and on at 0.6 s: the effect waits for the entry blend to finish instead of
    // starting with the state.
    engine.RunFor(0.5);
    EXPECT_TRUE(spray->gameObject().activeSelf());

    walker->Idle();
    // Already off 0.1 s after Idle, so the effect ends when the blend out starts, not when the
    // state is finally left.
    engine.RunFor(0.1);  // the exit blend has begun
    EXPECT_FALSE(spray->gameObject().activeSelf());
}

TEST_F(ToolEffectsTest, ADisabledCharacterIsNotSwitchedAndIsRelinkedWhenEnabled) {
    auto clip = std::make_shared<engine::AnimationClip>("Sweep", 1.0f, true);
    // Disabled before the clip starts, so the whole visit passes without the component reacting.
    // The 0.6 s is the time after which an enabled one shows its effect in the test above.
    smb->SetEnabled(false);
    walker->SetupCustomAnimation(clip, nullptr);
    engine.RunFor(0.6);
    EXPECT_FALSE(spray->gameObject().activeSelf());
    // The character goes back to idle before the component is enabled, so the next visit begins
    // with the link restored and its calls arrive from the entry on.
    walker->Idle();
    engine.RunFor(0.6);

    smb->SetEnabled(true);
    walker->SetupCustomAnimation(clip, nullptr);
    engine.RunFor(0.6);
    EXPECT_TRUE(spray->gameObject().activeSelf());
}

TEST_F(ToolEffectsTest, AnyAnimationEventReplaysTheEffects) {
    // The effect is first made active and then stopped and cleared by hand. It is left shown but
    // silent, so that a later start can be put down to the event.
    smb->ShowEffects(true);
    engine.Step();
    spray->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    ASSERT_FALSE(spray->isPlaying());

    // A clip whose events carry texts the behaviour has never heard of.
    auto clip = std::make_shared<engine::AnimationClip>("Sweep", 1.0f, true);
    engine::AnimationEvent e;
    e.time = 0.5f;
    e.functionName = AnimationEventRelay::kFunctionName;
    e.stringParameter = "anything at all";
    clip->AddEvent(e);
    walker->SetupCustomAnimation(clip, nullptr);
    // Until the event time comes round, nothing plays.
    engine.RunFor(0.3);
    EXPECT_FALSE(spray->isPlaying());
    // The event sits at 0.5 s of a looping 1 s clip, so a limit of 2 s gives it time to come round
    // at least once.
    double took = StepUntil([&] { return spray->isPlaying(); }, 2);
    EXPECT_GT(took, 0);

    spray->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    // Raised by hand, the event must restart the effect at once: no engine step lies between this
    // call and the check.
    walker->animator->GetComponent<AnimationEventRelay>()->Raise("");
    EXPECT_TRUE(spray->isPlaying());
}

TEST(AnimationEventRelayTest, TextsBeforeTheFirstRequestAreDroppedAndAMissingComponentGivesAnEmptyStream) {
    engine::Engine engine;
    EXPECT_TRUE(AnimationEventRelay::Stream(nullptr).IsEmpty());

    auto* go = engine::GameObject::Create("Model");
    auto* relay = go->AddComponent<AnimationEventRelay>();
    relay->Raise("early");
    std::vector<std::string> got;
    auto sub = AnimationEventRelay::Stream(relay).Subscribe([&](const std::string& t) { got.push_back(t); });
    relay->Raise("late");
    EXPECT_EQ(got, std::vector<std::string>{"late"});
    // Asking for the stream has to use the relay that is already there instead of adding a second
    // one to the object.
    EXPECT_EQ(go->GetComponents<AnimationEventRelay>().size(), 1u);

    // The raw pointer dangles once the object is destroyed. The Ref can still be asked about, and
    // has to read as an absent component.
    engine::Ref<engine::Component> handle(relay);
    engine.DestroyImmediate(go);
    EXPECT_TRUE(AnimationEventRelay::Stream(handle).IsEmpty());
    // The subscription outlives its source here, so Dispose also runs after the relay is gone.
    sub.Dispose();
}

}  // namespace

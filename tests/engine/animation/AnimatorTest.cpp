/*
 * Drives an Engine frame by frame in fixed steps and checks what an Animator does with one small
 * controller held as JSON text. A test sets parameters or asks for a state, steps the engine, then
 * reads the current state, the transition flag or the fired events; state changes show after a
 * step, so the order of set, step and read matters. State behaviours are made for the animator
 * from their registered names, so they report through two static journals that outlive a test and
 * must be cleared. The tests at the end leave the fixture to check parse errors, resource files
 * and the simple clip player.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Registry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// The tests count on these numbers: entering Attack takes 0.25 s, its clip runs 1 s, and it leaves
// at exit time 1 over 0.5 s. "Attack" names both a trigger and a state. Sit is left as soon as its
// bool is false. The Spray event of the Hit clip has no handler in any component here. The
// behaviour names must match the strings registered below.
const char* kController = R"({
  "name": "Test",
  "parameters": [
    {"name": "Speed", "type": "Float"}, {"name": "Sit", "type": "Bool"},
    {"name": "Attack", "type": "Trigger"}, {"name": "Dead", "type": "Trigger"}, {"name": "Mode", "type": "Int"}
  ],
  "clips": [
    {"name": "Idle", "length": 1, "loop": true,
     "events": [{"time": 0, "function": "Step", "string": "start"}, {"time": 0.5, "function": "Step", "string": "half"}]},
    {"name": "Hit", "length": 1, "events": [{"time": 0.75, "function": "Spray", "string": "spray"}]},
    {"name": "SitDown", "length": 2, "loop": true},
    {"name": "IdleCastom", "length": 1, "loop": true}
  ],
  "layers": [{
    "name": "Base Layer", "defaultState": "Idle",
    "states": [
      {"name": "Idle", "clip": "Idle", "behaviours": ["RecordingSMB"],
       "transitions": [
         {"to": "Attack", "duration": 0.25, "conditions": [{"parameter": "Attack", "mode": "If"}]},
         {"to": "Sit", "duration": 0, "conditions": [{"parameter": "Sit", "mode": "If"}]},
         {"to": "CastomAnimation", "duration": 0, "conditions": [{"parameter": "Mode", "mode": "Equals", "threshold": 2}]}
       ]},
      {"name": "Attack", "clip": "Hit", "behaviours": ["RecordingSMB", "LinkedSMB"],
       "transitions": [{"to": "Idle", "duration": 0.5, "hasExitTime": true, "exitTime": 1}]},
      {"name": "Sit", "clip": "SitDown", "behaviours": ["RecordingSMB"],
       "transitions": [{"to": "Idle", "duration": 0, "conditions": [{"parameter": "Sit", "mode": "IfNot"}]}]},
      {"name": "CastomAnimation", "clip": "IdleCastom"},
      {"name": "Dying", "speed": 2},
      {"name": "Shrug", "length": 0.8, "loop": true}
    ],
    "anyState": [{"to": "Dying", "duration": 0, "canTransitionToSelf": false,
                  "conditions": [{"parameter": "Dead", "mode": "If"}]}]
  }]
})";

// A function-local static, built on first use, because the behaviour instances are not made by the
// tests and cannot be handed a vector. It is shared by the tests of the process, so SetUp empties
// it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}
// Kept apart from Journal because Attack carries both behaviours and their lines would mix. The
// fixture does not clear this one; the test that reads it does so first.
std::vector<std::string>& LinkedJournal() {
    static std::vector<std::string> j;
    return j;
}

// Writes what the animator tells a state behaviour, with the transition flag at that moment.
class RecordingSMB : public StateMachineBehaviour {
  public:
    void OnStateEnter(Animator& a, const AnimatorStateInfo& info, int layer) override {
        Note("enter", a, info, layer);
    }
    void OnStateUpdate(Animator& a, const AnimatorStateInfo& info, int layer) override {
        Note("update", a, info, layer);
    }
    void OnStateExit(Animator& a, const AnimatorStateInfo& info, int layer) override {
        Note("exit", a, info, layer);
    }
    // The overload with the playable handle is called as well as the three-argument one, so a
    // single entry both writes an "enter" line and sets the flag. It writes no line itself, or
    // each entry would show twice.
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int,
                      const AnimatorControllerPlayable& p) override {
        handleSeen = p.animator != nullptr;
    }
    bool handleSeen = false;

  private:
    // Builds lines such as "update Idle (t)", where "(t)" means the layer was in transition at the
    // moment of the call. The states not named here do not list this behaviour, so a "?" would
    // show a callback sent for the wrong state.
    void Note(const char* what, Animator& a, const AnimatorStateInfo& info, int layer) {
        std::string name = info.IsName("Idle")     ? "Idle"
                           : info.IsName("Attack") ? "Attack"
                           : info.IsName("Sit")    ? "Sit"
                                                   : "?";
        Journal().push_back(std::string(what) + " " + name + (a.IsInTransition(layer) ? " (t)" : ""));
    }
};
// Initialised before the tests run, so the name is known by the time a controller that lists
// "RecordingSMB" is parsed and given to an animator.
const bool registered = RegisterStateMachineBehaviour<RecordingSMB>("RecordingSMB");

// Works out "first frame free of the entry transition" and "first frame of the exit transition"
// from what the animator reports during updates, as scene-linked behaviours do.
class LinkedSMB : public StateMachineBehaviour {
  public:
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int, const AnimatorControllerPlayable&) override {
        // Rearms the "post" report for each new entry. The other flag is rearmed on exit instead.
        first = false;
    }
    void OnStateUpdate(Animator& a, const AnimatorStateInfo& info, int layer,
                       const AnimatorControllerPlayable&) override {
        bool inTransition = a.IsInTransition(layer);
        // The first update outside a transition after entry. Later free frames are stopped by the
        // flag, so one stay in the state gives one "post" line.
        if (!inTransition && !first) {
            first = true;
            LinkedJournal().push_back("post " + Name(info));
        }
        // The entry transition also reads as "in transition". Requiring that a free frame was seen
        // first keeps the entry from being taken for the exit, and a state that never had a free
        // frame reports nothing.
        if (inTransition && !last && first) {
            last = true;
            LinkedJournal().push_back("pre " + Name(info));
        }
        // While leaving, this state is still the layer's current one; while entering, the current
        // one is the state being left. Comparing the hashes therefore picks out the exit
        // transition, and it writes a line on every such update, not just the first.
        if (inTransition && a.GetCurrentAnimatorStateInfo(layer).fullPathHash == info.fullPathHash)
            LinkedJournal().push_back("from " + Name(info));
    }
    void OnStateExit(Animator&, const AnimatorStateInfo&, int, const AnimatorControllerPlayable&) override {
        last = false;
    }
    bool first = false, last = false;

  private:
    // Two names are enough because Attack is the one state in the controller that lists this
    // behaviour.
    static std::string Name(const AnimatorStateInfo& info) {
        return info.IsName("Attack") ? "Attack" : "Idle";
    }
};
const bool registeredLinked = RegisterStateMachineBehaviour<LinkedSMB>("LinkedSMB");

// Collects the string of each "Step" event in the order they fire. The handler captures this, so
// it is tied to the one object that registered it.
class Receiver : public Component, public AnimationEventReceiver {
  public:
    Receiver() {
        AddAnimationEventHandler("Step",
                                 [this](const AnimationEvent& e) { got.push_back(e.stringParameter); });
    }
    std::vector<std::string> got;
};
// Takes part in event delivery but registers no handler, so an event has to pass it by without
// disturbing the Receiver on the same object.
class Bystander : public Component, public AnimationEventReceiver {};

// The engine is a member, so it exists before SetUp creates the object and, being declared first,
// is destroyed after the controller pointer. The two raw pointers are not released by the fixture.
class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Journal().clear();
        std::string error;
        controller = AnimatorController::Parse(kController, "Test.json", &error);
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs with a
        // null controller or animator.
        ASSERT_TRUE(controller) << error;
        go = GameObject::Create("model");
        animator = go->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(controller);
    }
    // Returns the lines written since the last call and empties the journal, so each expectation
    // covers just the steps between two calls.
    std::vector<std::string> Take() {
        auto j = Journal();
        Journal().clear();
        return j;
    }
    Engine engine;
    std::shared_ptr<AnimatorController> controller;
    GameObject* go = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerStartsATransitionThatEndsAfterItsDuration) {
    engine.Step(0.25);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Idle"));
    animator->SetTrigger("Attack");
    // The step that meets the condition starts the transition but gives it no time yet; its 0.25 s
    // are used up by the next step.
    engine.Step(0.25);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Attack"));
    EXPECT_FALSE(animator->GetBool("Attack"));  // consumed
    engine.Step(0.25);
    EXPECT_FALSE(animator->IsInTransition(0));
    auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Attack"));
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Attack"));
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.Attack"));
    // Attack's clock began at 0 when the transition started, so it has run the same 0.25 s as the
    // transition: 0.25 of a 1 s clip.
    EXPECT_NEAR(info.normalizedTime, 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(info.length, 1.0f);
    EXPECT_FALSE(info.loop);
}

TEST_F(AnimatorTest, ExitTimeReturnsAfterTheClipAndBoolsHoldUntilCleared) {
    engine.Step(0.1);
    animator->SetTrigger(Animator::StringToHash("Attack"));
    engine.Step(0.1);  // transition starts (0.25 s)
    engine.Step(0.25);
    ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    // Attack already stands at 0.25 from the entry transition, and two steps of 0.25 bring it to
    // 0.75. Quarters are exact in binary, so the next step lands on 1.0 without rounding short of
    // the exit time.
    engine.RunFor(0.5, 0.25);  // Attack at 0.75 normalized
    EXPECT_FALSE(animator->IsInTransition(0));
    engine.Step(0.25);  // reaches 1.0: back to Idle over 0.5 s
    EXPECT_TRUE(animator->IsInTransition(0));
    engine.Step(0.5);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    // A transition of zero duration starts and ends within one step, so no frame shows it in
    // progress. Unlike a trigger, the bool is not consumed: Sit holds through the extra frames
    // until the bool is cleared.
    animator->SetBool("Sit", true);
    engine.Step(0.1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Sit"));  // zero duration
    engine.RunFrames(3);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Sit"));
    animator->SetBool("Sit", false);
    engine.Step(0.1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, AnyStateIntegerConditionsAndUnknownParametersIgnored) {
    animator->SetFloat("NoSuchParameter", 3);
    animator->SetBool("Speed", true);  // wrong type: ignored
    // The Equals condition compares with threshold 2, so 1 must leave the layer in Idle and 2 must
    // move it.
    animator->SetInteger("Mode", 1);
    engine.Step(0.1);
    EXPECT_FALSE(animator->GetBool("Speed"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    animator->SetInteger("Mode", 2);
    engine.Step(0.1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("CastomAnimation"));
    animator->SetTrigger("Dead");
    engine.Step(0.1);
    auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Dying"));
    EXPECT_FLOAT_EQ(info.length, 0.5f);  // no clip: one second at speed 2
    animator->SetTrigger("Dead");
    engine.Step(0.1);  // no transition to itself
    // Dying was entered at time 0 in the step before, so one step of 0.1 s over its length of 0.5
    // s gives 0.2. A restart caused by the second trigger would have put it back to 0.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-5f);
    EXPECT_TRUE(animator->GetBool("Dead"));  // unused triggers stay set
    // Needed before Play: with the trigger still set, the any-state transition would pull the
    // layer out of Shrug and back to Dying.
    animator->ResetTrigger("Dead");
    animator->Play("Shrug");
    engine.Step(0.2);
    info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_FLOAT_EQ(info.length, 0.8f);
    EXPECT_TRUE(info.loop);
    // A state asked for with Play gets the time of the step that applies it: 0.2 s of 0.8 s is
    // 0.25.
    EXPECT_NEAR(info.normalizedTime, 0.25f, 1e-5f);
}

TEST_F(AnimatorTest, BehavioursSeeEnterUpdateExitInOrderWithTheTransitionFlag) {
    engine.Step(0.1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"enter Idle", "update Idle"}));
    animator->SetTrigger("Attack");
    engine.Step(0.1);  // starts a 0.25 s transition
    // The new state is entered before either state is updated, and the flag is already up by then.
    // During the transition both states get an update, the one being left first.
    EXPECT_EQ(Take(), (std::vector<std::string>{"enter Attack (t)", "update Idle (t)", "update Attack (t)"}));
    engine.Step(0.1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"update Idle (t)", "update Attack (t)"}));
    engine.Step(0.1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"update Idle (t)", "update Attack (t)"}));
    engine.Step(0.1);  // 0.3 s into the 0.25 s transition: it ends
    // The exit call comes once the transition is over, so it carries no "(t)", and from this step
    // on Attack is updated alone.
    EXPECT_EQ(Take(), (std::vector<std::string>{"exit Idle", "update Attack"}));
    auto behaviours = animator->GetBehaviours<RecordingSMB>();
    EXPECT_EQ(behaviours.size(), 3u);  // one per state that lists it, for this animator
    EXPECT_EQ(animator->GetBehaviours<LinkedSMB>().size(), 1u);
    // Idle and Attack have been entered by now and Sit has not, so this holds only if index 1
    // belongs to one of those two, as it does when the list follows the controller's state order.
    EXPECT_TRUE(behaviours[1]->handleSeen);
    // Another animator of the same controller has its own instances.
    auto* other = GameObject::Create("other")->AddComponent<Animator>();
    other->SetRuntimeAnimatorController(controller);
    EXPECT_NE(other->GetBehaviours<RecordingSMB>()[0], behaviours[0]);
}

TEST_F(AnimatorTest, LinkedCallbacksAfterEntryAndBeforeExitTransitions) {
    LinkedJournal().clear();
    auto linked = [] {
        auto out = LinkedJournal();
        LinkedJournal().clear();
        return out;
    };
    engine.Step(0.1);
    animator->SetTrigger("Attack");
    // Four steps: the first starts the transition, the next three bring it to 0.1, 0.2 and 0.3 s.
    // The last is past 0.25 s, which makes it the first free update of Attack.
    engine.RunFor(0.4, 0.1);  // 0.25 s in, then free of it
    EXPECT_EQ(linked(), std::vector<std::string>{"post Attack"});
    // Attack stands at 0.3 s here, so the seventh of these eight steps reaches 1.0 and starts the
    // exit. That update writes "pre" and "from", and the eighth adds another "from".
    engine.RunFor(0.8, 0.1);  // exit time reached at 1.2 s: 0.5 s back to Idle
    EXPECT_EQ(linked(), (std::vector<std::string>{"pre Attack", "from Attack", "from Attack"}));
    // The exit transition is 0.1 s old, so three more updates run inside it, at 0.2, 0.3 and 0.4
    // s. The step that reaches 0.5 s ends it and Attack gets no further update.
    engine.RunFor(0.5, 0.1);
    EXPECT_EQ(linked(), (std::vector<std::string>{"from Attack", "from Attack", "from Attack"}));
    ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // Entered and left without a frame free of transitions: neither callback.
    animator->SetTrigger("Attack");
    engine.Step(0.1);
    animator->SetTrigger("Dead");  // taken the moment the entry transition ends
    engine.RunFor(0.5, 0.1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Dying"));
    EXPECT_EQ(linked(), std::vector<std::string>{});
}

TEST_F(AnimatorTest, EventsFireAtTheirClipTimesToComponentsWithAHandler) {
    // Added before the first step, because the event at clip time 0 fires in that step.
    auto* receiver = go->AddComponent<Receiver>();
    go->AddComponent<Bystander>();
    // Twenty steps end at 2 s, which is also the start of the third loop, hence the third "start".
    engine.RunFor(2.0, 0.1);
    // Looping clip: "start" at 0, 1 and 2 s; "half" at 0.5 and 1.5 s.
    EXPECT_EQ(receiver->got, (std::vector<std::string>{"start", "half", "start", "half", "start"}));
}

TEST_F(AnimatorTest, AHugeStepFiresALoopingClipsEventsABoundedNumberOfTimes) {
    auto* receiver = go->AddComponent<Receiver>();
    engine.Step(0.1);
    engine.Step(1e9);  // a thousand million loops of the idle clip
    EXPECT_GT(receiver->got.size(), 0u);
    // Firing both events for every loop passed would give about two thousand million entries; the
    // limit keeps one long frame from exhausting time and memory.
    EXPECT_LT(receiver->got.size(), 1000000u);
    receiver->got.clear();
    engine.RunFor(1.0, 0.1);
    // Still in step with the clip: one "start" and one "half" per second.
    std::vector<std::string> got = receiver->got;
    // Where in the loop the clip stands after the huge step decides which event comes first, so
    // the order is not compared, only that each fired once.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"half", "start"}));
}

TEST_F(AnimatorTest, EventWithoutReceiverWarnsOnce) {
    LogCapture log;
    animator->SetTrigger("Attack");
    // Long enough for the whole round trip: the event at 0.75 s, the exit at 1 s and the 0.5 s
    // back to Idle. The second round fires the same event again.
    engine.RunFor(3.0, 0.1);
    animator->SetTrigger("Attack");
    engine.RunFor(3.0, 0.1);
    int spray = 0;
    // Idle's own "Step" events have no receiver here either, so other warnings may be in the log
    // and just the lines naming Spray are counted.
    for (auto& line : log.Texts(LogLevel::Warning))
        spray += line.find("'Spray'") != std::string::npos ? 1 : 0;
    EXPECT_EQ(spray, 1);
}

TEST_F(AnimatorTest, OverrideControllerSwapsClipsByNameAndKeepsTheState) {
    animator->SetInteger("Mode", 2);
    engine.Step(0.1);
    ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("CastomAnimation"));
    auto previous = animator->runtimeAnimatorController();
    auto custom = std::make_shared<AnimationClip>("Wave", 3.0f, true);
    auto over = std::make_shared<AnimatorOverrideController>(previous);
    std::vector<AnimatorOverrideController::Pair> pairs;
    // An override pairs the original clip object with its replacement, so the original is looked
    // up by name in the controller's own list.
    for (auto& clip : over->animationClips())
        if (clip->name() == "IdleCastom") pairs.emplace_back(clip, custom);
    ASSERT_EQ(pairs.size(), 1u);
    over->ApplyOverrides(pairs);
    animator->SetRuntimeAnimatorController(over);
    engine.Step(0.1);
    auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("CastomAnimation"));
    EXPECT_FLOAT_EQ(info.length, 3.0f);
    EXPECT_EQ(animator->GetInteger("Mode"), 2);  // same graph: parameters kept
    EXPECT_EQ(animator->GetCurrentAnimatorClipInfo(0)[0].clip, custom);
    // Going back shows at once: the length is read again without a step in between.
    animator->SetRuntimeAnimatorController(previous);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 1.0f);
}

TEST_F(AnimatorTest, PlayAndCrossFadeAndTimeScale) {
    engine.Step(0.1);
    animator->Play("Attack");
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));  // applies next evaluation
    engine.Step(0.1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    // Set before the fade so that Sit can hold: with the bool false, its own transition would lead
    // straight on to Idle. Attack has no condition on this bool, so setting it does not move the
    // layer by itself.
    animator->SetBool("Sit", true);
    animator->CrossFadeInFixedTime("Sit", 0.2f);
    engine.Step(0.1);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_NEAR(animator->GetAnimatorTransitionInfo(0).duration, 0.2f, 1e-6f);
    // For a requested fade the step that takes up the request already counts, so two steps of 0.1
    // s complete the 0.2 s. A transition started by a condition gets its first time in the
    // following step.
    engine.Step(0.1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Sit"));
    float t = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    Time::SetTimeScale(0);
    engine.Step(0.5);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, t);
    // The scale is static and not part of the animator, so it must be back at 1 before the speed
    // is checked, or the clip would still stand.
    Time::SetTimeScale(1);
    animator->SetSpeed(2);
    engine.Step(0.1);
    // 0.1 s at speed 2 is 0.2 s of clip time, a tenth of the 2 s SitDown clip.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, t + 0.1f, 1e-5f);  // 2 s clip
}

TEST_F(AnimatorTest, DisabledAnimatorsStandStillAndKeepTheirParameters) {
    engine.Step(0.1);
    animator->SetBool("Sit", true);
    animator->SetEnabled(false);
    engine.Step(0.5);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // Switching the object off and on while the animator is disabled must not reset the parameters
    // either.
    go->SetActive(false);
    go->SetActive(true);
    animator->SetEnabled(true);
    EXPECT_TRUE(animator->GetBool("Sit"));
    engine.Step(0.1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Sit"));
}

TEST(AnimatorController, MalformedDataIsReportedWithTheFile) {
    std::string error;
    EXPECT_FALSE(AnimatorController::Parse("{", "Bad.json", &error));
    EXPECT_NE(error.find("Bad.json"), std::string::npos);
    // Emptied between cases so that text left from one cannot satisfy the search of the next.
    error.clear();
    EXPECT_FALSE(AnimatorController::Parse(
        R"({"layers": [{"name": "L", "states": [{"name": "A", "transitions": [{"to": "Nowhere"}]}]}]})",
        "T.json", &error));
    EXPECT_NE(error.find("Nowhere"), std::string::npos);
    error.clear();
    EXPECT_FALSE(AnimatorController::Parse(
        R"({"layers": [{"name": "L", "states": [{"name": "A", "transitions": [{"to": "A",
            "conditions": [{"parameter": "Missing"}]}]}]}]})",
        "T.json", &error));
    EXPECT_NE(error.find("Missing"), std::string::npos);
}

TEST(AnimatorController, LoadsByResourcePathWithOverridesAndClipAssets) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / "vorsk_animation_test";
    // Also clears what a run that stopped early left behind, so the files below are the whole
    // content of the root.
    fs::remove_all(root);
    fs::create_directories(root / "Animations/Clips");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the first load. The clip file gives no name; the clip takes "Wave" from its
    // path, as checked at the end.
    std::ofstream(root / "Animations/Worker.json") << kController;
    std::ofstream(root / "Animations/Clips/Wave.json") << R"({"length": 2.5, "loop": true})";
    std::ofstream(root / "Animations/WorkerWave.json")
        << R"({"controller": "Animations/Worker", "overrides": {"IdleCastom": "Animations/Clips/Wave"}})";
    Resources::SetRoot(root);
    Engine engine;
    auto base = Resources::Load<RuntimeAnimatorController>("Animations/Worker");
    ASSERT_TRUE(base);
    // A second load of the same path returns the same object, not an equal copy.
    EXPECT_EQ(base, Resources::Load<RuntimeAnimatorController>("Animations/Worker"));
    auto over = Resources::Load<RuntimeAnimatorController>("Animations/WorkerWave");
    ASSERT_TRUE(over);
    EXPECT_EQ(over->graph(), base->graph());
    // As scene data sets it: the controller field by resource path.
    auto* a = GameObject::Create("m")->AddComponent<Animator>();
    FieldContext ctx("Prefabs/Worker.json", "m", "Animator");
    // Sets the fields through the type registry by their names, so the controller is given as a
    // path and has to be loaded while the fields are read. Errors are counted in the context
    // instead of ending the read.
    ReadFields(*TypeRegistry::Find("Animator"), a,
               nlohmann::json{{"runtimeAnimatorController", "Animations/WorkerWave"}, {"speed", 1.0}}, ctx);
    EXPECT_EQ(ctx.errorCount(), 0);
    EXPECT_EQ(a->runtimeAnimatorController(), over);
    // Mode 2 leads to CastomAnimation, whose IdleCastom clip is the overridden one, so the length
    // must come from the 2.5 s clip file and not from the controller's 1 s.
    a->SetInteger("Mode", 2);
    engine.Step(0.1);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 2.5f);
    EXPECT_EQ(a->GetCurrentAnimatorClipInfo(0)[0].clip->name(), "Wave");
    fs::remove_all(root);
}

TEST(LegacyAnimation, PlayAndStop) {
    Engine engine;
    auto* go = GameObject::Create("door");
    auto* anim = go->AddComponent<Animation>();
    anim->clip = "Open";
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_TRUE(anim->Play());
    EXPECT_TRUE(anim->IsPlaying("Open"));
    // A name other than the component's clip is refused with false.
    EXPECT_FALSE(anim->Play("Unknown"));
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
}

}  // namespace

/*
 * Drives the state machine with Probe states that write to one shared journal, so the order of
 * updates, exits and entries can be compared as a whole list. An update steps the active state,
 * which also steps its transition targets, and then the state current at that point is asked for a
 * transition. If there is one, the old state is left before the new one is entered. Two more tests
 * use real character states: one gives a walk state options of the wrong type, the other counts
 * the steps a one-shot action takes to complete.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/world/CharacterStates.h"
#include "game/world/StateMachine.h"

using namespace vorsk;

namespace {

// A state that writes what happens to it into a shared journal.
class Probe : public State {
  public:
    // Inside the initialisers, name in the brackets is the parameter, which hides the member of
    // the same name. The journal is held by reference and has to outlive the probe.
    Probe(std::string name, std::vector<std::string>& journal) : name(std::move(name)), journal(journal) {}
    bool complete = false;
    bool ready = true;
    std::function<void()> onUpdate;
    bool IsComplete() override { return complete; }
    bool IsReady() override { return ready; }
    void Enter() override {
        // The base call has to stay: the IsActive flag that the tests read belongs to State, not
        // to Probe.
        State::Enter();
        journal.push_back("enter " + name);
    }
    void Exit() override {
        State::Exit();
        journal.push_back("exit " + name);
    }
    void Update() override {
        // Written before State::Update steps the transition targets, so "update a" comes ahead of
        // "update b". The hook runs last and may switch the machine in the middle of its update.
        journal.push_back("update " + name);
        State::Update();
        if (onUpdate) onUpdate();
    }
    std::string name;
    std::vector<std::string>& journal;
};

class StateMachineTest : public ::testing::Test {
  protected:
    std::shared_ptr<Probe> Make(const std::string& name) { return std::make_shared<Probe>(name, journal); }
    // Declared before the machine and so destroyed after it: a probe the machine still holds
    // refers to this journal.
    std::vector<std::string> journal;
    StateMachine machine;
};

TEST_F(StateMachineTest, SetStateLeavesTheOldOneAndNoneEmptiesTheMachine) {
    auto a = Make("a"), b = Make("b");
    machine.SetState(a);
    machine.SetState(b);
    EXPECT_FALSE(a->IsActive);
    EXPECT_TRUE(b->IsActive);
    EXPECT_EQ(machine.State(), b);

    machine.SetState(nullptr);
    EXPECT_FALSE(b->IsActive);
    EXPECT_EQ(machine.State(), nullptr);
    // With no state set, Update has to do nothing. The journal below would show it otherwise.
    machine.Update();
    EXPECT_EQ(journal, (std::vector<std::string>{"enter a", "exit a", "enter b", "exit b"}));
}

TEST_F(StateMachineTest, TransitionIsTakenOnlyFromACompleteStateAndTheFirstReadyWins) {
    struct Case {
        bool complete;
        std::vector<bool> ready;
        int expected;  // index of the transition taken, -1 for none
    };
    // In the third row target 0 is not ready, and target 1 is taken although 2 is ready as well:
    // order decides, not the number of ready targets.
    const std::vector<Case> cases = {
        {false, {true, true}, -1},
        {true, {false, false}, -1},
        {true, {false, true, true}, 1},
        {true, {true, true}, 0},
    };
    for (const auto& c : cases) {
        auto from = Make("from");
        std::vector<std::shared_ptr<State>> targets;
        for (size_t i = 0; i < c.ready.size(); ++i) {
            auto t = Make("t" + std::to_string(i));
            t->ready = c.ready[i];
            targets.push_back(t);
        }
        from->AddTransitions(&targets);
        // A null list is accepted and adds nothing, as the size check below confirms.
        from->AddTransitions(nullptr);
        ASSERT_EQ(from->Transitions.size(), c.ready.size());
        from->complete = c.complete;
        auto got = from->GetTransition();
        // The case number is the distance of c from the start of the vector. This works only
        // because c is a reference into it; a copy would have an unrelated address.
        EXPECT_EQ(got, c.expected < 0 ? nullptr : targets[c.expected]) << "case " << &c - cases.data();

        machine.SetState(from);
        machine.Update();
        EXPECT_EQ(machine.State(), c.expected < 0 ? std::shared_ptr<State>(from) : targets[c.expected]);
    }
}

TEST_F(StateMachineTest, ActiveStateStepsItsTransitionsAndThenSwitches) {
    auto a = Make("a"), b = Make("b");
    a->AddTransition(b);
    machine.SetState(a);
    journal.clear();
    machine.Update();
    EXPECT_EQ(journal, (std::vector<std::string>{"update a", "update b"}));

    a->complete = true;
    journal.clear();
    machine.Update();
    // On the switching update b is still stepped as a target of a first, and only then entered.
    EXPECT_EQ(journal, (std::vector<std::string>{"update a", "update b", "exit a", "enter b"}));
    EXPECT_EQ(machine.State(), b);
}

TEST_F(StateMachineTest, UpdateRereadsTheStateAListenerSetDuringTheStep) {
    auto a = Make("a"), b = Make("b"), c = Make("c");
    b->complete = true;
    b->AddTransition(c);
    std::weak_ptr<Probe> gone = a;
    a->onUpdate = [this, b] { machine.SetState(b); };
    machine.SetState(a);
    a.reset();  // only the machine holds it now: it must survive its own step
    journal.clear();
    machine.Update();
    // Nothing may hold a once the update is over, so whatever kept it alive during its own step
    // must have let go by now.
    EXPECT_TRUE(gone.expired());
    // The transition is asked of b, the state current after the step.
    EXPECT_EQ(journal, (std::vector<std::string>{"update a", "exit a", "enter b", "exit b", "enter c"}));
    // b is already complete on arrival, so a single Update makes two switches. Neither b nor c is
    // stepped in it.
    EXPECT_EQ(machine.State(), c);
}

TEST(CharacterStateOptionsTest, ARecordOfTheWrongTypeIsRefusedWithAWarning) {
    engine::Engine engine;
    engine::LogCapture log;
    WalkStateOption walkOptions;
    walkOptions.speed = 3;
    WalkState walk(walkOptions);

    SitStateOption sit;
    walk.SetOptions(sit);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Unexpected type of option. Expected WalkStateOption Got SitStateOption"));
    EXPECT_EQ(walk.Options().speed, 3);

    WalkStateOption other;
    other.speed = 5;
    walk.SetOptions(other);
    EXPECT_EQ(walk.Options().speed, 5);
    // The matching record must be taken without a further warning, so the count stays at the one
    // from the refused record.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

}  // namespace

namespace {

// A one-shot measures its clip from its fourth step on, however short the clip.
TEST(OneActionStateTest, NeverCompletesBeforeItsFourthStep) {
    engine::Engine engine;
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddParameter("Wave", engine::AnimatorControllerParameterType::Bool);
    controller->AddLayer("Base Layer");
    // A clip of zero length would be over the moment it was measured, so a wait until the fourth
    // step can come only from the state itself.
    controller->AddState(0, "Blink", std::make_shared<engine::AnimationClip>("Blink", 0.0f));
    ASSERT_TRUE(controller->Finish());
    auto* model = engine::GameObject::Create("Model")->AddComponent<engine::Animator>();
    model->SetRuntimeAnimatorController(controller);
    engine.Step();

    struct Case {
        bool withAnimator;
        int completesOnStep;  // 0: never
    };
    // Without an animator there is no clip to measure, and the action is expected not to complete
    // within the steps run here.
    for (const Case c : {Case{true, 4}, Case{false, 0}}) {
        auto signals = std::make_shared<CharacterStateSignals>();
        int completions = 0;
        signals->OnCompleteState.AddListener(&completions, [&] { ++completions; });
        OneActionStateOptions options;
        options.signals = signals;
        if (c.withAnimator) options.animator = model;
        auto state = std::make_shared<OneActionState>(options, "Wave");
        state->Enter();
        EXPECT_EQ(model->GetBool("Wave"), c.withAnimator);
        int completedOn = 0;
        // Stops at the first completion or after ten steps. In the second case completedOn keeps
        // its 0, the value that stands for never.
        for (int step = 1; step <= 10 && !completedOn; ++step) {
            engine.Step();
            state->Update();
            if (completions) completedOn = step;
        }
        EXPECT_EQ(completedOn, c.completesOnStep) << "with animator: " << c.withAnimator;
        EXPECT_LE(completions, 1);
        // Both cases share this model. A flag left true by the first would break the second, which
        // expects it to be false after Enter.
        EXPECT_FALSE(model->GetBool("Wave"));  // cleared by its own exit (or never set)
    }
}

}  // namespace

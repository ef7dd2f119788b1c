#pragma once
// A small generic state machine: the character states and the building states of tile views run
// on it. States are shared: the machine, the walker that suspends one, and a one-shot laid over
// a walk all hold the same object. A state owned elsewhere (a tile view's list) is handed over
// with State::Unowned, which does not take ownership.
#include <memory>
#include <vector>

namespace vorsk {

class State : public std::enable_shared_from_this<State> {
  public:
    State() = default;
    virtual ~State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    std::vector<std::shared_ptr<State>> Transitions;
    bool IsActive = false;

    virtual bool IsComplete() = 0;
    virtual bool IsReady() = 0;
    virtual void Enter();
    virtual void Exit();
    // Steps the transition states too, while this one is active.
    virtual void Update();

    // The first ready transition once this state is complete; none otherwise.
    std::shared_ptr<State> GetTransition();
    void AddTransition(std::shared_ptr<State> state);
    // Appends each in order; a missing list adds nothing.
    void AddTransitions(const std::vector<std::shared_ptr<State>>* states);

    // A handle on a state whose lifetime someone else manages.
    static std::shared_ptr<State> Unowned(State& state) {
        return std::shared_ptr<State>(std::shared_ptr<void>(), &state);
    }
};

class StateMachine {
  public:
    const std::shared_ptr<vorsk::State>& State() const { return _state; }
    // Leaves the current state (if any), then enters `state` (if not none).
    void SetState(std::shared_ptr<vorsk::State> state);
    // One step: the current state's Update, then its transition if it has one ready.
    void Update();

  private:
    std::shared_ptr<vorsk::State> _state;
};

}  // namespace vorsk

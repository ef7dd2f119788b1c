#include "game/world/StateMachine.h"

namespace vorsk {

void State::Enter() {
    IsActive = true;
}

void State::Exit() {
    IsActive = false;
}

void State::Update() {
    if (!IsActive) return;
    // A copy: a transition's step may add transitions.
    auto transitions = Transitions;
    for (auto& t : transitions)
        if (t) t->Update();
}

std::shared_ptr<State> State::GetTransition() {
    if (!IsComplete()) return nullptr;
    for (auto& t : Transitions)
        if (t && t->IsReady()) return t;
    return nullptr;
}

void State::AddTransition(std::shared_ptr<State> state) {
    Transitions.push_back(std::move(state));
}

void State::AddTransitions(const std::vector<std::shared_ptr<State>>* states) {
    if (!states) return;
    for (auto& s : *states) Transitions.push_back(s);
}

void StateMachine::SetState(std::shared_ptr<vorsk::State> state) {
    // Held locally: a listener of the exit may set another state meanwhile.
    if (auto previous = _state) previous->Exit();
    _state = std::move(state);
    if (auto current = _state) current->Enter();
}

void StateMachine::Update() {
    if (!_state) return;
    {
        auto running = _state;  // stays alive even if its step replaces it
        running->Update();
    }
    auto current = _state;  // a listener may have replaced the state during the step
    if (!current) return;
    if (auto next = current->GetTransition()) {
        current->Exit();
        _state = next;
        next->Enter();
    }
}

}  // namespace vorsk

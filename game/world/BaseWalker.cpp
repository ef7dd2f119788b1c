/*
 * Builds character states from requests and hands them to one state machine, which Update drives.
 * The states share the walker's signals: EnterState reports the running state into _currentState,
 * and OnCompleteState ends a temporary one. A one-shot or emotion calls Suspend first, which
 * stores the state to come back to, and OnCompletePlayOne puts it back. The EnterState listener is
 * added in OnViewStart, so until then only MoveTo records a current state.
 */
#include "game/world/BaseWalker.h"

#include "engine/assets/Registry.h"

namespace vorsk {

BaseWalker::BaseWalker() : _signals(std::make_shared<vorsk::CharacterStateSignals>()) {}

BaseWalker::~BaseWalker() {
    // States may outlive the walker (held by whoever suspended them); they must not call back.
    _signals->EnterState.RemoveListener(this, &BaseWalker::SetCurrentState);
    _signals->OnCompleteState.RemoveListener(this, &BaseWalker::OnCompletePlayOne);
}

vorsk::StateMachine& BaseWalker::StateMachine() {
    // Created on first use, so a request made before the first Update already has a machine to go
    // to.
    if (!_stateMachine) _stateMachine = std::make_unique<vorsk::StateMachine>();
    return *_stateMachine;
}

void BaseWalker::OnViewStart() {
    _signals->EnterState.AddListener(this, &BaseWalker::SetCurrentState);
}

void BaseWalker::Update() {
    StateMachine().Update();
}

void BaseWalker::SetCurrentState(std::shared_ptr<vorsk::State> state) {
    _currentState = std::move(state);
}

std::shared_ptr<IdleState> BaseWalker::MakeIdle() const {
    return std::make_shared<IdleState>(Base<CharacterStateOptions>());
}

void BaseWalker::Idle() {
    StateMachine().SetState(MakeIdle());
}

void BaseWalker::MoveTo(engine::Vector3 position) {
    auto o = Base<WalkStateOption>();
    o.position = position;
    o.meshAgent = agent;
    o.isExitAnimation = true;
    o.speed = speed;
    auto walk = std::make_shared<WalkState>(std::move(o));
    // Recorded here as well as through EnterState, so the walk counts as current even before that
    // listener exists.
    _currentState = walk;
    StateMachine().SetState(walk);
}

void BaseWalker::Sit() {
    auto o = Base<SitStateOption>();
    o.isExitAnimation = true;
    StateMachine().SetState(std::make_shared<WorkSitState>(std::move(o)));
}

void BaseWalker::SetupCustomAnimation(std::shared_ptr<engine::AnimationClip> clip,
                                      std::function<void()> callbackStartAnimation) {
    auto o = Base<CustomAnimationStateOptions>();
    o.Clip = std::move(clip);
    o.meshAgent = agent;
    o.isExitAnimation = true;
    o.OnStartedAnimation = std::move(callbackStartAnimation);
    StateMachine().SetState(std::make_shared<CustomAnimationState>(std::move(o)));
}

std::shared_ptr<vorsk::State> BaseWalker::GetCurrentState() {
    // A temporary state is not suspended under another: a second one-shot started during the first
    // returns to a new idle, not to the first.
    if (dynamic_cast<OneActionState*>(_currentState.get()) ||
        dynamic_cast<RunEmotionState*>(_currentState.get()))
        return MakeIdle();
    return _currentState;
}

void BaseWalker::Suspend() {
    _signals->OnCompleteState.AddListener(this, &BaseWalker::OnCompletePlayOne);
    // Must be read before the temporary state is set, since entering that state replaces
    // _currentState.
    _suspendedState = GetCurrentState();
}

void BaseWalker::PlayOneActionAnimation(const std::string& parametr, bool withSit) {
    std::shared_ptr<vorsk::State> parent;
    int layer = 0;
    if (auto* sit = dynamic_cast<WorkSitState*>(_currentState.get())) {
        // The request is dropped without a completion signal, so a caller must not count on one.
        if (!withSit) return;
        sit->Options().isExitAnimation = false;  // the seated pose outlives its exit
        parent = _currentState;
    }
    if (auto* walk = dynamic_cast<WalkState*>(_currentState.get())) {
        walk->Options().isExitAnimation = false;  // the agent keeps moving through its exit
        parent = _currentState;
        layer = 1;
    }
    Suspend();
    auto o = Base<OneActionStateOptions>();
    o.LayerAnimation = layer;
    o.parentState = parent;
    StateMachine().SetState(std::make_shared<OneActionState>(std::move(o), parametr));
}

void BaseWalker::PlayOneActionLayernimation(const std::string& parametr) {
    auto* custom = dynamic_cast<CustomAnimationState*>(_currentState.get());
    if (!custom) {
        // Nothing will play, so completion is sent now for those who wait on it.
        _signals->OnCompleteState.Dispatch();
        return;
    }
    custom->Options().isExitAnimation = false;  // the custom clip and its override stay
    auto parent = _currentState;
    Suspend();
    auto o = Base<OneActionStateOptions>();
    o.LayerAnimation = 0;
    o.parentState = parent;
    StateMachine().SetState(std::make_shared<OneActionState>(std::move(o), parametr));
}

void BaseWalker::PlayRunEmotionAnimation(const std::string& parametr) {
    if (dynamic_cast<WorkSitState*>(_currentState.get())) {
        PlayOneActionAnimation(parametr, true);
        return;
    }
    // A walk is left alone, and no completion is sent for the refused emotion.
    if (dynamic_cast<WalkState*>(_currentState.get())) return;
    Suspend();
    auto o = Base<RunEmotionStateOptions>();
    o.Agent = agent;
    StateMachine().SetState(std::make_shared<RunEmotionState>(std::move(o), parametr));
}

void BaseWalker::OnCompletePlayOne() {
    StateMachine().SetState(_suspendedState);
    auto current = StateMachine().State();
    // The flag was turned off only for the interruption. With the state back in place, its next
    // exit has to end the pose itself again.
    if (auto* sit = dynamic_cast<WorkSitState*>(current.get())) sit->Options().isExitAnimation = true;
    if (auto* custom = dynamic_cast<CustomAnimationState*>(current.get()))
        custom->Options().isExitAnimation = true;
    _signals->OnCompleteState.RemoveListener(this, &BaseWalker::OnCompletePlayOne);
}

void BaseWalker::ReturnParentAnimation() {
    // Takes the same path as a natural end, which also removes the listener. Without a suspended
    // state, or with that state already current, it does nothing.
    if (_suspendedState && _suspendedState != _currentState) OnCompletePlayOne();
}

void Walker::OnViewStart() {
    BaseWalker::OnViewStart();
}

namespace {
const auto kBaseWalker = engine::RegisterComponent<BaseWalker>("BaseWalker", [](auto& f) {
    f.Field("animator", &BaseWalker::animator);
    f.Field("agent", &BaseWalker::agent);
    f.Field("speed", &BaseWalker::speed);
});
const auto kWalker = engine::RegisterComponent<Walker, BaseWalker>("Walker");
}  // namespace

}  // namespace vorsk

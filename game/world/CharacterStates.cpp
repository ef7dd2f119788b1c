/*
 * Turns each character state into writes on the animator and, for the states that move or halt the
 * character, on the navigation agent. Every Enter and Exit here calls the base first, so listeners
 * of those signals run before the animator or agent is touched. Walks and emotion hops poll
 * HasArrived in Update, while a one-shot action counts time and keeps its parent state updating
 * underneath.
 */
#include "game/world/CharacterStates.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tween/Shortcuts.h"

namespace vorsk {

using engine::Vector3;

namespace {
// Hashed once: the walk writes "Speed" every frame.
const int kSpeedId = engine::Animator::StringToHash(character::kSpeed);
}  // namespace

bool HasArrived(const engine::NavMeshAgent& agent) {
    // The cheap test first: the remaining distance walks the path.
    Vector3 v = agent.velocity();
    // A moving agent with a path has not arrived, however close it is. Once it stands still or has
    // no path, distance decides: 0.3 remaining with a stopping distance of 0.5 counts as arrival.
    if (agent.hasPath() && glm::dot(v, v) != 0.0f) return false;
    return agent.remainingDistance() <= agent.stoppingDistance();
}

// ---- IdleState -------------------------------------------------------------------------------

void IdleState::Enter() {
    CharacterState::Enter();
    if (auto* a = animator()) {
        a->SetFloat(character::kSpeed, 0);
        a->SetApplyRootMotion(true);
    }
}

// ---- WalkState -------------------------------------------------------------------------------

void WalkState::Enter() {
    CharacterState::Enter();
    if (auto* a = animator()) {
        a->SetApplyRootMotion(false);
        // The agent moves the root above the model, so an offset left here would show the
        // character beside the agent's real position.
        a->transform().SetLocalPosition({0, 0, 0});
    }
    isComplete = false;
    if (auto* agent = _options.meshAgent.get()) {
        agent->SetEnabled(true);
        agent->SetDestination(_options.position);
        agent->SetSpeed(_options.speed);
    }
}

void WalkState::Update() {
    State::Update();
    auto* agent = _options.meshAgent.get();
    if (!agent) return;
    if (auto* a = animator()) a->SetFloat(kSpeedId, agent->speed());
    // Arrival is not judged until the path is computed, and isComplete limits the completion
    // signal to one per entry.
    if (agent->pathPending() || isComplete) return;
    if (HasArrived(*agent)) {
        isComplete = true;
        CompleteSignal();
    }
}

void WalkState::Exit() {
    CharacterState::Exit();
    if (!_options.isExitAnimation) return;  // a one-shot over the walk: keep going
    if (auto* agent = _options.meshAgent.get()) {
        agent->SetEnabled(false);
        agent->SetSpeed(0);
    }
    if (auto* a = animator()) a->SetFloat(character::kSpeed, 0);
}

// Leaves the speed in the options untouched, which lets a one-shot action restore it. A walk with
// speed 2 goes to 4 while the action plays and back to 2 when it exits.
void WalkState::SetNewSpeed(float speed) {
    if (auto* agent = _options.meshAgent.get()) {
        agent->SetSpeed(speed);
        SetDestination();
    }
    if (auto* a = animator()) a->SetFloat(character::kSpeed, speed);
}

void WalkState::SetDestination() {
    if (auto* agent = _options.meshAgent.get()) agent->SetDestination(_options.position);
}

// ---- WorkSitState ----------------------------------------------------------------------------

void WorkSitState::Enter() {
    CharacterState::Enter();
    if (auto* a = animator()) {
        a->SetBool(character::kSit, true);
        a->SetApplyRootMotion(false);
        a->transform().SetLocalPosition({0, 0, 0});
    }
}

void WorkSitState::Exit() {
    CharacterState::Exit();
    // Without the flag the character stays seated, so an action can play over the seat.
    if (!_options.isExitAnimation) return;
    if (auto* a = animator()) a->SetBool(character::kSit, false);
}

// ---- CustomAnimationState --------------------------------------------------------------------

void CustomAnimationState::Enter() {
    CharacterState::Enter();
    if (auto* agent = _options.meshAgent.get()) agent->SetEnabled(false);
    auto* a = animator();
    if (!a) return;
    // Kept so that Exit can put it back; the override built from it replaces only the clip with
    // the placeholder name.
    curentAnimrigController = a->runtimeAnimatorController();
    auto overrideController = std::make_shared<engine::AnimatorOverrideController>(curentAnimrigController);
    std::vector<engine::AnimatorOverrideController::Pair> pairs;
    for (auto& clip : overrideController->animationClips())
        if (clip && clip->name() == character::kIdleCastomClip) pairs.emplace_back(clip, _options.Clip);
    overrideController->ApplyOverrides(pairs);
    a->SetRuntimeAnimatorController(overrideController);
    a->SetBool(character::kCastom, true);
}

void CustomAnimationState::Update() {
    CharacterState::Update();
    if (isStarted) return;
    auto* a = animator();
    // Setting the flag only requests the state, so the callback waits until layer 0 is really in
    // it.
    if (!a || !a->GetCurrentAnimatorStateInfo(0).IsName(character::kCastomState)) return;
    if (_options.OnStartedAnimation) _options.OnStartedAnimation();
    isStarted = true;
}

void CustomAnimationState::Exit() {
    CharacterState::Exit();
    if (!_options.isExitAnimation) return;
    if (auto* a = animator()) {
        a->SetBool(character::kCastom, false);
        a->SetRuntimeAnimatorController(curentAnimrigController);
    }
}

// ---- OneActionState --------------------------------------------------------------------------

void OneActionState::Enter() {
    CharacterState::Enter();
    auto* a = animator();
    if (!a) return;
    a->SetBool(PARAMETR, true);
    counterUpdate = 0;
    if (auto* walk = dynamic_cast<WalkState*>(_options.parentState.get())) {
        // From here on the walk's own Exit stops the agent instead of letting it run on.
        walk->Options().isExitAnimation = true;
        walk->SetNewSpeed(4);  // walking goes on, faster, while the action plays
    }
    a->SetApplyRootMotion(false);
    a->transform().SetLocalPosition({0, a->transform().localPosition().y, 0});
}

void OneActionState::Update() {
    CharacterState::Update();
    // Held: the parent's completion may switch the walker back to it meanwhile.
    if (auto parent = _options.parentState) parent->Update();
    counterUpdate += 1;
    // The first three updates add no time, which gives the animator a chance to enter the action
    // before its length is read. With a length of 1 s and frames of 0.25 s, updates 4 to 7 add up
    // to 1 s and the seventh completes.
    if (counterUpdate < 4 || isComplete) return;
    auto* a = animator();
    if (!a) return;
    timeAnimation += engine::Time::deltaTime();
    if (timeAnimation >= a->GetCurrentAnimatorStateInfo(_options.LayerAnimation).length) {
        isComplete = true;
        CompleteSignal();
        Exit();
    }
}

void OneActionState::Exit() {
    CharacterState::Exit();
    if (auto* a = animator()) a->SetBool(PARAMETR, false);
    if (auto* walk = dynamic_cast<WalkState*>(_options.parentState.get()))
        walk->SetNewSpeed(walk->Options().speed);
}

// ---- RunEmotionState -------------------------------------------------------------------------

void RunEmotionState::Enter() {
    CharacterState::Enter();
    if (auto* a = animator()) {
        a->SetApplyRootMotion(false);
        a->transform().SetLocalPosition({0, 0, 0});
    }
    if (auto* r = root()) {
        startPosition = r->position();
        // A point one unit ahead of the start, so it gives back the old heading only once the
        // character has returned there.
        startDir = r->position() + r->forward();
    }
    if (auto* a = animator()) {
        a->SetBool(PARAMETR, true);
        a->SetFloat(character::kSpeed, 4);
    }
    if (auto* agent = _options.Agent.get()) {
        agent->SetEnabled(true);
        agent->SetSpeed(6);
    }
    TryContinuePath();
}

void RunEmotionState::Update() {
    CharacterState::Update();
    auto* agent = _options.Agent.get();
    if (!agent) return;
    // The controller decides what a number written to a flag means.
    if (auto* a = animator()) a->SetFloat(PARAMETR, agent->speed());
    if (agent->pathPending() || isComplete) return;
    if (HasArrived(*agent)) TryContinuePath();
}

// Called once from Enter and then on each arrival. With steps at 4, calls 1 to 4 pick random hops,
// call 5 heads back to the start and call 6 completes the state.
void RunEmotionState::TryContinuePath() {
    const bool wasCompletePath = isCompletePath;
    countSteps += 1;
    if (wasCompletePath) {
        isComplete = true;
        CompleteSignal();
        // The signal set is shared by the walker's states, so a listener for a later completion
        // has to be added after this.
        if (auto s = _options.signals) s->OnCompleteState.RemoveAllListeners();
        Exit();
        return;
    }
    if (countSteps > steps) {
        isCompletePath = true;
        MoveTo(startPosition);
        return;
    }
    const int degrees = engine::Random::Range(0, 360);
    const float a = static_cast<float>(degrees);  // taken as radians, as the hop pattern always was
    // Hops chain from where the model stands now, not from the start, so they can drift further
    // out than one radius.
    Vector3 from = model() ? model()->position() : startPosition;
    MoveTo(from + Vector3(radius * std::cos(a), 0, radius * std::sin(a)));
}

void RunEmotionState::MoveTo(Vector3 position) {
    if (auto* agent = _options.Agent.get()) agent->SetDestination(position);
}

void RunEmotionState::Exit() {
    CharacterState::Exit();
    if (auto* agent = _options.Agent.get()) {
        agent->SetEnabled(false);
        agent->SetSpeed(0);
    }
    if (auto* a = animator()) {
        a->SetBool(PARAMETR, false);
        a->SetFloat(character::kSpeed, 0);
    }
    // The turn takes half a second and runs on after the state has exited, about the vertical axis
    // only.
    if (auto* r = root()) tween::LookAt(*r, startDir, 0.5f, tween::AxisConstraint::Y, engine::math::kUp);
}

}  // namespace vorsk

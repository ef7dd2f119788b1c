#pragma once
// The six character states. Each drives only the character's animator (parameters, root motion,
// controller overrides) and its navigation agent, and reports through the walker's signals.
// A state object serves one request; the walker builds a new one every time.
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/world/CharacterStateOptions.h"
#include "game/world/StateMachine.h"

namespace vorsk {

namespace character {
// Animator vocabulary shared by the states and the controller assets.
inline const std::string kSpeed = "Speed";
inline const std::string kSit = "Sit";
inline const std::string kCastom = "Castom";
inline const std::string kIdleCastomClip = "IdleCastom";
inline const std::string kCastomState = "CastomAnimation";
inline const std::string kDrag = "Drag";
}  // namespace character

template <class T>
class CharacterState : public State {
  public:
    explicit CharacterState(T options) : _options(std::move(options)) {}

    T& Options() { return _options; }
    const T& Options() const { return _options; }
    // Only a T is taken; any other record is refused with a warning.
    void SetOptions(const CharacterStateOptions& options) {
        if (const T* typed = dynamic_cast<const T*>(&options)) {
            _options = *typed;
            return;
        }
        engine::Log::Warning("Unexpected type of option. Expected " + engine::TypeNameOf(typeid(T)) +
                             " Got " + engine::TypeNameOf(typeid(options)));
    }

    bool IsComplete() override { return false; }
    bool IsReady() override { return true; }
    void Enter() override {
        State::Enter();
        if (auto s = _options.signals) s->EnterState.Dispatch(weak_from_this().lock());
    }
    void Exit() override {
        State::Exit();
        if (auto s = _options.signals) s->ExitState.Dispatch(weak_from_this().lock());
    }

  protected:
    engine::Animator* animator() const { return _options.animator.get(); }
    // The object carrying the animator, and the character root above it (the agent's object).
    engine::Transform* model() const { return animator() ? &animator()->transform() : nullptr; }
    engine::Transform* root() const {
        engine::Transform* m = model();
        return m && m->parent() ? m->parent() : m;
    }
    void CompleteSignal() {
        if (auto s = _options.signals) s->OnCompleteState.Dispatch();
    }

    T _options;
};

class IdleState : public CharacterState<CharacterStateOptions> {
  public:
    using CharacterState::CharacterState;
    void Enter() override;
};

class WalkState : public CharacterState<WalkStateOption> {
  public:
    using CharacterState::CharacterState;
    bool isComplete = false;

    void Enter() override;
    void Update() override;
    void Exit() override;
    bool IsComplete() override { return isComplete; }
    bool IsReady() override { return true; }

    // Changes the walking speed and asks for the same destination again.
    void SetNewSpeed(float speed);
    void SetDestination();
};

class WorkSitState : public CharacterState<SitStateOption> {
  public:
    using CharacterState::CharacterState;
    void Enter() override;
    void Exit() override;
};

class CustomAnimationState : public CharacterState<CustomAnimationStateOptions> {
  public:
    using CharacterState::CharacterState;
    // The controller in place before the custom clip went on.
    std::shared_ptr<engine::RuntimeAnimatorController> curentAnimrigController;
    bool isStarted = false;

    void Enter() override;
    void Update() override;
    void Exit() override;
};

// A one-shot action, optionally laid over a walk or a seat (the parent state).
class OneActionState : public CharacterState<OneActionStateOptions> {
  public:
    OneActionState(OneActionStateOptions options, std::string parametr)
        : CharacterState(std::move(options)), PARAMETR(std::move(parametr)) {}
    std::string PARAMETR;
    int counterUpdate = 0;
    bool isComplete = false;
    float timeAnimation = 0;

    void Enter() override;
    void Update() override;
    void Exit() override;
};

// A few short random hops around, back to the start, and a turn to the old heading.
class RunEmotionState : public CharacterState<RunEmotionStateOptions> {
  public:
    RunEmotionState(RunEmotionStateOptions options, std::string parametr)
        : CharacterState(std::move(options)), PARAMETR(std::move(parametr)) {}
    std::string PARAMETR;
    const float radius = 1.5f;
    const int steps = 4;
    int countSteps = 0;
    engine::Vector3 startPosition{0, 0, 0};
    engine::Vector3 startDir{0, 0, 0};  // a point to face at the end
    bool isCompletePath = false;
    bool isComplete = false;

    void Enter() override;
    void Update() override;
    void Exit() override;
    bool IsComplete() override { return isComplete; }

    void MoveTo(engine::Vector3 position);
    void TryContinuePath();
};

// Stopped at the destination: within the stopping distance and standing (or without a path).
bool HasArrived(const engine::NavMeshAgent& agent);

}  // namespace vorsk

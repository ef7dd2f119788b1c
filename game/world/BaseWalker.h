#pragma once
// The component on every character that turns requests (stand, walk, sit, play a clip, a one-shot
// action, an emotion) into states of its state machine. A one-shot or an emotion replaces the
// current state for a while; the walker puts the interrupted (suspended) state back when it ends.
#include <functional>
#include <memory>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/world/CharacterStateSignals.h"
#include "game/world/CharacterStates.h"
#include "game/world/StateMachine.h"
#include "ioc/View.h"

namespace vorsk {

class BaseWalker : public ioc::View {
  public:
    BaseWalker();
    ~BaseWalker() override;

    // Scene data.
    engine::Ref<engine::Animator> animator;  // on the character's model
    engine::Ref<engine::NavMeshAgent> agent;
    float speed = 2;  // walking speed handed to every walk

    vorsk::StateMachine& StateMachine();
    vorsk::CharacterStateSignals& CharacterStateSignals() { return *_signals; }
    const std::shared_ptr<vorsk::CharacterStateSignals>& SignalsHandle() const { return _signals; }
    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }

    virtual void Idle();
    virtual void MoveTo(engine::Vector3 position);
    virtual void Sit();
    virtual void SetupCustomAnimation(std::shared_ptr<engine::AnimationClip> clip,
                                      std::function<void()> callbackStartAnimation);
    // Aborts a running one-shot or emotion.
    virtual void ReturnParentAnimation();
    // A one-shot over a custom clip; outside one it completes at once.
    virtual void PlayOneActionLayernimation(const std::string& parametr);
    virtual void PlayOneActionAnimation(const std::string& parametr, bool withSit);
    virtual void PlayRunEmotionAnimation(const std::string& parametr);
    // The state to suspend under a temporary one.
    virtual std::shared_ptr<vorsk::State> GetCurrentState();
    virtual void OnCompletePlayOne();
    virtual void SetCurrentState(std::shared_ptr<vorsk::State> state);

    const std::shared_ptr<vorsk::State>& currentState() const { return _currentState; }
    const std::shared_ptr<vorsk::State>& suspendedState() const { return _suspendedState; }

    void Update() override;

  protected:
    void OnViewStart() override;

  private:
    template <class O>
    O Base() const {
        O o;
        o.animator = animator;
        o.signals = _signals;
        return o;
    }
    std::shared_ptr<IdleState> MakeIdle() const;
    void Suspend();

    std::unique_ptr<vorsk::StateMachine> _stateMachine;
    std::shared_ptr<vorsk::CharacterStateSignals> _signals;
    std::shared_ptr<vorsk::State> _currentState;
    std::shared_ptr<vorsk::State> _suspendedState;
};

class Walker : public BaseWalker {
  public:
    engine::NavMeshAgent* Agent() const { return agent.get(); }

  protected:
    void OnViewStart() override;
};

}  // namespace vorsk

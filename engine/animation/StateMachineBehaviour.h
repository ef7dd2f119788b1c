#pragma once
// Behaviours attached to controller states: the animator calls them when their state is
// entered, updated (every frame it plays, transitions included) and left. Each animator gets
// its own instances, made from the type names in the controller by the registry below.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Animator;
struct AnimatorStateInfo;

// The controller handle passed to the second form of the callbacks.
struct AnimatorControllerPlayable {
    Animator* animator = nullptr;
};

class StateMachineBehaviour {
  public:
    virtual ~StateMachineBehaviour() = default;
    // The animator calls the three-argument form first, then the form with the handle.
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
    virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&, int, const AnimatorControllerPlayable&) {}
    virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&, int, const AnimatorControllerPlayable&) {}
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&, int, const AnimatorControllerPlayable&) {}
};

class StateMachineBehaviourRegistry {
  public:
    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;
    static void Register(std::string name, Factory factory);
    static std::unique_ptr<StateMachineBehaviour> Create(const std::string& name);  // null when unknown
    static bool Has(const std::string& name);
};

// static const bool reg = engine::RegisterStateMachineBehaviour<CharacterActionSMB>("CharacterActionSMB");
template <class T>
bool RegisterStateMachineBehaviour(std::string name) {
    StateMachineBehaviourRegistry::Register(std::move(name), [] { return std::make_unique<T>(); });
    return true;
}

}  // namespace engine

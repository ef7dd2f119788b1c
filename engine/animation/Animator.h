#pragma once
// The animator component: runs a controller's state machine on game time in the engine's
// animation phase — parameters, transitions, state behaviours and clip events.
//
// Timing per layer and frame: the playing states advance; a transition whose time is up ends
// (the old state's OnStateExit); then transitions are checked (any-state ones first, then the
// current state's, in order) and one may start (the new state's OnStateEnter; a zero-length one
// ends at once); then every playing state gets OnStateUpdate. Events of the playing clips fire
// as their times pass. Transitions do not interrupt each other. Parameter writes and
// Play/CrossFade take effect at the next evaluation. Writes to parameters the controller lacks,
// or of the wrong type, are ignored. Callbacks may use Destroy (at the end of the frame) on the
// animator's object, not DestroyImmediate.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Component.h"

namespace engine {

struct AnimatorStateInfo {
    int fullPathHash = 0;
    int shortNameHash = 0;
    int nameHash = 0;  // the full path hash
    int tagHash = 0;
    float normalizedTime = 0;  // integer part: loops done
    float length = 0;          // seconds of one play at the state's speed
    float speed = 1;
    float speedMultiplier = 1;
    bool loop = false;
    bool IsName(const std::string& name) const {
        int h = StringToHash(name);
        return h == fullPathHash || h == shortNameHash;
    }
    bool IsTag(const std::string& tag) const { return StringToHash(tag) == tagHash; }
};

struct AnimatorTransitionInfo {
    float normalizedTime = 0;  // 0..1 through the transition
    float duration = 0;        // seconds
};

struct AnimatorClipInfo {
    std::shared_ptr<AnimationClip> clip;
    float weight = 0;
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
  public:
    Animator();
    ~Animator() override;

    static int StringToHash(const std::string& name) { return engine::StringToHash(name); }

    const std::shared_ptr<RuntimeAnimatorController>& runtimeAnimatorController() const {
        return _controller;
    }
    // A controller over the same graph (an override of it, or the original back) keeps the
    // playing states and parameters and swaps clips; another graph starts afresh.
    void SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller);

    float speed() const { return _speed; }
    void SetSpeed(float s) { _speed = s; }
    bool applyRootMotion() const { return _applyRootMotion; }
    void SetApplyRootMotion(bool v) { _applyRootMotion = v; }
    AnimatorUpdateMode updateMode() const { return _updateMode; }
    void SetUpdateMode(AnimatorUpdateMode m) { _updateMode = m; }
    bool isInitialized() const { return _graph != nullptr; }

    // Parameters.
    void SetFloat(const std::string& name, float v) { SetFloat(StringToHash(name), v); }
    void SetFloat(int id, float v);
    float GetFloat(const std::string& name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int id) const;
    void SetInteger(const std::string& name, int v) { SetInteger(StringToHash(name), v); }
    void SetInteger(int id, int v);
    int GetInteger(const std::string& name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int id) const;
    void SetBool(const std::string& name, bool v) { SetBool(StringToHash(name), v); }
    void SetBool(int id, bool v);
    bool GetBool(const std::string& name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;
    void SetTrigger(const std::string& name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(const std::string& name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    int parameterCount() const;
    const std::vector<AnimatorControllerParameter>& parameters() const;

    // Layers and states.
    int layerCount() const;
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(const std::string& name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    bool HasState(int layer, int stateHash) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;  // empty when not in transition
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;
    bool IsInTransition(int layer) const;
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;

    // Jumps to a state (by name or hash; layer -1: the first layer that has it).
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0);
    void Play(int stateHash, int layer = -1, float normalizedTime = 0);
    // Blends into a state over a part of the current state's length, or over seconds.
    void CrossFade(const std::string& stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0);
    void CrossFadeInFixedTime(const std::string& stateName, float seconds, int layer = -1,
                              float normalizedTimeOffset = 0);

    // This animator's behaviour instances of type T, over every layer and state.
    template <class T>
    std::vector<T*> GetBehaviours() const {
        std::vector<T*> out;
        for (auto& layer : _behaviours)
            for (auto& state : layer)
                for (auto& b : state)
                    if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
        return out;
    }

    template <class T>
    T* GetBehaviour() const {
        auto all = GetBehaviours<T>();
        return all.empty() ? nullptr : all.front();
    }

    // Advances by `deltaTime` seconds of game time (before the animator's own speed); the
    // animation phase calls it every frame for every enabled animator.
    void Evaluate(float deltaTime);
    // Rewinds every layer to its default state and parameters to their defaults.
    void Rebind();

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Pending {
        bool set = false;
        int state = -1;
        float normalizedTime = 0;
        float fade = -1;  // <0: jump; else duration
        bool fixed = true;
    };
    struct Layer {
        bool entered = false;
        int current = -1;
        double time = 0;     // seconds into the current state (its speed applied)
        double curFrom = 0;  // where the current state's next event window starts
        int next = -1;
        double nextTime = 0;
        double nextFrom = 0;
        double transElapsed = 0;
        double transDuration = 0;
        float weight = 1;
        Pending pending;
    };
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };

    const AnimatorControllerParameter* Param(int id, int& index) const;
    void BuildFromGraph();
    void EvaluateLayer(int layer, double dt);
    double StateLength(int layer, int state) const;
    double StateSpeed(int layer, int state) const;
    bool Loops(int layer, int state) const;
    std::shared_ptr<AnimationClip> ClipOf(int layer, int state) const;
    AnimatorStateInfo InfoOf(int layer, int state, double time) const;
    bool Check(const AnimatorStateTransition& t) const;
    void ConsumeTriggers(const AnimatorStateTransition& t);
    void StartTransition(int layer, int destination, double duration, double offsetNormalized);
    void FinishTransition(int layer);
    void Enter(int layer, int state);
    void Exit(int layer, int state, double time);
    void UpdateBehaviours(int layer, int state, double time);
    void FireEvents(int layer, int state, double from, double to);
    void Deliver(const AnimationEvent& e, const AnimationClip& clip);

    std::shared_ptr<RuntimeAnimatorController> _controller;
    const AnimatorController* _graph = nullptr;
    std::vector<Value> _values;
    std::vector<Layer> _layers;
    std::vector<std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>>> _behaviours;
    std::vector<std::string> _warnedEvents;
    float _speed = 1;
    bool _applyRootMotion = false;
    AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;
    bool _registered = false;
    bool _evaluating = false;
    bool _rebindPending = false;
};

}  // namespace engine

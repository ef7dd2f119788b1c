#pragma once
// Animator controllers: parameters, layers of states (each with a clip, speed and behaviours)
// and the transitions between them. Loaded from JSON (see FromJson for the format) or built in
// code. An override controller keeps another controller's graph and swaps clips by name.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationClip.h"

namespace engine {

class AnimatorController;

// The engine's name hash (CRC-32 of the text), used for parameter and state ids.
int StringToHash(const std::string& name);

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
    int parameterIndex = -1;  // resolved when the controller is finished; -1: never true
};

struct AnimatorStateTransition {
    int destinationState = -1;  // index in the layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalized time of the source state
    float duration = 0;  // seconds, or of the source state's length without fixed duration
    bool hasFixedDuration = true;
    float offset = 0;                 // normalized start time in the destination
    bool canTransitionToSelf = true;  // any-state transitions only
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    int fullPathHash = 0;  // "<layer>.<state>"
    std::string tag;
    int tagHash = 0;
    std::shared_ptr<AnimationClip> motion;  // may be null: one second, not looping
    float speed = 1;
    std::string speedParameter;  // a float parameter multiplying speed; empty for none
    int speedParameterIndex = -1;
    std::vector<AnimatorStateTransition> transitions;
    std::vector<std::string> behaviours;  // registered behaviour type names
};

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;
    int FindState(const std::string& name) const;
    int FindStateByHash(int hash) const;  // short name or full path hash
};

class RuntimeAnimatorController {
  public:
    virtual ~RuntimeAnimatorController() = default;
    const std::string& name() const { return _name; }
    void SetName(std::string n) { _name = std::move(n); }
    // Every clip its states play, once each, after overrides.
    virtual std::vector<std::shared_ptr<AnimationClip>> animationClips() const = 0;
    // The graph it runs (itself, or the overridden controller's).
    virtual const AnimatorController* graph() const = 0;
    // The clip to play for a state whose authored clip is `original`.
    virtual std::shared_ptr<AnimationClip> Resolve(const std::shared_ptr<AnimationClip>& original) const {
        return original;
    }

  private:
    std::string _name;
};

class AnimatorController final : public RuntimeAnimatorController {
  public:
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;

    std::vector<std::shared_ptr<AnimationClip>> animationClips() const override;
    const AnimatorController* graph() const override { return this; }

    int FindParameter(const std::string& name) const;
    int FindParameterByHash(int hash) const;
    int FindLayer(const std::string& name) const;

    // Builder helpers for controllers made in code; call Finish() when done.
    AnimatorControllerParameter& AddParameter(std::string name, AnimatorControllerParameterType type);
    AnimatorControllerLayer& AddLayer(std::string name);
    AnimatorState& AddState(int layer, std::string name, std::shared_ptr<AnimationClip> clip = nullptr);
    // Resolves parameter names and hashes; reports problems through `error` (first one).
    bool Finish(std::string* error = nullptr);

    // The JSON format:
    // { "name": "Worker",
    //   "parameters": [ {"name": "Speed", "type": "Float", "default": 0},
    //                   {"name": "Sit", "type": "Bool"}, {"name": "Attack", "type": "Trigger"} ],
    //   "clips": [ {"name": "Idle", "length": 1, "loop": true,
    //               "events": [ {"time": 0.5, "function": "Raise", "string": "spray"} ]} ],
    //   "layers": [ { "name": "Base Layer", "defaultState": "Idle", "weight": 1,
    //     "states": [ {"name": "Idle", "clip": "Idle", "speed": 1, "tag": "", "speedParameter": "",
    //                  "behaviours": ["CharacterActionSMB"],
    //                  "transitions": [ {"to": "Walk", "duration": 0.25, "hasExitTime": false,
    //                                    "exitTime": 0.9, "fixedDuration": true, "offset": 0,
    //                                    "conditions": [ {"parameter": "Speed", "mode": "Greater",
    //                                                     "threshold": 0.1} ]} ]} ],
    //     "anyState": [ {"to": "Dead", "conditions": [{"parameter": "Dead", "mode": "If"}],
    //                    "canTransitionToSelf": false} ] } ] }
    // A state's "clip" names an entry of "clips", or else a clip asset by resource path; a state
    // may instead give "length" and "loop" for a clip of its own name.
    // Condition modes: If, IfNot, Greater, Less, Equals, NotEqual.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j, const std::string& source,
                                                        std::string* error);
    static std::shared_ptr<AnimatorController> Parse(const std::string& text, const std::string& source,
                                                     std::string* error);
};

class AnimatorOverrideController final : public RuntimeAnimatorController {
  public:
    AnimatorOverrideController() = default;
    explicit AnimatorOverrideController(std::shared_ptr<RuntimeAnimatorController> controller);

    const std::shared_ptr<RuntimeAnimatorController>& runtimeAnimatorController() const { return _base; }
    void SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller);

    // The override for a clip of the base controller, by the original clip's name.
    std::shared_ptr<AnimationClip> operator[](const std::string& originalName) const;
    void Set(const std::string& originalName, std::shared_ptr<AnimationClip> replacement);
    using Pair = std::pair<std::shared_ptr<AnimationClip>, std::shared_ptr<AnimationClip>>;
    // (original, override or null) for every clip of the base controller.
    void GetOverrides(std::vector<Pair>& out) const;
    void ApplyOverrides(const std::vector<Pair>& overrides);
    int overridesCount() const;

    std::vector<std::shared_ptr<AnimationClip>> animationClips() const override;
    const AnimatorController* graph() const override { return _base ? _base->graph() : nullptr; }
    std::shared_ptr<AnimationClip> Resolve(const std::shared_ptr<AnimationClip>& original) const override;

    // {"controller": "<resource path of the base>", "overrides": {"IdleCastom": "<clip path>"}}
    static std::shared_ptr<AnimatorOverrideController> FromJson(const nlohmann::json& j,
                                                                const std::string& source,
                                                                std::string* error);

  private:
    std::shared_ptr<RuntimeAnimatorController> _base;
    std::unordered_map<std::string, std::shared_ptr<AnimationClip>> _overrides;
};

}  // namespace engine

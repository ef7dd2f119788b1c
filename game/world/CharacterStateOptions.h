#pragma once
// What a walker hands to each character state it builds.
#include <functional>
#include <memory>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/world/CharacterStateSignals.h"

namespace vorsk {

struct CharacterStateOptions {
    virtual ~CharacterStateOptions() = default;
    std::shared_ptr<CharacterStateSignals> signals;
    // On the character's model; its parent is the character root the agent moves.
    engine::Ref<engine::Animator> animator;
};

struct WalkStateOption : CharacterStateOptions {
    engine::Vector3 position{0, 0, 0};
    engine::Ref<engine::NavMeshAgent> meshAgent;
    float speed = 0;
    bool isExitAnimation = false;
};

struct SitStateOption : CharacterStateOptions {
    bool isExitAnimation = false;
};

struct CustomAnimationStateOptions : CharacterStateOptions {
    std::shared_ptr<engine::AnimationClip> Clip;
    engine::Ref<engine::NavMeshAgent> meshAgent;
    bool isExitAnimation = false;
    std::function<void()> OnStartedAnimation;  // may be empty
};

struct OneActionStateOptions : CharacterStateOptions {
    int LayerAnimation = 0;
    std::shared_ptr<State> parentState;  // may be none
};

struct RunEmotionStateOptions : CharacterStateOptions {
    engine::Ref<engine::NavMeshAgent> Agent;
};

}  // namespace vorsk

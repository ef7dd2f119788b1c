#pragma once
// The character's tool effects (spray, sparks, dust) shown exactly while its action states play:
// it links itself to the animator's CharacterActionSMB behaviours, which switch the effects'
// objects on after the entry transition and off before the exit transition. Any animation
// event of the model's clips replays the effects.
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "game/world/SceneLinkedSMB.h"
#include "rx/Disposable.h"

namespace vorsk {

class CharacterSMBBehaviour : public engine::Component {
  public:
    engine::Ref<engine::Animator> animator;
    std::vector<engine::Ref<engine::ParticleSystem>> ShowObjects;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Plays every tool effect with its children.
    void PlayEffects();
    // Switches the effects' objects on or off.
    void ShowEffects(bool visible);

  private:
    rx::Disposable _events;
};

class CharacterActionSMB : public SceneLinkedSMB<CharacterSMBBehaviour> {
  public:
    using SceneLinkedSMB::OnSLStatePostEnter;
    using SceneLinkedSMB::OnSLStatePreExit;
    void OnSLStatePostEnter(engine::Animator&, const Info&, int) override;
    void OnSLStatePreExit(engine::Animator&, const Info&, int) override;
};

}  // namespace vorsk

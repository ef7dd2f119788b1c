#pragma once
// Cleans a patch of radiation: lowers its particle emission until it is gone. The rate lives on
// the particle system, so a character that comes back continues from where the last one left.
#include <memory>

#include "engine/animation/AnimationClip.h"
#include "engine/particles/ParticleSystem.h"
#include "game/world/ActionPoint.h"

namespace vorsk {

class CleaningPoint : public ActionPoint {
  public:
    engine::Ref<engine::ParticleSystem> radiation;
    std::shared_ptr<engine::AnimationClip> animationClip;
    float speed = 0.5f;  // emission per second taken off

    void ActionStart(CharacterContext* manager) override;
    void ActionExit() override;
    engine::Routine Processing() override;
    // The share of the patch's emission taken off since it was first worked on.
    float JobFraction() const override;

  private:
    float _fullRate = 0;
    bool _cleaned = false;
};

}  // namespace vorsk

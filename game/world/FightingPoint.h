#pragma once
// Fights a spider for 10 s, then kills it.
#include <memory>

#include "engine/animation/AnimationClip.h"
#include "game/world/ActionPoint.h"
#include "game/world/BaseEnemy.h"

namespace vorsk {

class FightingPoint : public ActionPoint {
  public:
    static constexpr double kFightSeconds = 10;

    engine::Ref<BaseEnemy> enemy;
    std::shared_ptr<engine::AnimationClip> animationClip;

    void ActionStart(CharacterContext* manager) override;
    void ActionExit() override;
    engine::Routine Processing() override;
    // The share of the fight behind; a fight broken off starts again.
    float JobFraction() const override;

  private:
    double _startedAt = -1;
    bool _won = false;
};

}  // namespace vorsk

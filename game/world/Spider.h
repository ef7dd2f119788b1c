#pragma once
// A giant spider: a crack bursts from the ground, and 1.7 s of real time later the spider itself
// shows. Its controller has the flag "Attack" and the trigger "Dead".
#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "game/world/BaseEnemy.h"

namespace vorsk {

class Spider : public BaseEnemy {
  public:
    static constexpr double kMonsterDelay = 1.7;

    engine::Ref<engine::Animator> Crack;    // on the ground-burst object
    engine::Ref<engine::Animator> Monster;  // on the spider model

    const int AttackHash;
    const int DeadHash;

    Spider();

    engine::Animator* AnimationController() const override { return Monster.get(); }
    // Fire and forget: the crack now, the spider after the delay. Hiding meanwhile does not stop it.
    void AppearSpider();
    void Attack() override;
    void Dead() override;
    void HideAway();
};

}  // namespace vorsk

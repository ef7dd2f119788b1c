#pragma once
// Enemies have no behaviour of their own: others show, attack and kill them.
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"

namespace vorsk {

class BaseEnemy : public engine::Component {
  public:
    virtual engine::Animator* AnimationController() const = 0;
    virtual void Attack() {}
    virtual void Dead() {}
};

}  // namespace vorsk

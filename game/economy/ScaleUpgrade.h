#pragma once
// How upgrade objects come and go: at once (the level shown when a building starts) or as a
// sequence (a level just bought: the old objects shrink away, the new ones drop in and bounce).
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "tween/Tween.h"

namespace vorsk {

class ScaleUpgrade {
  public:
    static constexpr float hideScale = 0.98f;
    static constexpr float durationSide = 0.1f;
    static constexpr float durationInterior = 0.1f;

    using Objects = std::vector<engine::Ref<engine::GameObject>>;

    void Show(engine::GameObject* object) const;
    void Hide(engine::GameObject* object) const;
    void Show(const Objects& objects) const;
    void Hide(const Objects& objects) const;
    tween::Sequence ShowSequence(const Objects& objects) const;
    tween::Sequence HideSequence(const Objects& objects) const;
};

}  // namespace vorsk

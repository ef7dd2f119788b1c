#pragma once
// Turns its object at a constant rate about a local axis (the ferris wheel; its cabins turn back
// at the same rate so they hang upright). The angle follows the clock (rate times game time, or
// unscaled time) and the rotation is rebuilt from the start rotation every frame: no error piles
// up however long it runs, and a cabin switched on late still matches the wheel it hangs from.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vorsk {

class Rotator : public engine::Component {
  public:
    engine::Vector3 axis{0, 0, 1};  // local, need not be normalised
    float degreesPerSecond = 10;
    bool unscaledTime = false;  // true: keeps turning while the game is paused

    float angle() const { return _angle; }

    void Awake() override;
    void Update() override;

  private:
    engine::Quaternion _start{1, 0, 0, 0};
    float _angle = 0;
};

}  // namespace vorsk

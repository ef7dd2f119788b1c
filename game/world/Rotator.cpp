/*
 * Computes the turn from the clock on every update and applies it on top of the rotation saved in
 * Awake.
 */
#include "game/world/Rotator.h"

#include <cmath>

#include "engine/assets/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace vorsk {

void Rotator::Awake() {
    _start = transform().localRotation();
}

void Rotator::Update() {
    float len = glm::length(axis);
    // A zero axis has no direction and would divide by zero below.
    if (len < 1e-6f) return;
    double t = unscaledTime ? engine::Time::unscaledTime() : engine::Time::time();
    // Wrapped in double before narrowing, which keeps late angles exact: 10 degrees per second at
    // 100 s gives 1000, stored as 280.
    _angle = static_cast<float>(std::fmod(static_cast<double>(degreesPerSecond) * t, 360.0));
    transform().SetLocalRotation(_start * glm::angleAxis(glm::radians(_angle), axis / len));
}

namespace {
const auto regRotator = engine::RegisterComponent<Rotator>("Rotator", [](auto& f) {
    f.Field("axis", &Rotator::axis);
    f.Field("degreesPerSecond", &Rotator::degreesPerSecond);
    f.Field("unscaledTime", &Rotator::unscaledTime);
});
}  // namespace

}  // namespace vorsk

#pragma once
// Easing curves (Penner's equations): map linear progress 0..1 to eased progress. Back curves
// overshoot by `overshoot` (1.70158 gives the classic 10% overshoot).
namespace tween {

inline constexpr float kDefaultOvershoot = 1.70158f;

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);

}  // namespace tween

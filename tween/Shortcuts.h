#pragma once
// Ready-made tweens of transforms and of anything with an alpha or a colour. Each is tied to its
// target (KillAll(target) finds it; destroying the target kills it).
#include <concepts>

#include "engine/core/Transform.h"
#include "tween/Tween.h"

namespace tween {

enum class RotateMode {
    Fast,           // the shortest way to the end rotation
    FastBeyond360,  // euler angles interpolated as given, so 360 turns once
};

enum class AxisConstraint { None, X, Y, Z };

using engine::Color;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

Tween Move(Transform& t, Vector3 to, float duration);
Tween MoveX(Transform& t, float to, float duration);
Tween MoveY(Transform& t, float to, float duration);
Tween MoveZ(Transform& t, float to, float duration);
Tween LocalMove(Transform& t, Vector3 to, float duration);
Tween LocalMoveX(Transform& t, float to, float duration);
Tween LocalMoveY(Transform& t, float to, float duration);
Tween LocalMoveZ(Transform& t, float to, float duration);

Tween Rotate(Transform& t, Vector3 eulerTo, float duration, RotateMode mode = RotateMode::Fast);
Tween RotateQuaternion(Transform& t, Quaternion to, float duration);
Tween LocalRotate(Transform& t, Vector3 eulerTo, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotateQuaternion(Transform& t, Quaternion to, float duration);
// Turns to face a world point; with an axis constraint only about that axis (Y: a turn about
// the vertical). The end rotation is worked out when the tween starts.
Tween LookAt(Transform& t, Vector3 towards, float duration, AxisConstraint axis = AxisConstraint::None,
             Vector3 up = engine::math::kUp);

Tween Scale(Transform& t, Vector3 to, float duration);
Tween Scale(Transform& t, float to, float duration);
Tween ScaleX(Transform& t, float to, float duration);
Tween ScaleY(Transform& t, float to, float duration);
Tween ScaleZ(Transform& t, float to, float duration);

// Shakes away from the start and back: `vibrato` swings over the duration, shrinking to nothing;
// elasticity 0..1 is how far the swings go past the start on the way back (0: never). Ends
// exactly on the start value. Local position, scale and euler rotation respectively.
Tween PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchRotation(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
// The punch displacement factor at progress p (0..1).
float PunchCurve(float p, int vibrato, float elasticity);

template <class T>
concept HasAlpha = requires(T& t, float a) {
    { t.alpha() } -> std::convertible_to<float>;
    t.SetAlpha(a);
};
template <class T>
concept HasColor = requires(T& t, Color c) {
    { t.color() } -> std::convertible_to<Color>;
    t.SetColor(c);
};

// Alpha through any getter and setter, tied to `target`.
inline Tween Fade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float to,
                  float duration, const void* target = nullptr) {
    Tween tw = Tween::To(std::move(getAlpha), std::move(setAlpha), to, duration);
    if (target) tw.SetTarget(target);
    return tw;
}
// Alpha of anything with alpha()/SetAlpha (a canvas group) or color()/SetColor (images, texts).
template <class T>
requires HasAlpha<T> || HasColor<T> Tween Fade(T& target, float to, float duration) {
    Tween tw;
    if constexpr (HasAlpha<T>) {
        tw = Tween::To([&target] { return static_cast<float>(target.alpha()); },
                       [&target](float a) { target.SetAlpha(a); }, to, duration);
    } else {
        tw = Tween::To([&target] { return static_cast<Color>(target.color()).a; },
                       [&target](float a) {
                           Color c = target.color();
                           c.a = a;
                           target.SetColor(c);
                       },
                       to, duration);
    }
    tw.SetTarget(&target);
    return tw;
}
template <class T>
requires HasColor<T> Tween ColorTo(T& target, Color to, float duration) {
    Tween tw = Tween::To([&target] { return static_cast<Color>(target.color()); },
                         [&target](Color c) { target.SetColor(c); }, to, duration);
    tw.SetTarget(&target);
    return tw;
}

}  // namespace tween

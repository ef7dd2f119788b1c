#pragma once
// Critically damped spring steps: stable for any frame time, used for the camera's easing.
//   velocity := (velocity - (current - target) * omega^2 * dt) / (1 + omega * dt)^2
//   result   := current + velocity * dt
// The forms without an explicit dt use the frame's game time.
#include "engine/core/Math.h"

namespace vorsk {

namespace DTween {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

float Step(float current, float target, float& velocity, float omega, float dt);
Vector2 Step(Vector2 current, Vector2 target, Vector2& velocity, float omega, float dt);
Vector3 Step(Vector3 current, Vector3 target, Vector3& velocity, float omega, float dt);
Vector4 Step(Vector4 current, Vector4 target, Vector4& velocity, float omega, float dt);
// The velocity is a quaternion's components; a target on the far hemisphere is negated first so
// the spring takes the short way, and the result is normalised.
Quaternion Step(Quaternion current, Quaternion target, Vector4& velocity, float omega, float dt);

float Step(float current, float target, float& velocity, float omega);
Vector2 Step(Vector2 current, Vector2 target, Vector2& velocity, float omega);
Vector3 Step(Vector3 current, Vector3 target, Vector3& velocity, float omega);
Vector4 Step(Vector4 current, Vector4 target, Vector4& velocity, float omega);
Quaternion Step(Quaternion current, Quaternion target, Vector4& velocity, float omega);

// Spring records: a position, its velocity and omega, stepped in place towards a target.
template <class P, class V = P>
struct Spring {
    P position{};
    V velocity{};
    float omega = 1;
};
using SpringFloat = Spring<float>;
using SpringVector2 = Spring<Vector2>;
using SpringVector3 = Spring<Vector3>;
using SpringVector4 = Spring<Vector4>;
using SpringQuaternion = Spring<Quaternion, Vector4>;

template <class P, class V>
P Step(Spring<P, V>& spring, P target) {
    spring.position = Step(spring.position, target, spring.velocity, spring.omega);
    return spring.position;
}
template <class P, class V>
P Step(Spring<P, V>& spring, P target, float dt) {
    spring.position = Step(spring.position, target, spring.velocity, spring.omega, dt);
    return spring.position;
}

}  // namespace DTween

}  // namespace vorsk

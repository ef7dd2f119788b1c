/*
 * Moves a value towards a target with one spring formula shared by floats, vectors and
 * quaternions. The caller owns the velocity and must pass the same variable every frame, since it
 * carries the motion from one step to the next.
 */
#include "frame/camera/DTween.h"

#include "engine/core/Time.h"

namespace vorsk {

namespace DTween {
namespace {

template <class V>
V StepAny(V current, V target, V& velocity, float omega, float dt) {
    const float k = 1.0f + omega * dt;
    velocity = (velocity - (current - target) * (omega * omega * dt)) / (k * k);
    return current + velocity * dt;
}

// Keeps x, y, z, w order, which the conversion back in the quaternion step relies on.
Vector4 AsVector(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}

}  // namespace

float Step(float current, float target, float& velocity, float omega, float dt) {
    return StepAny(current, target, velocity, omega, dt);
}
Vector2 Step(Vector2 current, Vector2 target, Vector2& velocity, float omega, float dt) {
    return StepAny(current, target, velocity, omega, dt);
}
Vector3 Step(Vector3 current, Vector3 target, Vector3& velocity, float omega, float dt) {
    return StepAny(current, target, velocity, omega, dt);
}
Vector4 Step(Vector4 current, Vector4 target, Vector4& velocity, float omega, float dt) {
    return StepAny(current, target, velocity, omega, dt);
}
Quaternion Step(Quaternion current, Quaternion target, Vector4& velocity, float omega, float dt) {
    // q and -q are the same rotation, but the spring works on raw components and would otherwise
    // take the long way round.
    if (glm::dot(current, target) < 0.0f) target = -target;
    Vector4 r = StepAny(AsVector(current), AsVector(target), velocity, omega, dt);
    float len = glm::length(r);
    // A zero vector cannot be normalised, so the old rotation is kept; the velocity has been
    // updated by then.
    if (len <= 0.0f) return current;
    r /= len;
    // The constructor takes w first, unlike the vector.
    return Quaternion(r.w, r.x, r.y, r.z);
}

// This form and the four below it add the frame's delta time and forward to the matching step
// above.
float Step(float current, float target, float& velocity, float omega) {
    return Step(current, target, velocity, omega, engine::Time::deltaTime());
}
Vector2 Step(Vector2 current, Vector2 target, Vector2& velocity, float omega) {
    return Step(current, target, velocity, omega, engine::Time::deltaTime());
}
Vector3 Step(Vector3 current, Vector3 target, Vector3& velocity, float omega) {
    return Step(current, target, velocity, omega, engine::Time::deltaTime());
}
Vector4 Step(Vector4 current, Vector4 target, Vector4& velocity, float omega) {
    return Step(current, target, velocity, omega, engine::Time::deltaTime());
}
Quaternion Step(Quaternion current, Quaternion target, Vector4& velocity, float omega) {
    return Step(current, target, velocity, omega, engine::Time::deltaTime());
}

}  // namespace DTween

}  // namespace vorsk

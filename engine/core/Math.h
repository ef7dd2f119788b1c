/*
 * Names the glm types the engine uses and adds a few plain value structs with small helpers for
 * rotation, interpolation and stepping. The helpers lean on one another: Lerp and InverseLerp pass
 * their factor through Clamp01, while LerpUnclamped lets it overshoot. Euler and AngleAxis convert
 * degrees on the way into glm, which works in radians.
 */
#pragma once
// Vector, quaternion and colour types with the engine's conventions: y up, left-handed,
// angles in degrees at the interfaces.
#define GLM_FORCE_LEFT_HANDED
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Vector2Int {
    int x = 0;
    int y = 0;
    bool operator==(const Vector2Int&) const = default;
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Color&) const = default;
    static Color White() { return {1, 1, 1, 1}; }
    static Color Black() { return {0, 0, 0, 1}; }
    static Color Clear() { return {0, 0, 0, 0}; }
};

// A rectangle by its minimum corner and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
    // All four edges count as inside, so a point on the border shared by two adjacent rectangles
    // is in both.
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};  // unit length
    // The distance is in world units only while direction has length 1; with length 2, GetPoint(3)
    // would land 6 away.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Bounds {
    Vector3 center{0, 0, 0};
    // Half the size along each axis: extents of (1, 2, 3) give a size of (2, 4, 6).
    Vector3 extents{0, 0, 0};
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    bool Contains(Vector3 p) const {
        Vector3 a = min(), b = max();
        return p.x >= a.x && p.y >= a.y && p.z >= a.z && p.x <= b.x && p.y <= b.y && p.z <= b.z;
    }
};

namespace math {
constexpr float kDeg2Rad = 3.14159265358979323846f / 180.0f;
constexpr float kRad2Deg = 180.0f / 3.14159265358979323846f;

inline const Vector3 kUp{0, 1, 0};
inline const Vector3 kRight{1, 0, 0};
inline const Vector3 kForward{0, 0, 1};

inline Quaternion Identity() {
    // The glm constructor takes w first, so this is w = 1 with a zero vector part.
    return Quaternion(1, 0, 0, 0);
}

// Rotation from euler angles in degrees, applied z, then x, then y.
inline Quaternion Euler(Vector3 degrees) {
    Vector3 r = degrees * kDeg2Rad;
    Quaternion qx = glm::angleAxis(r.x, kRight);
    Quaternion qy = glm::angleAxis(r.y, kUp);
    Quaternion qz = glm::angleAxis(r.z, kForward);
    // The rightmost factor acts first on a vector, so the order of these factors is the rotation
    // order. Euler(0, 90, 0) turns kForward onto kRight.
    return qy * qx * qz;
}
inline Quaternion Euler(float x, float y, float z) {
    return Euler(Vector3{x, y, z});
}

// Euler angles in degrees (0..360) of a rotation, inverse of Euler().
Vector3 EulerAngles(const Quaternion& q);

inline Quaternion AngleAxis(float degrees, Vector3 axis) {
    // The axis may have any length except zero, which has no direction to normalise.
    return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quaternion LookRotation(Vector3 forward, Vector3 up = kUp);

inline float Clamp(float v, float lo, float hi) {
    // The lower bound is applied last and wins if the bounds cross: Clamp(5, 8, 2) gives 8.
    return std::max(lo, std::min(hi, v));
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
    // Equal ends return 0 instead of dividing by zero. Reversed ends work: a = 10, b = 0, v = 2.5
    // gives -7.5 / -10 = 0.75.
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline Color Lerp(Color a, Color b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline float Distance(Vector3 a, Vector3 b) {
    return glm::length(a - b);
}
inline bool Approximately(float a, float b) {
    // The tolerance is 8e-6 for magnitudes up to 8 and grows with the larger value beyond that, to
    // about 0.001 at 1000.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8.0f);
}
inline Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float len = glm::length(d);
    // Returning target itself ends the motion exactly on it, with no overshoot or rounding
    // residue; from 0 to 10 with steps of 4 the values are 4, 8, 10.
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed = INFINITY);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
float Angle(const Quaternion& a, const Quaternion& b);

std::string ToString(Vector3 v);
}  // namespace math

}  // namespace engine

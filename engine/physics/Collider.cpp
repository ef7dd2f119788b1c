/*
 * Places colliders in the world: the box, sphere, capsule and plane types combine their fields
 * with the transform's position, rotation and scale into a WorldShape, worked out anew on every
 * call. Bounds and closest-point queries read that shape. Enabling registers the collider with the
 * engine's PhysicsWorld, and while the world pointer is set, field changes are passed on to it.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
float MaxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}
}  // namespace

// No exit calls here: listeners would be handed a collider that is being destroyed.
Collider::~Collider() {
    if (world) world->Unregister(this, false);
}

// The world keeps its own copy of this flag, so a change is announced like a change of shape.
void Collider::SetIsTrigger(bool value) {
    _isTrigger = value;
    ShapeChanged();
}

Bounds Collider::bounds() const {
    return ComputeWorldShape().bounds;
}

Vector3 Collider::ClosestPoint(Vector3 position) const {
    physics::WorldShape s = ComputeWorldShape();
    if (s.kind == physics::WorldShape::Kind::Box || s.kind == physics::WorldShape::Kind::Plane) {
        // Clamping works per axis only in the box's own frame; the conjugate undoes a unit
        // rotation.
        Vector3 lp = glm::conjugate(s.rotation) * (position - s.center);
        for (int i = 0; i < 3; ++i) lp[i] = math::Clamp(lp[i], -s.half[i], s.half[i]);
        return s.center + s.rotation * lp;
    }
    Vector3 ab = s.b - s.a;
    float len2 = glm::dot(ab, ab);
    // A sphere has no segment length to divide by, so its centre is used.
    Vector3 onSegment = len2 > 0 ? s.a + ab * math::Clamp01(glm::dot(position - s.a, ab) / len2) : s.a;
    Vector3 d = position - onSegment;
    float len = glm::length(d);
    return len <= s.radius ? position : onSegment + d / len * s.radius;
}

void Collider::OnEnable() {
    physics::PhysicsWorld::For(Engine::Get()).Register(this);
}

void Collider::OnDisable() {
    if (world) world->Unregister(this, true);
}

void Collider::ShapeChanged() {
    if (world) world->ShapeChanged();
}

physics::WorldShape BoxCollider::ComputeWorldShape() const {
    const Transform& t = transform();
    return physics::MakeBox(t.TransformPoint(center()), t.rotation(), _size * t.lossyScale() * 0.5f);
}

physics::WorldShape SphereCollider::ComputeWorldShape() const {
    const Transform& t = transform();
    Vector3 s = t.lossyScale();
    return physics::MakeSphere(t.TransformPoint(center()), _radius * MaxAbs(MaxAbs(s.x, s.y), s.z));
}

physics::WorldShape CapsuleCollider::ComputeWorldShape() const {
    const Transform& t = transform();
    Vector3 s = t.lossyScale();
    Vector3 axis{0, 0, 0};
    axis[_direction] = 1;
    float along = std::fabs(s[_direction]);
    float across = MaxAbs(s[(_direction + 1) % 3], s[(_direction + 2) % 3]);
    float r = std::fabs(_radius) * across;
    // Radius 0.5 and height 2 under scale (1, 3, 1) give r = 0.5, h = 6 and cap centres 2.5 from
    // the middle.
    float h = std::max(_height * along, 2 * r);
    Vector3 c = t.TransformPoint(center());
    Vector3 w = t.rotation() * axis * (h * 0.5f - r);
    return physics::MakeCapsule(c - w, c + w, r);
}

physics::WorldShape PlaneCollider::ComputeWorldShape() const {
    const Transform& t = transform();
    Vector3 s = t.lossyScale();
    Quaternion r = t.rotation();
    if (s.y < 0) r = r * math::AngleAxis(180, math::kRight);  // a mirrored plane faces down
    // The second size component lies along local z, so it takes the z scale.
    return physics::MakePlane(t.TransformPoint(center()), r, std::fabs(_size.x * s.x) * 0.5f,
                              std::fabs(_size.y * s.z) * 0.5f);
}

}  // namespace engine

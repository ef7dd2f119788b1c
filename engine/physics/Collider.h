#pragma once
// Colliders: shapes on a scene object, placed by its transform (position, rotation and scale), on
// the object's layer. An enabled collider on an active object takes part in ray casts, overlap
// queries and trigger overlaps.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Shapes.h"

namespace engine {
namespace physics {
class PhysicsWorld;
}

class Collider;

// Implemented by components that want to hear about trigger overlaps of their object's colliders.
// Both objects of an overlapping pair are told, with the other object's collider. As in the
// engine, the calls reach a listener even while it is disabled; it checks its own flag.
class ITriggerListener {
  public:
    virtual ~ITriggerListener() = default;
    virtual void OnTriggerEnter(Collider& other) = 0;
    virtual void OnTriggerExit(Collider& other) = 0;
};

class Collider : public Component {
  public:
    ~Collider() override;

    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool value);

    // Offset of the shape in the object's local space.
    Vector3 center() const { return _center; }
    void SetCenter(Vector3 c) { SetShapeField(_center, c); }

    // World-space box around the shape.
    Bounds bounds() const;
    // The shape placed in the world now.
    physics::WorldShape worldShape() const { return ComputeWorldShape(); }
    // Point of the shape closest to `position` (the point itself when inside).
    Vector3 ClosestPoint(Vector3 position) const;

    // Registration with the physics world follows the enabled-on-an-active-object state.
    void OnEnable() final;
    void OnDisable() final;

    // Physics internals.
    virtual physics::WorldShape ComputeWorldShape() const = 0;
    physics::PhysicsWorld* world = nullptr;  // set while registered
    int worldIndex = -1;                     // slot in the world's list while registered

  protected:
    // Call when a field that shapes the collider changes.
    void ShapeChanged();
    template <class T>
    void SetShapeField(T& field, T value) {
        field = value;
        ShapeChanged();
    }

  private:
    bool _isTrigger = false;
    Vector3 _center{0, 0, 0};
};

class BoxCollider : public Collider {
  public:
    Vector3 size() const { return _size; }
    void SetSize(Vector3 s) { SetShapeField(_size, s); }
    physics::WorldShape ComputeWorldShape() const override;

  private:
    Vector3 _size{1, 1, 1};
};

class SphereCollider : public Collider {
  public:
    float radius() const { return _radius; }
    void SetRadius(float r) { SetShapeField(_radius, r); }
    physics::WorldShape ComputeWorldShape() const override;

  private:
    float _radius = 0.5f;
};

class CapsuleCollider : public Collider {
  public:
    // Axis of the capsule's height in the object's local space: 0 = x, 1 = y, 2 = z.
    enum Direction { XAxis = 0, YAxis = 1, ZAxis = 2 };

    float radius() const { return _radius; }
    void SetRadius(float r) { SetShapeField(_radius, r); }
    // Full height including both caps; never less than the diameter in effect.
    float height() const { return _height; }
    void SetHeight(float h) { SetShapeField(_height, h); }
    int direction() const { return _direction; }
    void SetDirection(int axis) { SetShapeField(_direction, axis < 0 || axis > 2 ? int(YAxis) : axis); }
    physics::WorldShape ComputeWorldShape() const override;

  private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = YAxis;
};

// A flat rectangle in the object's local x-z plane facing its local up: the ground. Hit by rays
// only from the side it faces.
class PlaneCollider : public Collider {
  public:
    // Extent along local x and local z.
    Vector2 size() const { return _size; }
    void SetSize(Vector2 s) { SetShapeField(_size, s); }
    physics::WorldShape ComputeWorldShape() const override;

  private:
    Vector2 _size{10, 10};
};

}  // namespace engine

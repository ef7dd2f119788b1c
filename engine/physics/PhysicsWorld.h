#pragma once
// The per-engine set of registered colliders with their world shapes, and the trigger overlaps
// found by the last trigger step. Reached through engine::Physics; modules that need the raw
// shapes (the navigation mesh builder) use it directly.
#include <cstdint>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Math.h"
#include "engine/physics/Shapes.h"

namespace engine {
class Collider;
class Engine;
class GameObject;
struct RaycastHit;
}  // namespace engine

namespace engine::physics {

class PhysicsWorld {
  public:
    using Service = EngineService<PhysicsWorld, FramePhase::Physics>;
    static PhysicsWorld& For(Engine& engine) { return Service::For(engine); }
    static PhysicsWorld* Find() { return Service::Find(); }

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The trigger step, once per frame.
    void Tick();

    void Register(Collider* c);
    // `notify`: send exits for its overlaps when exitOnDisable is on.
    void Unregister(Collider* c, bool notify);
    void ShapeChanged() { ++_ownVersion; }

    // Registered colliders in registration order and their shapes, brought up to date.
    const std::vector<Collider*>& colliders() const { return _colliders; }
    const std::vector<WorldShape>& shapes();

    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit* hit);
    void RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                    std::vector<RaycastHit>& out);
    void OverlapSphere(Vector3 center, float radius, int layerMask, std::vector<Collider*>& out);

    // Number of overlapping pairs after the last trigger step.
    size_t overlapCount() const { return _pairs.size(); }

    bool exitOnDisable = false;

  private:
    struct Pair {
        uint64_t key;
        Collider* a;  // the lower instance id
        Collider* b;
        bool operator<(const Pair& o) const { return key < o.key; }
    };
    void Refresh();
    bool LayerIn(size_t i, int mask) const;
    void Notify(Collider* a, Collider* b, bool enter);
    bool HasPair(uint64_t key) const;

    Engine& _engine;
    std::vector<Collider*> _colliders;
    std::vector<WorldShape> _shapes;
    std::vector<uint64_t> _shapeStamps;  // the transform's world stamp each shape was made at
    // What the trigger step asks of every collider it compares, kept beside the shapes so the
    // sweep does not reach into the colliders: whether it is a trigger and whose it is.
    struct Kind {
        bool trigger;
        const GameObject* owner;
    };
    std::vector<Kind> _kinds;
    uint64_t _ownVersion = 0;
    uint64_t _seenOwn = ~0ull;
    uint64_t _seenPlacement = ~0ull;
    std::vector<Pair> _pairs;  // sorted by key
    // Scratch buffers kept between steps.
    std::vector<uint32_t> _order;
    std::vector<uint32_t> _sweep;        // triggers whose box may still reach the next one
    std::vector<uint32_t> _sweepSolids;  // the same for the others: they only meet triggers
    std::vector<Pair> _found;
};

}  // namespace engine::physics

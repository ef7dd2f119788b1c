/*
 * Keeps the registered colliders in parallel arrays (collider, world shape, transform stamp,
 * trigger flag with owner) that share one slot index, and answers ray and sphere queries by
 * scanning them. Queries and Tick first call Refresh, which recomputes only what is out of date.
 * Tick finds the overlapping pairs that involve a trigger, compares them with the pairs of the
 * tick before and tells listeners about the differences. The static Physics functions at the end
 * check their input and forward to the current world, giving an empty or false result when there
 * is none.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace physics {

namespace {
// The first id fills the high 32 bits and the second the low 32. Going through uint32_t keeps a
// negative id from spreading its sign over the other half. The order of arguments matters: (3, 7)
// and (7, 3) give different keys, so Tick passes the smaller id first.
uint64_t PairKey(const Collider* a, const Collider* b) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(a->GetInstanceID())) << 32) |
           static_cast<uint32_t>(b->GetInstanceID());
}
// A zero component becomes positive infinity, for negative zero too, where a plain division would
// give negative infinity.
Vector3 InverseDirection(Vector3 d) {
    return {d.x != 0 ? 1.0f / d.x : INFINITY, d.y != 0 ? 1.0f / d.y : INFINITY,
            d.z != 0 ? 1.0f / d.z : INFINITY};
}
}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : _engine(engine) {}

// Colliders may outlive the world; with the pointer cleared, their destructors don't call back
// into it.
PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : _colliders) {
        c->world = nullptr;
        c->worldIndex = -1;
    }
}

// Registering twice does nothing. The four arrays must grow together, since one index addresses
// them all.
void PhysicsWorld::Register(Collider* c) {
    if (c->world == this) return;
    c->world = this;
    c->worldIndex = static_cast<int>(_colliders.size());
    _colliders.push_back(c);
    _shapes.push_back(c->ComputeWorldShape());
    _shapeStamps.push_back(c->transform().worldStamp());
    _kinds.push_back({c->isTrigger(), &c->gameObject()});
    ++_ownVersion;
}

void PhysicsWorld::Unregister(Collider* c, bool notify) {
    if (c->world != this) return;
    size_t index = static_cast<size_t>(c->worldIndex);
    _colliders.erase(_colliders.begin() + static_cast<std::ptrdiff_t>(index));
    _shapes.erase(_shapes.begin() + static_cast<std::ptrdiff_t>(index));
    _shapeStamps.erase(_shapeStamps.begin() + static_cast<std::ptrdiff_t>(index));
    _kinds.erase(_kinds.begin() + static_cast<std::ptrdiff_t>(index));
    // Erasing keeps the order, so later colliders slide down one slot: removing slot 2 of 5 turns
    // slots 3 and 4 into 2 and 3.
    for (size_t i = index; i < _colliders.size(); ++i) _colliders[i]->worldIndex = static_cast<int>(i);
    c->world = nullptr;
    c->worldIndex = -1;
    ++_ownVersion;

    // The collider's pairs leave the list before any listener runs, so the next Tick doesn't
    // report the same exits again.
    std::vector<Pair> ended;
    auto keep = std::remove_if(_pairs.begin(), _pairs.end(), [&](const Pair& p) {
        if (p.a != c && p.b != c) return false;
        ended.push_back(p);
        return true;
    });
    _pairs.erase(keep, _pairs.end());
    if (!notify || !exitOnDisable) return;
    // Checked again before each pair, because a listener told about an earlier one may have
    // destroyed the collider.
    Ref<Collider> self(c);
    for (const Pair& p : ended) {
        Collider* other = p.a == c ? p.b : p.a;
        Ref<Collider> otherRef(other);
        if (!self || !otherRef) continue;
        Notify(p.a, p.b, false);
    }
}

// Cheap when nothing changed: two version counters are compared and the cached shapes stay as they
// are. Slots are visited only after some transform moved or the collider set or a field changed.
void PhysicsWorld::Refresh() {
    uint64_t placement = Transform::placementVersion();
    if (placement == _seenPlacement && _ownVersion == _seenOwn) return;
    // A changed collider field may be any collider's: then all are worked out again. Otherwise
    // only those whose transform moved.
    const bool all = _ownVersion != _seenOwn;
    for (size_t i = 0; i < _colliders.size(); ++i) {
        const uint64_t stamp = _colliders[i]->transform().worldStamp();
        // Movement can't alter the trigger flag, so it is read again only in the full pass.
        if (all) _kinds[i].trigger = _colliders[i]->isTrigger();
        if (!all && stamp == _shapeStamps[i]) continue;
        _shapes[i] = _colliders[i]->ComputeWorldShape();
        _shapeStamps[i] = stamp;
    }
    _seenPlacement = placement;
    _seenOwn = _ownVersion;
}

const std::vector<WorldShape>& PhysicsWorld::shapes() {
    Refresh();
    return _shapes;
}

// The range check comes first because shifting by a negative or too large layer is undefined.
// Layer 3 passes mask 8, as 8 >> 3 leaves the lowest bit set; mask -1 admits every valid layer.
bool PhysicsWorld::LayerIn(size_t i, int mask) const {
    int layer = _colliders[i]->gameObject().layer();
    return layer >= 0 && layer < layers::kCount && ((static_cast<uint32_t>(mask) >> layer) & 1u) != 0;
}

// Finds the nearest hit by shrinking the search distance: with a limit of 10, a hit at 6 makes
// later colliders compete within 6. Equal distances keep the lower slot. `direction` must be of
// unit length for distances to be in world units, and `hit` may be null and is left untouched on a
// miss.
bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                           RaycastHit* hit) {
    Refresh();
    Vector3 inv = InverseDirection(direction);
    float best = maxDistance;
    int bestIndex = -1;
    RayResult bestResult;
    for (size_t i = 0; i < _colliders.size(); ++i) {
        if (!LayerIn(i, layerMask) || !RayHitsBounds(_shapes[i].bounds, origin, inv, best)) continue;
        RayResult r;
        if (IntersectRay(_shapes[i], origin, direction, best, r) && (bestIndex < 0 || r.distance < best)) {
            best = r.distance;
            bestIndex = static_cast<int>(i);
            bestResult = r;
        }
    }
    if (bestIndex < 0) return false;
    if (hit) {
        Collider* c = _colliders[static_cast<size_t>(bestIndex)];
        hit->collider = c;
        hit->transform = &c->transform();
        hit->distance = bestResult.distance;
        hit->normal = bestResult.normal;
        hit->point = origin + direction * bestResult.distance;
    }
    return true;
}

// The limit stays at maxDistance, as farther hits count too. Hits at equal distance keep slot
// order through the stable sort.
void PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                              std::vector<RaycastHit>& out) {
    Refresh();
    Vector3 inv = InverseDirection(direction);
    for (size_t i = 0; i < _colliders.size(); ++i) {
        if (!LayerIn(i, layerMask) || !RayHitsBounds(_shapes[i].bounds, origin, inv, maxDistance)) continue;
        RayResult r;
        if (!IntersectRay(_shapes[i], origin, direction, maxDistance, r)) continue;
        RaycastHit h;
        h.collider = _colliders[i];
        h.transform = &_colliders[i]->transform();
        h.distance = r.distance;
        h.normal = r.normal;
        h.point = origin + direction * r.distance;
        out.push_back(h);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

void PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask, std::vector<Collider*>& out) {
    Refresh();
    WorldShape probe = MakeSphere(center, radius);
    for (size_t i = 0; i < _colliders.size(); ++i)
        if (LayerIn(i, layerMask) && Overlap(_shapes[i], probe)) out.push_back(_colliders[i]);
}

// A binary search, valid because Tick stores the pairs sorted and Unregister removes them without
// reordering the rest.
bool PhysicsWorld::HasPair(uint64_t key) const {
    auto it = std::lower_bound(_pairs.begin(), _pairs.end(), Pair{key, nullptr, nullptr});
    return it != _pairs.end() && it->key == key;
}

void PhysicsWorld::Notify(Collider* a, Collider* b, bool enter) {
    Ref<Collider> ra(a), rb(b);
    auto tell = [&](Collider* self, const Ref<Collider>& other) {
        // The listeners are gathered before any is called, since a callback may add or remove
        // components and upset a walk over the live list. The references then reveal those
        // destroyed meanwhile.
        std::vector<Ref<Component>> listeners;
        for (auto& comp : self->gameObject().components())
            if (dynamic_cast<ITriggerListener*>(comp.get())) listeners.emplace_back(comp.get());
        for (auto& ref : listeners) {
            Component* comp = ref.get();
            Collider* o = other.get();
            if (!comp || !o) continue;
            auto* listener = dynamic_cast<ITriggerListener*>(comp);
            if (enter)
                _engine.Guard(comp, "OnTriggerEnter", [&] { listener->OnTriggerEnter(*o); });
            else
                _engine.Guard(comp, "OnTriggerExit", [&] { listener->OnTriggerExit(*o); });
        }
    };
    tell(a, rb);
    // The first side's callbacks may have destroyed either collider. If `b` is gone its side is
    // skipped; if `a` is gone, the check inside `tell` skips the calls.
    if (Collider* self = rb.get()) tell(self, ra);
}

void PhysicsWorld::Tick() {
    Refresh();
    const size_t n = _colliders.size();
    // Sweep along x over the boxes sorted by their left edge; only pairs with a trigger count.
    _order.resize(n);
    for (size_t i = 0; i < n; ++i) _order[i] = static_cast<uint32_t>(i);
    std::sort(_order.begin(), _order.end(), [&](uint32_t l, uint32_t r) {
        float lx = _shapes[l].bounds.min().x, rx = _shapes[r].bounds.min().x;
        // Ties fall back to the slot index, which gives a definite order for equal left edges.
        return lx < rx || (lx == rx && l < r);
    });
    _found.clear();
    _sweep.clear();
    _sweepSolids.clear();
    // Left edges only grow during the sweep, so a box that ends before the current one starts
    // can't meet any later one either. With x ranges 0 to 2, 1 to 3 and 2.5 to 4, the third drops
    // the first and keeps the second. Boxes that just touch are kept.
    auto drop = [&](std::vector<uint32_t>& sweep, float minX) {
        size_t w = 0;
        for (uint32_t j : sweep)
            if (_shapes[j].bounds.max().x >= minX) sweep[w++] = j;
        sweep.resize(w);
    };
    auto meet = [&](uint32_t i, const std::vector<uint32_t>& sweep) {
        for (uint32_t j : sweep) {
            // Colliders on the same object don't trigger each other.
            if (_kinds[i].owner == _kinds[j].owner) continue;
            if (!Overlap(_shapes[i], _shapes[j])) continue;
            Collider* ci = _colliders[i];
            Collider* cj = _colliders[j];
            // Ordering by id gives a pair the same key in every tick, whichever of the two the
            // sweep reaches first.
            Collider* a = ci->GetInstanceID() < cj->GetInstanceID() ? ci : cj;
            Collider* b = a == ci ? cj : ci;
            _found.push_back({PairKey(a, b), a, b});
        }
    };
    // Only pairs with a trigger count: a trigger meets everything before it, a solid only the
    // triggers.
    for (uint32_t i : _order) {
        const float minX = _shapes[i].bounds.min().x;
        drop(_sweep, minX);
        drop(_sweepSolids, minX);
        // `_sweep` holds triggers only. A pair is tested once, when the later of its two boxes
        // arrives.
        meet(i, _sweep);
        if (_kinds[i].trigger) {
            meet(i, _sweepSolids);
            _sweep.push_back(i);
        } else {
            _sweepSolids.push_back(i);
        }
    }
    // Both set differences below and HasPair need sorted pairs.
    std::sort(_found.begin(), _found.end());

    std::vector<Pair> exits, enters;
    // If the last tick had pairs P and Q and this one has Q and R, P exits, R enters and Q causes
    // no call.
    std::set_difference(_pairs.begin(), _pairs.end(), _found.begin(), _found.end(),
                        std::back_inserter(exits));
    std::set_difference(_found.begin(), _found.end(), _pairs.begin(), _pairs.end(),
                        std::back_inserter(enters));
    // Stored before any listener runs, so that a collider switched off in a callback is removed
    // from the new list, which HasPair then consults.
    _pairs = _found;

    // Exits first, so moving from one volume into a neighbour in one step ends in the neighbour.
    for (const Pair& p : exits) {
        Ref<Collider> a(p.a), b(p.b);
        if (a && b) Notify(p.a, p.b, false);
    }
    for (const Pair& p : enters) {
        // A listener may have switched either collider off meanwhile; that ended the overlap.
        if (!HasPair(p.key)) continue;
        Notify(p.a, p.b, true);
    }
}

}  // namespace physics

namespace {
// Scales the direction to unit length, so (0, 0, 5) becomes (0, 0, 1) and distances come out in
// world units. The negated comparison rejects a NaN length as well as zero.
bool Prepare(const Ray& ray, Vector3& dir) {
    float len = glm::length(ray.direction);
    if (!(len > 0) || !std::isfinite(len)) return false;
    dir = ray.direction / len;
    return true;
}
}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    auto* world = physics::PhysicsWorld::Find();
    Vector3 dir;
    if (!world || !Prepare(ray, dir) || maxDistance < 0) return false;
    return world->Raycast(ray.origin, dir, maxDistance, layerMask, &hit);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    auto* world = physics::PhysicsWorld::Find();
    Vector3 dir;
    if (!world || !Prepare(ray, dir) || maxDistance < 0) return false;
    return world->Raycast(ray.origin, dir, maxDistance, layerMask, nullptr);
}

// An unusable ray, a negative distance or a missing world gives an empty list.
std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> out;
    auto* world = physics::PhysicsWorld::Find();
    Vector3 dir;
    if (world && Prepare(ray, dir) && maxDistance >= 0)
        world->RaycastAll(ray.origin, dir, maxDistance, layerMask, out);
    return out;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask) {
    std::vector<Collider*> out;
    if (auto* world = physics::PhysicsWorld::Find()) world->OverlapSphere(position, radius, layerMask, out);
    return out;
}

// Returns a copy, so a caller can enable or disable colliders while going through it.
std::vector<Collider*> Physics::ActiveColliders() {
    auto* world = physics::PhysicsWorld::Find();
    return world ? world->colliders() : std::vector<Collider*>{};
}

void Physics::Install(Engine& engine) {
    physics::PhysicsWorld::For(engine);
}

// Without a current engine the value is dropped, not remembered for later.
void Physics::SetExitOnDisable(bool value) {
    if (Engine* e = Engine::Current()) physics::PhysicsWorld::For(*e).exitOnDisable = value;
}

bool Physics::exitOnDisable() {
    auto* world = physics::PhysicsWorld::Find();
    return world && world->exitOnDisable;
}

}  // namespace engine

/*
 * Keeps a tree of placements: local position, rotation and scale are stored, and world values are
 * worked out through the parents on demand. A change of placement or parent raises a counter
 * shared by all transforms and stamps the changed node and its descendants with it. World matrices
 * and their inverses are cached beside the stamp they were made at, so a repeated read is one
 * comparison. World setters convert to local space through the parent, then store and stamp.
 * Sibling order lives in the parent's child list, or in the scene's root list for objects without
 * a parent.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

// A fresh stamp, so a cache made for another transform (one this replaced) never matches.
Transform::Transform() : _worldStamp(++s_placementVersion) {}

void Transform::PlacementChanged() {
    StampSubtree(++s_placementVersion);
}

// The whole subtree can share one number, since a cache is compared only with the stamp of its own
// transform.
void Transform::StampSubtree(uint64_t stamp) {
    _worldStamp = stamp;
    for (Transform* c : _children) c->StampSubtree(stamp);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return _children[index];
}

// Takes the first child that matches each segment and does not go back: if two children are called
// A and just the second holds B, "A/B" gives nullptr. An empty path gives this transform itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->_children)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

// A transform counts as a child of itself, so SetParent's check refuses the transform itself as
// well as its descendants.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

void Transform::DetachFromParent() {
    if (_parent) {
        auto& v = _parent->_children;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    } else if (Scene* s = gameObject().scene()) {
        auto& v = s->roots();
        v.erase(std::remove(v.begin(), v.end(), &gameObject()), v.end());
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("Cannot parent " + gameObject().name() + " under its own descendant " +
                   parent->gameObject().name());
        return;
    }
    // Read while the old parent is still in place; after the switch these would be worked out
    // through the new one.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    bool wasActive = gameObject().activeInHierarchy();

    DetachFromParent();
    _parent = parent;
    // Needed besides the stamps of the setters below: without worldPositionStays none of them
    // runs, and each returns early when its local value comes out unchanged.
    PlacementChanged();
    if (parent) {
        parent->_children.push_back(this);
        gameObject().SetSceneRecursive(parent->gameObject().scene());
    } else if (Scene* s = gameObject().scene()) {
        s->roots().push_back(&gameObject());
    }
    gameObject().RefreshActiveInHierarchy();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // World scale is a product per axis, so the local one is a quotient: 6 under a parent of 2
        // is stored as 3. Where the parent's scale is 0 the world value is stored undivided.
        Vector3 ps = parent ? parent->lossyScale() : Vector3(1);
        SetLocalScale(Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                              ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    bool nowActive = gameObject().activeInHierarchy();
    if (wasActive != nowActive) Engine::Get().ActivationChanged(&gameObject(), nowActive);
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = _parent ? &_parent->_children : nullptr;
    if (list) {
        auto it = std::find(list->begin(), list->end(), this);
        return static_cast<int>(it - list->begin());
    }
    if (Scene* s = gameObject().scene()) {
        auto& r = s->roots();
        auto it = std::find(r.begin(), r.end(), &gameObject());
        return static_cast<int>(it - r.begin());
    }
    return 0;
}

// The index counts places after this transform has been taken out: in A, B, C, moving A to 1 gives
// B, A, C. Values out of range are clamped, which SetAsLastSibling relies on. Order does not
// affect placement, so nothing is stamped.
void Transform::SetSiblingIndex(int index) {
    if (_parent) {
        auto& v = _parent->_children;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        index = std::clamp(index, 0, static_cast<int>(v.size()));
        v.insert(v.begin() + index, this);
    } else if (Scene* s = gameObject().scene()) {
        auto& v = s->roots();
        v.erase(std::remove(v.begin(), v.end(), &gameObject()), v.end());
        index = std::clamp(index, 0, static_cast<int>(v.size()));
        v.insert(v.begin() + index, &gameObject());
    }
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// A hit needs no look at the parents, as a change above stamps this transform too. A miss fills
// the parents' caches on the way, up to the first valid one.
Matrix4 Transform::localToWorldMatrix() const {
    if (_worldCacheStamp == _worldStamp) return _worldCache;
    Matrix4 local = glm::translate(Matrix4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                    glm::scale(Matrix4(1.0f), _localScale);
    _worldCache = _parent ? _parent->localToWorldMatrix() * local : local;
    _worldCacheStamp = _worldStamp;
    return _worldCache;
}

Matrix4 Transform::worldToLocalMatrix() const {
    if (_inverseCacheStamp != _worldStamp) {
        _inverseCache = glm::inverse(localToWorldMatrix());
        _inverseCacheStamp = _worldStamp;
    }
    return _inverseCache;
}

Vector3 Transform::position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vector3 world) {
    const Vector3 local = _parent ? _parent->InverseTransformPoint(world) : world;
    if (Same(local, _localPosition)) return;
    _localPosition = local;
    PlacementChanged();
}

Quaternion Transform::rotation() const {
    return _parent ? _parent->rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(Quaternion world) {
    const Quaternion local = _parent ? glm::normalize(glm::inverse(_parent->rotation()) * world) : world;
    if (Same(local, _localRotation)) return;
    _localRotation = local;
    PlacementChanged();
}

void Transform::SetPositionAndRotation(Vector3 world, Quaternion worldRotation) {
    const Vector3 local = _parent ? _parent->InverseTransformPoint(world) : world;
    const Quaternion localRotation =
        _parent ? glm::normalize(glm::inverse(_parent->rotation()) * worldRotation) : worldRotation;
    if (Same(local, _localPosition) && Same(localRotation, _localRotation)) return;
    _localPosition = local;
    _localRotation = localRotation;
    PlacementChanged();
}

void Transform::SetLocalPositionAndChildRotations(Vector3 localPosition, std::span<Transform* const> children,
                                                  std::span<const Quaternion> localRotations) {
    const size_t n = std::min(children.size(), localRotations.size());
    bool moved = !Same(_localPosition, localPosition);
    _localPosition = localPosition;
    // Children turned while this one stays each get their own stamp; when this one moves, its
    // subtree's stamp covers them all.
    Transform* turned[8];
    size_t turnedCount = 0;
    for (size_t i = 0; i < n; ++i) {
        Transform* c = children[i];
        if (!c) continue;
        // Transforms that are not children lie outside the subtree stamped below, and the array
        // holds eight; both cases go through SetLocalRotation, which stamps at once.
        if (c->_parent != this || turnedCount == std::size(turned)) {
            c->SetLocalRotation(localRotations[i]);
            continue;
        }
        if (Same(c->_localRotation, localRotations[i])) continue;
        c->_localRotation = localRotations[i];
        turned[turnedCount++] = c;
    }
    if (moved) {
        PlacementChanged();
        return;
    }
    if (turnedCount == 0) return;
    const uint64_t stamp = ++s_placementVersion;
    for (size_t i = 0; i < turnedCount; ++i) turned[i]->StampSubtree(stamp);
}

// A product per axis that leaves out the rotations between levels, so under a turned parent with
// uneven scale it is only an approximation.
Vector3 Transform::lossyScale() const {
    return _parent ? _parent->lossyScale() * _localScale : _localScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return Vector3(localToWorldMatrix() * Vector4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return Vector3(worldToLocalMatrix() * Vector4(world, 1.0f));
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up) {
    Vector3 dir = worldTarget - position();
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(math::LookRotation(dir, up));
}

}  // namespace engine

#pragma once
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform : public Component {
  public:
    Transform* parent() const { return _parent; }
    // Re-parent; with worldPositionStays the world placement is kept, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return _children; }
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    // A descendant by name or by a path "A/B" of names.
    Transform* Find(std::string_view path) const;
    Transform* root();
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p) {
        if (Same(_localPosition, p)) return;  // an agent standing still writes the same place each frame
        _localPosition = p;
        PlacementChanged();
    }
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q) {
        if (Same(_localRotation, q)) return;  // an agent standing still writes the same place each frame
        _localRotation = q;
        PlacementChanged();
    }
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) {
        if (Same(_localScale, s)) return;  // an agent standing still writes the same place each frame
        _localScale = s;
        PlacementChanged();
    }
    Vector3 localEulerAngles() const { return math::EulerAngles(_localRotation); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(math::Euler(e)); }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    // Both at once, the same as SetPosition then SetRotation, with one renewal of the subtree's
    // stamps (an agent writes both every frame).
    void SetPositionAndRotation(Vector3 world, Quaternion worldRotation);
    // This transform's local position and the local rotations of some of its children, with one
    // renewal of the stamps (a rig posing its limbs). A transform that is not a child of this one
    // is turned on its own.
    void SetLocalPositionAndChildRotations(Vector3 localPosition, std::span<Transform* const> children,
                                           std::span<const Quaternion> localRotations);
    Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void SetEulerAngles(Vector3 e) { SetRotation(math::Euler(e)); }
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * math::kForward; }
    Vector3 right() const { return rotation() * math::kRight; }
    Vector3 up() const { return rotation() * math::kUp; }

    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return glm::inverse(rotation()) * world; }

    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    void Rotate(Vector3 eulerDegrees) { SetLocalRotation(_localRotation * math::Euler(eulerDegrees)); }
    void LookAt(Vector3 worldTarget, Vector3 up = math::kUp);

    Transform();
    // Grows with every change of any transform's placement or parent: when it stands still,
    // nothing moved anywhere.
    static uint64_t placementVersion() { return s_placementVersion; }
    // Changes whenever this transform's world placement may have changed: its own placement, an
    // ancestor's, or a parent. Caches of world placement (world matrix, renderer bounds, physics
    // shapes) keep the stamp they were made at, so what does not move is never worked out again.
    uint64_t worldStamp() const { return _worldStamp; }

  private:
    friend class GameObject;
    friend class Engine;
    void DetachFromParent();
    // Bit for bit, so even -0 against 0 counts as a change and caches stay exact.
    template <class T>
    static bool Same(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    // Gives this transform and every descendant a new world stamp.
    void PlacementChanged();
    void StampSubtree(uint64_t stamp);

    Vector3 _localPosition{0, 0, 0};
    Quaternion _localRotation = math::Identity();
    Vector3 _localScale{1, 1, 1};
    Transform* _parent = nullptr;
    static inline uint64_t s_placementVersion = 0;
    std::vector<Transform*> _children;
    uint64_t _worldStamp;
    // World matrix as of a world stamp: reads between changes reuse it instead of walking the
    // parents again.
    mutable Matrix4 _worldCache{1.0f};
    mutable uint64_t _worldCacheStamp = ~uint64_t{0};
    // Its inverse, likewise: every write of a world position under a parent goes through it.
    mutable Matrix4 _inverseCache{1.0f};
    mutable uint64_t _inverseCacheStamp = ~uint64_t{0};
};

}  // namespace engine

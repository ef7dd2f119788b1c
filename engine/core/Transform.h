#pragma once
#include <cstdint>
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
        _localPosition = p;
        ++s_placementVersion;
    }
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q) {
        _localRotation = q;
        ++s_placementVersion;
    }
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) {
        _localScale = s;
        ++s_placementVersion;
    }
    Vector3 localEulerAngles() const { return math::EulerAngles(_localRotation); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(math::Euler(e)); }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void SetEulerAngles(Vector3 e) { SetRotation(math::Euler(e)); }
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * math::kForward; }
    Vector3 right() const { return rotation() * math::kRight; }
    Vector3 up() const { return rotation() * math::kUp; }

    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return glm::inverse(rotation()) * world; }

    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    void Rotate(Vector3 eulerDegrees) { SetLocalRotation(_localRotation * math::Euler(eulerDegrees)); }
    void LookAt(Vector3 worldTarget, Vector3 up = math::kUp);

    // Grows with every change of any transform's placement or parent, so caches of world
    // placement (the physics shapes) know when to refresh.
    static uint64_t placementVersion() { return s_placementVersion; }

  private:
    friend class GameObject;
    friend class Engine;
    void DetachFromParent();

    Vector3 _localPosition{0, 0, 0};
    Quaternion _localRotation = math::Identity();
    Vector3 _localScale{1, 1, 1};
    Transform* _parent = nullptr;
    static inline uint64_t s_placementVersion = 0;
    std::vector<Transform*> _children;
    // World matrix as of a placement version: reads between changes (the HUD's re-projection,
    // ray casts) reuse it instead of walking the parents again.
    mutable Matrix4 _worldCache{1.0f};
    mutable uint64_t _worldCacheVersion = ~uint64_t{0};
};

}  // namespace engine

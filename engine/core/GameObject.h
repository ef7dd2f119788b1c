/*
 * Defines the object that owns a list of components and answers typed queries over it. The
 * transform is itself one of those components, and its parent and child links form the tree that
 * the wider searches walk. Lookups test each component with dynamic_cast, so asking for a base
 * class or interface finds derived components too. The templates at the end also give components
 * the same searches, forwarded to their object.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class Engine;

class GameObject : public Object {
  public:
    ~GameObject() override;

    // A new object in the active scene (or under `parent`, in the parent's scene).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    Transform& transform() { return *_transform; }
    const Transform& transform() const { return *_transform; }
    Scene* scene() const { return _scene; }

    bool activeSelf() const { return _activeSelf; }
    // Kept up to date by SetActive and SetParent, so asking costs nothing.
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool value);

    int layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }
    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }

    // The raw pointer is taken before ownership moves into the object, and it stays valid because
    // the same instance is stored, even when T is a transform kind that replaces the current one.
    // By the time it returns, the component is attached.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> c);
    // Swaps the object's transform for a derived kind (a UI rect transform), keeping placement,
    // parent, children and sibling order. Refs to the old transform read null afterwards.
    Transform* ReplaceTransform(std::unique_ptr<Transform> replacement);

    // Returns the first match in list order. Components queued for destruction are skipped, so
    // they stop being found before they are actually deleted.
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->engineState().destroyQueued) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->engineState().destroyQueued) out.push_back(t);
        return out;
    }
    // A match that is queued for destruction does not count, so a fresh component is added beside
    // it.
    template <class T>
    T* GetOrAddComponent() {
        if (T* t = GetComponent<T>()) return t;
        return AddComponent<T>();
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // Engine internals.
    void SetSceneRecursive(Scene* scene);
    bool destroyQueued() const { return _destroyQueued; }

  private:
    // These classes reach the private state directly: the engine builds objects through the
    // private constructor, for example.
    friend class Engine;
    friend class Transform;
    friend class Component;
    GameObject(std::string name, Engine& engine);
    void RemoveComponentNow(Component* c);
    // Works the cached flag out again here and below, from the parent's.
    void RefreshActiveInHierarchy();

    Engine& _engine;
    // Points at an entry of _components, which owns it; ReplaceTransform must update both
    // together.
    Transform* _transform = nullptr;
    Scene* _scene = nullptr;
    // The object's own switch, which can be true while _activeInHierarchy is false because an
    // ancestor is off.
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyQueued = false;
    int _layer = 0;
    std::string _tag = "Untagged";
    std::vector<std::unique_ptr<Component>> _components;
    size_t _engineIndex = 0;
};

// Searches depth first, starting with this object: a match deep under the first child wins over
// one on the second child. Without includeInactive, an inactive object ends the search of its
// whole branch.
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : _transform->children())
        if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

// Results come in the same depth-first order, parents before children; an inactive starting object
// gives an empty list unless includeInactive is set.
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : _transform->children()) {
        auto sub = child->gameObject().GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

// Starts at this object and climbs to the root, ignoring active state, so the nearest holder wins.
template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = _transform; t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

// Defined here because the bodies need the complete GameObject. They follow _gameObject, which is
// set on attachment, so a component's constructor is too early to call them.
template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}

}  // namespace engine

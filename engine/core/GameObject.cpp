/*
 * Builds scene objects and keeps their component list and cached active flags consistent. An
 * object starts with a plain transform, and whatever is attached later passes through
 * AttachComponent, which either swaps the transform or appends the component and reports it to the
 * engine. Active changes are pushed down the transform tree before the engine hears of them.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(std::string name, Engine& engine) : _engine(engine) {
    SetName(std::move(name));
    auto t = std::make_unique<Transform>();
    _transform = t.get();
    t->_gameObject = this;
    t->_transform = t.get();
    _components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Engine::Get().CreateObject(std::move(name), parent);
}

// Stopping early is sound because a child's flag depends only on its own setting and this one.
// When a parent goes off, a child that is itself on turns from true to false and its subtree
// follows.
void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = _transform->parent();
    const bool now = _activeSelf && (!parent || parent->gameObject()._activeInHierarchy);
    if (now == _activeInHierarchy) return;  // then nothing below changes either
    _activeInHierarchy = now;
    for (Transform* c : _transform->children()) c->gameObject().RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool value) {
    if (_activeSelf == value) return;
    bool was = activeInHierarchy();
    _activeSelf = value;
    RefreshActiveInHierarchy();
    bool now = activeInHierarchy();
    // Under an inactive parent only the object's own flag changes, so the engine is not told.
    if (was != now) _engine.ActivationChanged(this, now);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
    // An object has one transform: attaching a derived kind (a rect transform) replaces it.
    if (dynamic_cast<Transform*>(c.get())) {
        std::unique_ptr<Transform> t(static_cast<Transform*>(c.release()));
        return ReplaceTransform(std::move(t));
    }
    Component* raw = c.get();
    raw->_gameObject = this;
    raw->_transform = _transform;
    _components.push_back(std::move(c));
    // The back-pointers are set first so that OnAttached can already reach the object and its
    // transform.
    raw->OnAttached();
    _engine.OnComponentAdded(raw);
    return raw;
}

Transform* GameObject::ReplaceTransform(std::unique_ptr<Transform> t) {
    Transform* old = _transform;
    Transform* raw = t.get();
    raw->_gameObject = this;
    raw->_localPosition = old->_localPosition;
    raw->_localRotation = old->_localRotation;
    raw->_localScale = old->_localScale;
    raw->_parent = old->_parent;
    raw->_children = std::move(old->_children);
    for (Transform* c : raw->_children) c->_parent = raw;
    if (raw->_parent)
        for (auto& slot : raw->_parent->_children)
            if (slot == old) slot = raw;
    // The loop below destroys the old transform, so it gives up its links to the live tree first.
    old->_children.clear();
    old->_parent = nullptr;
    for (auto& c : _components)
        if (c.get() == old) {
            // Reusing the slot keeps the component order; this assignment deletes the old
            // transform.
            c = std::move(t);
            break;
        }
    _transform = raw;
    // Each component caches the transform pointer, which would dangle if left alone.
    for (auto& c : _components) c->_transform = raw;
    raw->PlacementChanged();  // parent links changed: drop cached placements
    return raw;
}

void GameObject::RemoveComponentNow(Component* c) {
    for (auto it = _components.begin(); it != _components.end(); ++it)
        if (it->get() == c) {
            _components.erase(it);
            return;
        }
}

void GameObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (Transform* child : _transform->children()) child->gameObject().SetSceneRecursive(scene);
}

}  // namespace engine

#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(std::string name, Engine& engine) : engine_(engine) {
    SetName(std::move(name));
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Engine::Get().CreateObject(std::move(name), parent);
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    bool was = activeInHierarchy();
    activeSelf_ = value;
    bool now = activeInHierarchy();
    if (was != now) engine_.ActivationChanged(this, now);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
    // An object has one transform: attaching a derived kind (a rect transform) replaces it.
    if (dynamic_cast<Transform*>(c.get())) {
        std::unique_ptr<Transform> t(static_cast<Transform*>(c.release()));
        return ReplaceTransform(std::move(t));
    }
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    raw->OnAttached();
    engine_.OnComponentAdded(raw);
    return raw;
}

Transform* GameObject::ReplaceTransform(std::unique_ptr<Transform> t) {
    Transform* old = transform_;
    Transform* raw = t.get();
    raw->gameObject_ = this;
    raw->localPosition_ = old->localPosition_;
    raw->localRotation_ = old->localRotation_;
    raw->localScale_ = old->localScale_;
    raw->parent_ = old->parent_;
    raw->children_ = std::move(old->children_);
    for (Transform* c : raw->children_) c->parent_ = raw;
    if (raw->parent_)
        for (auto& slot : raw->parent_->children_)
            if (slot == old) slot = raw;
    old->children_.clear();
    old->parent_ = nullptr;
    for (auto& c : components_)
        if (c.get() == old) {
            c = std::move(t);
            break;
        }
    transform_ = raw;
    raw->SetLocalPosition(raw->localPosition_);  // parent links changed: drop cached placements
    return raw;
}

void GameObject::RemoveComponentNow(Component* c) {
    for (auto it = components_.begin(); it != components_.end(); ++it)
        if (it->get() == c) {
            components_.erase(it);
            return;
        }
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (Transform* child : transform_->children()) child->gameObject().SetSceneRecursive(scene);
}

}  // namespace engine

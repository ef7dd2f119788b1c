/*
 * Two tables from a view's runtime class to the view, one filled by a sweep over a transform's
 * children, the other by single add and remove calls; a lookup that finds nothing yields null.
 */
#include "ui/guide/TutorialComponents.h"

#include <typeinfo>

#include "engine/core/GameObject.h"

namespace vorsk {

void TutorialComponentsService::SetParentTransform(engine::Transform* parent) {
    _views.clear();
    if (!parent) return;
    // The key is the most derived class, so asking for a base class finds nothing. emplace keeps
    // the first view of a class and ignores later ones.
    for (BaseTutorialView* view : parent->gameObject().GetComponentsInChildren<BaseTutorialView>(true))
        _views.emplace(std::type_index(typeid(*view)), engine::Ref<BaseTutorialView>(view));
}

bool TutorialComponentsService::TryGetComponent(std::type_index type, BaseTutorialView*& component) {
    auto it = _views.find(type);
    // An entry whose view is gone also counts as not found.
    component = it != _views.end() ? it->second.get() : nullptr;
    return component != nullptr;
}

void TutorialComponentsService::HideAllComponents() {
    for (auto& [type, view] : _views)
        if (view) view->Hide();
}

void TutorialUtilitiesService::AddComponent(BaseTutorialUtilityView* component) {
    // Unlike the sweep above, a later view of the same class replaces the earlier one.
    if (component)
        _views[std::type_index(typeid(*component))] = engine::Ref<BaseTutorialUtilityView>(component);
}

void TutorialUtilitiesService::RemoveComponent(std::type_index type) {
    _views.erase(type);
}

bool TutorialUtilitiesService::TryGetComponent(std::type_index type, BaseTutorialUtilityView*& component) {
    component = GetComponent(type);
    return component != nullptr;
}

BaseTutorialUtilityView* TutorialUtilitiesService::GetComponent(std::type_index type) {
    auto it = _views.find(type);
    return it != _views.end() ? it->second.get() : nullptr;
}

}  // namespace vorsk

/*
 * Keeps utility views by their runtime type. Implementations supply the type_index methods, and
 * the templates wrap them so that callers can name a class instead.
 */
#pragma once
// Utility views that register themselves for a tutorial to show and hide.
#include <typeindex>

namespace vorsk {

class BaseTutorialUtilityView;

class ITutorialUtilitiesService {
  public:
    virtual ~ITutorialUtilitiesService() = default;
    virtual void AddComponent(BaseTutorialUtilityView* component) = 0;
    virtual void RemoveComponent(std::type_index type) = 0;
    virtual bool TryGetComponent(std::type_index type, BaseTutorialUtilityView*& component) = 0;
    virtual BaseTutorialUtilityView* GetComponent(std::type_index type) = 0;

    template <class T>
    void RemoveComponent() {
        RemoveComponent(std::type_index(typeid(T)));
    }
    // Succeeds only if the lookup does and the found view really is a T; otherwise component is
    // set to null, whatever it held before.
    template <class T>
    bool TryGetComponent(T*& component) {
        BaseTutorialUtilityView* found = nullptr;
        bool ok = TryGetComponent(std::type_index(typeid(T)), found);
        component = ok ? dynamic_cast<T*>(found) : nullptr;
        return ok && component != nullptr;
    }
    // Null when nothing is found or the found view is not a T.
    template <class T>
    T* GetComponent() {
        return dynamic_cast<T*>(GetComponent(std::type_index(typeid(T))));
    }
};

}  // namespace vorsk

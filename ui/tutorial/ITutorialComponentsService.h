#pragma once
// The tutorial overlay views (pointer, dialogue, shading, unmask, character) of the running tutorial.
#include <typeindex>

namespace engine {
class Transform;
}
namespace vorsk {

class BaseTutorialView;

class ITutorialComponentsService {
  public:
    virtual ~ITutorialComponentsService() = default;
    virtual void SetParentTransform(engine::Transform* parent) = 0;
    virtual bool TryGetComponent(std::type_index type, BaseTutorialView*& component) = 0;
    virtual void HideAllComponents() = 0;

    template <class T>
    bool TryGetComponent(T*& component) {
        BaseTutorialView* found = nullptr;
        bool ok = TryGetComponent(std::type_index(typeid(T)), found);
        component = ok ? dynamic_cast<T*>(found) : nullptr;
        return ok && component != nullptr;
    }
};

}  // namespace vorsk

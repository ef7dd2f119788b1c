#pragma once
// The tutorial's overlay views (found under the transform the scene names) and its utility
// views (registered by themselves), each kept by its concrete class.
#include <map>
#include <typeindex>

#include "engine/core/Object.h"
#include "ui/tutorial/BaseTutorialView.h"
#include "ui/tutorial/ITutorialComponentsService.h"
#include "ui/tutorial/ITutorialUtilitiesService.h"

namespace vorsk {

class TutorialComponentsService : public ITutorialComponentsService {
  public:
    using ITutorialComponentsService::TryGetComponent;

    // Collects every overlay view under `parent`, inactive ones included.
    void SetParentTransform(engine::Transform* parent) override;
    bool TryGetComponent(std::type_index type, BaseTutorialView*& component) override;
    void HideAllComponents() override;

  private:
    std::map<std::type_index, engine::Ref<BaseTutorialView>> _views;
};

class TutorialUtilitiesService : public ITutorialUtilitiesService {
  public:
    using ITutorialUtilitiesService::GetComponent;
    using ITutorialUtilitiesService::RemoveComponent;
    using ITutorialUtilitiesService::TryGetComponent;

    void AddComponent(BaseTutorialUtilityView* component) override;
    void RemoveComponent(std::type_index type) override;
    bool TryGetComponent(std::type_index type, BaseTutorialUtilityView*& component) override;
    BaseTutorialUtilityView* GetComponent(std::type_index type) override;

  private:
    std::map<std::type_index, engine::Ref<BaseTutorialUtilityView>> _views;
};

}  // namespace vorsk

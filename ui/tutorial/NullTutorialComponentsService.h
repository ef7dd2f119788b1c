/*
 * Answers each ITutorialComponentsService call with a logged warning and no effect, so dependent
 * code runs without tutorial overlays; the using line keeps the typed TryGetComponent visible
 * beside the override.
 */
#pragma once
#include "kit/NullDebug.h"
#include "ui/tutorial/ITutorialComponentsService.h"

namespace vorsk {

class NullTutorialComponentsService : public ITutorialComponentsService {
  public:
    using ITutorialComponentsService::TryGetComponent;

    void SetParentTransform(engine::Transform*) override { Warn(); }
    bool TryGetComponent(std::type_index, BaseTutorialView*& component) override {
        Warn();
        component = nullptr;
        // The typed overload passes this on as false and null.
        return false;
    }
    void HideAllComponents() override { Warn(); }

  private:
    static void Warn() { NullDebug::LogWarning<NullTutorialComponentsService>(); }
};

}  // namespace vorsk

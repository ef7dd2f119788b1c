/*
 * Answers each ITutorialUtilitiesService call with a logged warning and stores nothing, so a view
 * that adds itself cannot be found afterwards; the using lines keep the typed templates visible,
 * which the overrides would otherwise hide.
 */
#pragma once
#include "kit/NullDebug.h"
#include "ui/tutorial/ITutorialUtilitiesService.h"

namespace vorsk {

class NullTutorialUtilitiesService : public ITutorialUtilitiesService {
  public:
    using ITutorialUtilitiesService::GetComponent;
    using ITutorialUtilitiesService::RemoveComponent;
    using ITutorialUtilitiesService::TryGetComponent;

    void AddComponent(BaseTutorialUtilityView*) override { Warn(); }
    void RemoveComponent(std::type_index) override { Warn(); }
    bool TryGetComponent(std::type_index, BaseTutorialUtilityView*& component) override {
        Warn();
        // Cleared so that a caller ignoring the result holds no stale pointer.
        component = nullptr;
        return false;
    }
    BaseTutorialUtilityView* GetComponent(std::type_index) override {
        Warn();
        return nullptr;
    }

  private:
    static void Warn() { NullDebug::LogWarning<NullTutorialUtilitiesService>(); }
};

}  // namespace vorsk

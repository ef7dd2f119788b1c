#pragma once
// A fixed group of workers or soldiers that the player drags as one unit; its home is the area
// that lists it.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/contracts/DragContracts.h"

namespace vorsk {

class SquadManager : public engine::Component, public IDragContext {
  public:
    // Scene data.
    InteractionType interaction = InteractionType::None;
    engine::Ref<DragAndDropSignals> dragAndDrop;
    std::vector<engine::Ref<CharacterContext>> characters;

    engine::Transform& Placement() const override { return transform(); }
    InteractionType Interaction() const override { return interaction; }
    ActionArea* BaseArea() const override { return _baseArea.get(); }
    void SetBaseArea(ActionArea* area) override;
    ActionArea* CurrentArea() const override { return _currentArea.get(); }
    void SetCurrentArea(ActionArea* area) override;
    DragAndDropSignals* DragAndDrop() const override { return dragAndDrop.get(); }
    std::vector<CharacterContext*> Characters() const override;
    void ReturnToHomeArea() override;
    void Apply(const std::function<void(CharacterContext*)>& action) override;

    void Awake() override;
    void Start() override;

  private:
    void LinkCharacters();
    engine::Ref<ActionArea> _baseArea;
    engine::Ref<ActionArea> _currentArea;
};

}  // namespace vorsk

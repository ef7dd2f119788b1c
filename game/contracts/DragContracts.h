#pragma once
// Where areas, squads and drag and drop meet: the draggable unit, the squad drag signals and the
// detector volume that carries the dragged unit into an area's trigger.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/contracts/InteractionType.h"
#include "ioc/Signal.h"
#include "ioc/View.h"

namespace vorsk {

class ActionArea;
class CharacterContext;
class IDragContext;

// (the squad, the drag point on the ground).
class SquadDragSignal : public ioc::Signal<IDragContext*, engine::Vector3> {};

// The squad-level drag signals. The squad's drag translator is one: this base is all that areas
// and squads need to know of it.
class DragAndDropSignals : public ioc::View {
  public:
    SquadDragSignal OnDownSignal;  // picked up
    SquadDragSignal OnDragSignal;  // the drag point moved
    SquadDragSignal OnUpSignal;    // released
};

class IDragContext {
  public:
    virtual ~IDragContext() = default;
    virtual engine::Transform& Placement() const = 0;
    virtual InteractionType Interaction() const = 0;
    virtual ActionArea* BaseArea() const = 0;
    virtual void SetBaseArea(ActionArea* area) = 0;
    virtual ActionArea* CurrentArea() const = 0;
    virtual void SetCurrentArea(ActionArea* area) = 0;
    // The squad's drag translator.
    virtual DragAndDropSignals* DragAndDrop() const = 0;
    virtual std::vector<CharacterContext*> Characters() const = 0;
    virtual void ReturnToHomeArea() = 0;
    virtual void Apply(const std::function<void(CharacterContext*)>& action) = 0;
};

// The trigger volume that follows the drag point.
class DetectorArea : public engine::Component {
  public:
    IDragContext* Target = nullptr;
};

}  // namespace vorsk

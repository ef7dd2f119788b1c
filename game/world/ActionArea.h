#pragma once
// Action areas: places that take squads and put each character to work on one of their points.
// A cleaning or fighting area completes when the last working character finishes; a military
// area (a squad's home) never does. Areas accept drops only while the controller has them on.
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/render/Sprite.h"
#include "game/contracts/BaseRepository.h"
#include "game/contracts/DragContracts.h"
#include "game/contracts/HudService.h"
#include "game/contracts/InteractionType.h"
#include "game/world/ActionPoint.h"
#include "ioc/Inject.h"
#include "ioc/Signal.h"
#include "ioc/View.h"
#include "rx/ReactiveProperty.h"

namespace engine {
class ParticleSystem;
}
namespace vorsk {

class ActionArea;
class SquadManager;

class DragContextSignal : public ioc::Signal<IDragContext*> {};
// The interaction type of the squad being dragged; None when no drag is in progress.
class AreasActivatorSignal : public ioc::Signal<InteractionType> {};

class AreaTrigger : public engine::Component, public engine::ITriggerListener {
  public:
    DragContextSignal OnTriggerEnterManager;  // a squad dropped here
    DragContextSignal OnTriggerExitManager;   // a squad picked up from here

    // Scene data.
    engine::Ref<ActionArea> area;
    engine::Ref<engine::ParticleSystem> triggerShowObject;

    void ForceAddCharacter(IDragContext* squad);
    void ForceDeleteCharacter(IDragContext* squad);
    void Activate(bool active);
    void SetupManager(IDragContext* target, engine::Vector3 position);
    void RemoveManager(IDragContext* target, engine::Vector3 position);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

class ActionArea : public engine::Component {
  public:
    ActionArea() = default;

    // Scene data.
    InteractionType interaction = InteractionType::None;
    engine::Ref<AreaTrigger> areaTrigger;
    std::vector<engine::Ref<SquadManager>> squads;
    std::vector<engine::Ref<ActionPoint>> actionPoints;
    int maxCountCharacters = 3;

    InteractionType Interaction() const { return interaction; }
    const std::vector<engine::Ref<ActionPoint>>& ActionPoints() const { return actionPoints; }
    const rx::IReadOnlyReactiveProperty<bool>& IsComplete() const { return _isComplete; }
    const std::vector<IDragContext*>& Characters() const { return _characters; }
    // Points claimed by a character now.
    int PointsInUse() const;

    void Start() override;
    virtual bool Enter(IDragContext* context);
    virtual ActionPoint* GetAvailablePoint();
    virtual void OnActionComplete(ActionPoint* point);
    virtual void OnActionStart(ActionPoint* point);

    void Initialize();
    bool Exit(IDragContext* context);
    void ExitFromPoint(CharacterContext* context);
    void MoveToPoint(CharacterContext* context);
    bool Activate(bool on);
    // Switched on, not complete and with room for another squad.
    bool CanTakeSquad() const;

  protected:
    void SetComplete(bool value) { _isComplete.SetValue(value); }
    void RemovePointListeners(ActionPoint* point);
    void EnterListener(IDragContext* context);
    void ExitListener(IDragContext* context);
    void CompleteListener(ActionPoint* point);
    void StartListener(ActionPoint* point);
    // After a squad left (picked up, or sent home when the work is done).
    virtual void OnSquadLeft() {}

  private:
    rx::ReactiveProperty<bool> _isComplete{false};
    std::vector<IDragContext*> _characters;
};

// Shared by cleaning and fighting areas: done when no point is in use any more.
class WorkArea : public ActionArea {
  public:
    void OnActionComplete(ActionPoint* point) override;
    // Cleaning sounds its loop while anyone works; a fight sounds at each start.
    void OnActionStart(ActionPoint* point) override;
    bool workSoundOn() const { return _workSound; }

  protected:
    void OnSquadLeft() override;

  private:
    void StopWorkSound();
    bool _workSound = false;
};
class CleaningArea : public WorkArea {};
class FightingArea : public WorkArea {};

class MilitaryArea : public ActionArea {
  public:
    void OnActionComplete(ActionPoint* point) override;
};

struct InteractionConfig {
    InteractionType Type = InteractionType::None;
    std::shared_ptr<engine::Sprite> Icon;
};

class InteractionRepository : public BaseRepository<InteractionType, InteractionConfig> {
  protected:
    void Initialize() override;
};

// Switches the areas on for the type being dragged and keeps one hand marker over each that can
// take the squad.
class AreaController : public ioc::View {
  public:
    ioc::Inject<vorsk::AreasActivatorSignal> AreasActivatorSignal;
    ioc::Inject<vorsk::HudService> HudService;

    // Scene data.
    std::vector<engine::Ref<ActionArea>> AreaControllers;
    float heightHandHud = 26;
    std::shared_ptr<InteractionRepository> resources;

    void ActivateArea(InteractionType type);
    // While a squad is dragged, areas that open or close (a state ends, spiders come, the squad
    // leaves its home) are switched and marked as they change.
    void Update() override;
    void ShowHandHud(ActionArea* area);
    void RemoveHandHud(ActionArea* area);
    // The recorded hand marker id of an area, or -1.
    int HandHudId(const ActionArea* area) const;
    size_t handHudCount() const { return _handHuds.size(); }

  protected:
    void OnViewStart() override;
    void OnViewDestroy() override;

  private:
    std::map<const ActionArea*, int> _handHuds;
    InteractionType _dragged = InteractionType::None;
    std::set<const ActionArea*> _opened;  // switched on for the drag under way
};

}  // namespace vorsk

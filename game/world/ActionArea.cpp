/*
 * Moves squads in and out of areas and marks the areas that can take them. AreaController opens
 * the areas matching the dragged type; an open AreaTrigger that meets a squad's detector listens
 * for the drag's release and passes the drop to ActionArea::Enter, which gives each character a
 * point. A later pick-up runs the reverse way through RemoveManager to Exit. Finished points
 * report back through their signals, and the area's subclass decides whether the work is over or
 * goes on. Listeners are added and removed in pairs along this path, so a new way out of an area
 * has to go through Exit.
 */
#include "game/world/ActionArea.h"

#include <algorithm>
#include <string>

#include "engine/assets/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "game/contracts/HudService.h"
#include "game/world/CharacterContext.h"
#include "game/world/SquadManager.h"

namespace vorsk {

const char* ToString(InteractionType type) {
    switch (type) {
        case InteractionType::None:
            return "None";
        case InteractionType::Base:
            return "Base";
        case InteractionType::Fighting:
            return "Fighting";
        case InteractionType::Cleaning:
            return "Cleaning";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "None";
}

// ---- AreaTrigger -----------------------------------------------------------------------------

void AreaTrigger::ForceAddCharacter(IDragContext* squad) {
    // Only the pick-up is listened for here; the drop listener is added by OnTriggerEnter while
    // the squad is dragged over the area.
    if (!squad || !squad->DragAndDrop()) return;
    squad->DragAndDrop()->OnDownSignal.AddListener(this, &AreaTrigger::RemoveManager);
}

// Undoes both subscriptions, because it serves a squad that merely passed over the trigger as well
// as one that had entered the area.
void AreaTrigger::ForceDeleteCharacter(IDragContext* squad) {
    if (!squad || !squad->DragAndDrop()) return;
    squad->DragAndDrop()->OnUpSignal.RemoveListener(this, &AreaTrigger::SetupManager);
    squad->DragAndDrop()->OnDownSignal.RemoveListener(this, &AreaTrigger::RemoveManager);
}

void AreaTrigger::Activate(bool active) {
    if (triggerShowObject) {
        if (active)
            triggerShowObject->Play(true);
        else
            triggerShowObject->Stop(true);
    }
    // OnTriggerEnter checks this flag, so a closed area does not register for drops.
    SetEnabled(active);
}

void AreaTrigger::SetupManager(IDragContext* target, engine::Vector3) {
    // Over two overlapping areas at the drop, only the one entered last takes the squad.
    if (target && area && target->CurrentArea() != area.get()) return;
    OnTriggerEnterManager.Dispatch(target);
}

void AreaTrigger::RemoveManager(IDragContext* target, engine::Vector3) {
    // The area's Exit, run by this dispatch, already drops the pick-up listener through
    // ForceDeleteCharacter. The removal below covers the case where Exit returns early because the
    // squad was not listed.
    OnTriggerExitManager.Dispatch(target);
    if (target && target->DragAndDrop())
        target->DragAndDrop()->OnDownSignal.RemoveListener(this, &AreaTrigger::RemoveManager);
}

void AreaTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!enabled() || !area || area->IsComplete().Value()) return;
    auto* detector = other.gameObject().GetComponent<DetectorArea>();
    if (!detector || !detector->Target) return;
    if (auto* drag = detector->Target->DragAndDrop())
        drag->OnUpSignal.AddListener(this, &AreaTrigger::SetupManager);
    // Recorded while the squad is still in the air: SetupManager compares it at the drop to decide
    // between overlapping areas.
    detector->Target->SetCurrentArea(area.get());
}

// Unlike OnTriggerEnter this does not ask whether the trigger is enabled, so a squad leaving after
// the area was closed still loses its drop listener.
void AreaTrigger::OnTriggerExit(engine::Collider& other) {
    auto* detector = other.gameObject().GetComponent<DetectorArea>();
    if (!detector || !detector->Target) return;
    ForceDeleteCharacter(detector->Target);
    // Leaving an area after entering its neighbour keeps the neighbour as the drop target.
    if (detector->Target->CurrentArea() == area.get()) detector->Target->SetCurrentArea(nullptr);
}

// ---- ActionArea ------------------------------------------------------------------------------

int ActionArea::PointsInUse() const {
    int n = 0;
    for (auto& p : actionPoints)
        if (p && p->Using) ++n;
    return n;
}

void ActionArea::Start() {
    _characters.clear();
    for (auto& s : squads)
        if (s) _characters.push_back(s.get());
    if (areaTrigger) {
        areaTrigger->OnTriggerEnterManager.AddListener(this, &ActionArea::EnterListener);
        areaTrigger->OnTriggerExitManager.AddListener(this, &ActionArea::ExitListener);
    }  // visitor areas take no drops and have no trigger
    for (auto& s : squads) {
        if (!s) continue;
        Enter(s.get());
        s->SetBaseArea(this);
    }
}

void ActionArea::EnterListener(IDragContext* context) {
    Enter(context);
}
void ActionArea::ExitListener(IDragContext* context) {
    Exit(context);
}

// Reopens a finished area: with the flag cleared, Enter, Activate and the trigger no longer turn
// squads away for completion. The squad list is left as it is.
void ActionArea::Initialize() {
    _isComplete.SetValue(false);
    gameObject().SetActive(true);
}

bool ActionArea::Enter(IDragContext* context) {
    if (!context) return false;
    // The list holds squads, so a limit of 3 means three squads however many characters they have:
    // with three listed, 3 >= 3 refuses a fourth.
    if (static_cast<int>(_characters.size()) >= maxCountCharacters || _isComplete.Value()) return false;
    // Start may have listed the squad already. It must appear once only, since Exit erases a
    // single entry.
    if (std::find(_characters.begin(), _characters.end(), context) == _characters.end())
        _characters.push_back(context);
    if (areaTrigger) areaTrigger->ForceAddCharacter(context);
    context->SetCurrentArea(this);
    // Closed after each entry, even with room left; Exit or the next Activate opens it again.
    if (areaTrigger) areaTrigger->SetEnabled(false);
    for (CharacterContext* c : context->Characters()) {
        if (!c) continue;
        // Frees a point the character may still hold here, so that entering twice does not leave
        // it with two.
        ExitFromPoint(c);
        MoveToPoint(c);
    }
    return true;
}

bool ActionArea::Exit(IDragContext* context) {
    auto it = std::find(_characters.begin(), _characters.end(), context);
    // A squad that is not listed changes nothing, so a repeated Exit is harmless to the area's
    // state and returns false.
    if (!context || it == _characters.end()) return false;
    _characters.erase(it);
    context->SetCurrentArea(nullptr);
    if (areaTrigger) areaTrigger->SetEnabled(true);
    for (CharacterContext* c : context->Characters())
        if (c) ExitFromPoint(c);
    if (areaTrigger) areaTrigger->ForceDeleteCharacter(context);
    return true;
}

void ActionArea::RemovePointListeners(ActionPoint* point) {
    point->OnActionComplete.RemoveListener(this, &ActionArea::CompleteListener);
    point->OnActionStart.RemoveListener(this, &ActionArea::StartListener);
}

void ActionArea::ExitFromPoint(CharacterContext* context) {
    for (auto& p : actionPoints) {
        if (p && p->Manager() == context) {
            // ActionExit has to release the point: MoveToPoint sets Using, but no method of the
            // area clears it.
            p->ActionExit();
            RemovePointListeners(p.get());
            return;
        }
    }
}

void ActionArea::MoveToPoint(CharacterContext* context) {
    ActionPoint* point = GetAvailablePoint();
    if (!point) {
        // Scene data gives every area enough points; a character without one stays where it is.
        engine::Log::Warning("ActionArea '" + gameObject().name() + "' has no free point for '" +
                             context->gameObject().name() + "'");
        return;
    }
    point->MoveToAction(context);
    // Claimed at once, so the next character in Enter's loop draws from the remaining points.
    point->Using = true;
    point->OnActionComplete.AddListener(this, &ActionArea::CompleteListener);
    point->OnActionStart.AddListener(this, &ActionArea::StartListener);
}

ActionPoint* ActionArea::GetAvailablePoint() {
    std::vector<ActionPoint*> free;
    for (auto& p : actionPoints)
        if (p && !p->Using) free.push_back(p.get());
    if (free.empty()) return nullptr;
    // Relies on Range leaving out its upper bound: with three free points the index has to be 0, 1
    // or 2.
    return free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
}

// The point signals reach the virtual handlers through these, so a subclass's override runs and
// the listener identity stays the same for removal.
void ActionArea::CompleteListener(ActionPoint* point) {
    OnActionComplete(point);
}
void ActionArea::StartListener(ActionPoint* point) {
    OnActionStart(point);
}

// The base only frees the point; whether the area completes or the character works again is up to
// the overrides, which call this first or after reading the point's character.
void ActionArea::OnActionComplete(ActionPoint* point) {
    if (!point) return;
    point->ActionExit();
    RemovePointListeners(point);
}

void ActionArea::OnActionStart(ActionPoint*) {}

// Returns whether the area is really open, not whether it was asked to be: with a limit of 3 and
// the right type, two squads give true and three give false. AreaController shows or removes the
// marker by this result.
bool ActionArea::Activate(bool on) {
    bool active = on && !_isComplete.Value() && static_cast<int>(_characters.size()) < maxCountCharacters;
    if (areaTrigger) areaTrigger->Activate(active);
    return active;
}

void WorkArea::OnActionComplete(ActionPoint* point) {
    if (!point) return;
    // The character is fetched before the base call, which lets go of the point.
    if (CharacterContext* c = point->Manager())
        if (auto* w = c->Walker()) w->Idle();
    ActionArea::OnActionComplete(point);
    // Only the last finisher gets past this loop. With two characters at work, the first returns
    // here because the other's point is in use; the second finds none and ends the work.
    for (auto& p : actionPoints)
        if (p && p->Using) return;
    // Copy: Exit edits the list.
    std::vector<IDragContext*> leaving = Characters();
    for (IDragContext* squad : leaving) {
        // Exit comes first because it sets the squad's current area to null; after the return home
        // it would wipe an area assigned on the way.
        Exit(squad);
        squad->ReturnToHomeArea();
    }
    // Set last, so that those watching IsComplete see the squads already sent off.
    SetComplete(true);
}

void MilitaryArea::OnActionComplete(ActionPoint* point) {
    if (!point) return;
    // Read before the base call frees the point. The guard is then sent to a random free point,
    // possibly the same one, and so keeps working without the area completing.
    CharacterContext* guard = point->Manager();
    ActionArea::OnActionComplete(point);
    if (guard) MoveToPoint(guard);
}

// ---- InteractionRepository -------------------------------------------------------------------

void InteractionRepository::Initialize() {
    std::map<InteractionType, InteractionConfig> table;
    for (const auto& c : _list) {
        // emplace keeps the entry already there, so of two configs with one type the first in the
        // list counts and the later one is only logged.
        if (!table.emplace(c.Type, c).second)
            engine::Log::Error(std::string("InteractionRepository: type ") + ToString(c.Type) +
                               " is listed twice");
    }
    SetTable(std::move(table));
}

// ---- AreaController --------------------------------------------------------------------------

void AreaController::OnViewStart() {
    if (AreasActivatorSignal)
        AreasActivatorSignal->AddListener(this, &AreaController::ActivateArea);
    else
        engine::Log::Error("AreaController: no AreasActivatorSignal is bound");
    // Areas start closed and wait for the signal to open those of the dragged type.
    for (auto& a : AreaControllers)
        if (a) a->Activate(false);
}

void AreaController::OnViewDestroy() {
    if (AreasActivatorSignal) AreasActivatorSignal->RemoveListener(this, &AreaController::ActivateArea);
}

void AreaController::ActivateArea(InteractionType type) {
    for (auto& a : AreaControllers) {
        if (!a) continue;
        // The marker follows Activate's result, not the type alone, so a matching area that is
        // full or complete loses its marker as well. After a signal for Cleaning, one for Fighting
        // closes the cleaning areas and removes their markers.
        if (a->Activate(a->Interaction() == type))
            ShowHandHud(a.get());
        else if (_handHuds.count(a.get()))
            RemoveHandHud(a.get());
    }
}

int AreaController::HandHudId(const ActionArea* area) const {
    auto it = _handHuds.find(area);
    return it == _handHuds.end() ? -1 : it->second;
}

void AreaController::ShowHandHud(ActionArea* area) {
    // One marker per area: a repeated signal would otherwise create a second and overwrite the id
    // needed to remove the first.
    if (!area || _handHuds.count(area)) return;
    IHudSystem* hud = HudService ? HudService->HudSystem() : nullptr;
    // The marker's element class lives with the HUD, above the game: it is found by its name.
    const engine::TypeInfo* marker = engine::TypeRegistry::Find("InteractionHud");
    if (!hud || !marker) {
        engine::Log::Warning("AreaController: no HUD system to show the hand marker of '" +
                             area->gameObject().name() + "'");
        return;
    }
    auto options = std::make_shared<InteractionHudOptions>();
    // Without a repository or an entry for the type, the marker is still requested, with no icon
    // set.
    if (resources)
        if (const InteractionConfig* cfg = (*resources)[area->Interaction()]) options->Icon = cfg->Icon;
    HudSetupRequest request;
    request.Type = marker->type;
    request.WorldPosition = area->transform().position() + engine::math::kUp * heightHandHud;
    request.HudOptions = options;
    request.Area = area->gameObject().name();
    // The id is kept because RemoveHandHud needs it, as text, to take the marker down.
    _handHuds[area] = hud->SetupHud(request);
}

void AreaController::RemoveHandHud(ActionArea* area) {
    auto it = _handHuds.find(area);
    if (it == _handHuds.end()) return;
    if (IHudSystem* hud = HudService ? HudService->HudSystem() : nullptr)
        hud->RemoveHud(std::to_string(it->second));
    // Forgotten even when no HUD system is there, so that a later ShowHandHud is not blocked by a
    // stale entry.
    _handHuds.erase(it);
}

}  // namespace vorsk

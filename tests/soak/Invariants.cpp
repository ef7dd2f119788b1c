/*
 * Compares separate accounts of the same facts in the running game and writes a line of text where
 * they disagree. Check first asks whether the game scene is active, then hands one list to the
 * single checks, which append to it. The checks look their objects up anew on each call, through
 * the engine or, for coins and the window register, through the first IoC context. Only the window
 * check carries state from one call to the next, so the timing of calls matters to it alone.
 */
#include "soak/Invariants.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "frame/camera/CameraViewBounds.h"
#include "frame/camera/PositionCameraController.h"
#include "game/contracts/ICurrencyHolder.h"
#include "game/interaction/DragAndDrop.h"
#include "game/world/ActionArea.h"
#include "game/world/ActionPoint.h"
#include "game/world/CharacterContext.h"
#include "game/world/SquadManager.h"
#include "game/world/VorskCharactersController.h"
#include "ioc/Context.h"
#include "ui/windows/BaseWindow.h"
#include "ui/windows/IWindowsModel.h"
#include "ui/windows/WindowLayers.h"

using namespace vorsk;

namespace soak {

namespace {

// A null component reads as none without quotes, which keeps it apart from an object that is
// really called 'none'.
std::string NameOf(const engine::Component* c) {
    return c ? "'" + c->gameObject().name() + "'" : std::string("none");
}

bool Finite(engine::Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Asks for the binding before the instance, so a missing context or binding comes back as null and
// the caller decides whether that is a fault.
template <class T>
std::shared_ptr<T> AppInstance(const std::string& name = {}) {
    ioc::Context* app = ioc::Context::firstContext();
    if (!app || !app->injectionBinder().HasBinding<T>(name)) return nullptr;
    return app->injectionBinder().GetInstance<T>(name);
}

}  // namespace

bool InGame(engine::Engine& engine) {
    const engine::Scene* scene = engine.scenes().GetActiveScene();
    return scene && scene->name() == "Game";
}

// Holds two counts against one limit: the characters the controller tracks and the objects that
// are active. Either can be over while the other is not, and if both are, two lines are written.
void CheckVisitors(engine::Engine& engine, std::vector<std::string>& out) {
    for (auto* controller : engine.FindObjectsOfType<VorskCharactersController>()) {
        const int limit = controller->maxCharactersInScene;
        const int tracked = static_cast<int>(controller->charactersInScene().size());
        if (tracked > limit)
            out.push_back("visitors: " + std::to_string(tracked) + " in the scene, above the limit " +
                          std::to_string(limit));
        // What the player sees: the pooled visitors that are out, whatever the bookkeeping says.
        int shown = 0;
        // The search covers the controller's own hierarchy, so squad characters placed elsewhere
        // do not add to the count.
        for (auto* c : controller->gameObject().GetComponentsInChildren<CharacterContext>(false))
            if (c->gameObject().activeInHierarchy()) ++shown;
        if (shown > limit)
            out.push_back("visitors: " + std::to_string(shown) + " visitor objects active, above the limit " +
                          std::to_string(limit));
    }
}

// Works in two passes: the first gathers the visitors and the areas meant for them from the
// controllers, the second walks every area's points and tests each manager against the owner its
// area calls for.
void CheckActionPoints(engine::Engine& engine, std::vector<std::string>& out) {
    std::set<const ActionArea*> visitorAreas;
    std::set<const CharacterContext*> visitors;
    for (auto* controller : engine.FindObjectsOfType<VorskCharactersController>()) {
        for (auto& a : controller->visitorAreas)
            if (a) visitorAreas.insert(a.get());
        for (auto& a : controller->attractionAreas)
            if (a) visitorAreas.insert(a.get());
        for (auto& [c, activities] : controller->charactersInScene()) visitors.insert(c);
    }
    // Maps each manager to the first point found for it. emplace leaves an existing entry alone,
    // so a third point is also reported against the first.
    std::map<const CharacterContext*, const ActionPoint*> held;
    for (auto* area : engine.FindObjectsOfType<ActionArea>()) {
        const bool forVisitors = visitorAreas.count(area) > 0;
        for (auto& ref : area->ActionPoints()) {
            const ActionPoint* p = ref.get();
            if (!p) continue;
            CharacterContext* manager = p->Manager();
            const std::string where = "point " + NameOf(p) + " of area " + NameOf(area);
            // A point whose flag and manager disagree gets this one line and is then left: it is
            // not entered in `held`, and its owner is not tested.
            if (p->Using != (manager != nullptr)) {
                out.push_back(where + ": Using is " + (p->Using ? "true" : "false") + " but its manager is " +
                              NameOf(manager));
                continue;
            }
            // The flag agrees with the manager from here on, so a null manager simply means a free
            // point.
            if (!manager) continue;
            if (auto [it, fresh] = held.emplace(manager, p); !fresh)
                out.push_back(where + ": its manager " + NameOf(manager) + " also holds point " +
                              NameOf(it->second));
            // Visitors belong to no squad, so the squad test further down must be skipped for
            // these areas or it would report each of them.
            if (forVisitors) {
                if (!visitors.count(manager))
                    out.push_back(where + ": manager " + NameOf(manager) + " is not a visitor in the scene");
                continue;
            }
            const auto& squads = area->Characters();
            const bool ofSquad = std::any_of(squads.begin(), squads.end(), [&](IDragContext* squad) {
                if (!squad) return false;
                // Kept in a local so that begin and end come from the same container, even if the
                // call returns a new one each time.
                auto members = squad->Characters();
                return std::find(members.begin(), members.end(), manager) != members.end();
            });
            if (!ofSquad)
                out.push_back(where + ": manager " + NameOf(manager) + " is in no squad the area holds");
        }
    }
}

std::shared_ptr<ICurrencyHolder> CurrencyHolder() {
    return AppInstance<ICurrencyHolder>();
}

void CheckCoins(std::vector<std::string>& out) {
    auto holder = CurrencyHolder();
    // Checks run only in the game scene, where a missing holder is itself a broken rule rather
    // than a reason to stay quiet.
    if (!holder) {
        out.push_back("coins: no currency holder is bound");
        return;
    }
    const double coins = holder->coinsAmount();
    // NaN needs its own test because `coins < 0` is false for it; positive infinity would slip
    // through the same way.
    if (std::isnan(coins) || coins < 0 || std::isinf(coins))
        out.push_back("coins: the player holds " + std::to_string(coins));
}

// Compares the window registered for each layer with the windows actually shown there. A window
// with id 7 shown beside the registered one passes the first call, which stores 7 in
// `lastUnregistered`; if it is still there on the next call, the layer is reported.
void CheckWindows(engine::Engine& engine, std::set<int>& lastUnregistered, std::vector<std::string>& out) {
    auto model = AppInstance<IWindowsModel>();
    std::map<WindowLayers, const BaseWindow*> registered;
    // Without a model the register stays empty and every shown window counts as unregistered, so
    // crowded layers are still found.
    if (model) {
        for (WindowLayers layer : model->GetWindowRegisterKeys()) {
            // Null when the layer has nothing open or when what is open is not a BaseWindow;
            // neither is compared.
            auto* open = dynamic_cast<const BaseWindow*>(model->GetOpenWindows(layer));
            if (!open) continue;
            registered[layer] = open;
            if (!open->gameObject().activeInHierarchy())
                out.push_back(std::string("windows: layer ") + OrvikCore::WindowsManager::ToString(layer) +
                              " registers " + NameOf(open) + " as open, but it is not shown");
        }
    }
    std::set<int> unregistered;
    std::map<WindowLayers, std::vector<const BaseWindow*>> shown;
    for (auto* w : engine.FindObjectsOfType<BaseWindow>()) {
        if (!w->gameObject().activeInHierarchy()) continue;
        shown[w->WindowLayer()].push_back(w);
        auto it = registered.find(w->WindowLayer());
        if (it == registered.end() || it->second != w) unregistered.insert(w->GetInstanceID());
    }
    for (auto& [layer, windows] : shown) {
        // A single window passes even if it is unregistered, but its id is still remembered for
        // the next call.
        if (windows.size() < 2) continue;
        // Two at once is a hand-over while one of them animates; still both a second later is not.
        const bool lingering = std::any_of(windows.begin(), windows.end(), [&](const BaseWindow* w) {
            // The id must be in both sets: unregistered now and at the previous call. Ids can
            // still be compared after a window is destroyed in between, where a stored pointer
            // would dangle.
            return unregistered.count(w->GetInstanceID()) && lastUnregistered.count(w->GetInstanceID());
        });
        if (!lingering) continue;
        std::string names;
        for (const BaseWindow* w : windows) names += " " + NameOf(w);
        out.push_back(std::string("windows: layer ") + OrvikCore::WindowsManager::ToString(layer) +
                      " shows " + std::to_string(windows.size()) + " windows:" + names);
    }
    // Must follow the loop above, which reads the old set. Replacing the set rather than adding to
    // it means a window that was hidden for one check starts afresh.
    lastUnregistered = std::move(unregistered);
}

void CheckSquads(engine::Engine& engine, std::vector<std::string>& out) {
    // Before a mesh is built no agent can be expected to stand on one, so only the positions are
    // tested.
    const bool mesh = engine::NavMesh::isBuilt();
    for (auto* squad : engine.FindObjectsOfType<SquadManager>()) {
        for (CharacterContext* c : squad->Characters()) {
            if (!c || !c->gameObject().activeInHierarchy()) continue;
            const engine::Vector3 at = c->transform().position();
            // Skips the mesh test for this character, so a lost position gives one line and not
            // two.
            if (!Finite(at)) {
                out.push_back("squads: " + NameOf(c) + " of squad " + NameOf(squad) +
                              " is at a non-finite position");
                continue;
            }
            engine::NavMeshAgent* agent = c->Walker() ? c->Walker()->Agent() : nullptr;
            // Characters without a walker or agent, and those whose agent is disabled, are not
            // held to the mesh.
            if (mesh && agent && agent->enabled() && !agent->isOnNavMesh())
                out.push_back("squads: " + NameOf(c) + " of squad " + NameOf(squad) +
                              " is off the navigation mesh");
        }
    }
}

// Each squad gives at most one line, by the first case that applies: several holding areas, then a
// drag, then no area or the wrong one. The order matters, as a drag does not excuse a squad from
// being in two areas.
void CheckSquadAreas(engine::Engine& engine, std::vector<std::string>& out) {
    const auto areas = engine.FindObjectsOfType<ActionArea>();
    const auto& touches = engine::Input::touches();
    const auto& app = engine.application();
    for (auto* squad : engine.FindObjectsOfType<SquadManager>()) {
        // No home yet: the areas have not started, so none has placed its squads.
        if (!squad->gameObject().activeInHierarchy() || !squad->BaseArea()) continue;
        // Holders are found from the areas' own lists, not from the squad's CurrentArea, so the
        // two can be set against each other at the end.
        std::vector<const ActionArea*> holders;
        for (auto* a : areas) {
            const auto& held = a->Characters();
            if (std::find(held.begin(), held.end(), static_cast<IDragContext*>(squad)) != held.end())
                holders.push_back(a);
        }
        const std::string who = "squads: " + NameOf(squad);
        if (holders.size() > 1) {
            std::string names;
            for (const ActionArea* a : holders) names += " " + NameOf(a);
            out.push_back(who + " is in " + std::to_string(holders.size()) + " areas:" + names);
            continue;
        }
        // Null if the squad has no drag handler of this type; the squad then counts as not
        // dragged.
        auto* drag = dynamic_cast<DragAndDropItemTranslator*>(squad->DragAndDrop());
        if (drag && drag->IsDrag()) {
            // The drag is live only if a current touch carries its pointer id; some other finger
            // being down does not count.
            const bool fingerDown = std::any_of(touches.begin(), touches.end(), [&](const engine::Touch& t) {
                return t.fingerId == drag->DragPointerId();
            });
            if (!fingerDown)
                out.push_back(who + " is held by a drag whose finger " +
                              std::to_string(drag->DragPointerId()) + " is not down");
            else if (!app.isFocused() || app.isPaused())
                out.push_back(who + " is held by a drag while the app is " +
                              (app.isPaused() ? "paused" : "out of focus"));
            // A dragged squad may be between areas, so neither an empty holder list nor a
            // differing CurrentArea is a fault.
            continue;
        }
        // At most one holder is left at this point, so front() below is the only area that holds
        // the squad.
        if (holders.empty())
            out.push_back(who + " is in no area and not dragged (its current area is " +
                          NameOf(squad->CurrentArea()) + ")");
        else if (squad->CurrentArea() != holders.front())
            out.push_back(who + " is held by area " + NameOf(holders.front()) + " but names " +
                          NameOf(squad->CurrentArea()) + " as its area");
    }
}

void CheckCamera(engine::Engine& engine, std::vector<std::string>& out, float tolerance) {
    for (auto* rig : engine.FindObjectsOfType<PositionCameraController>()) {
        CameraViewBounds* bounds = rig->_cameraViewBounds.get();
        if (!bounds) continue;
        const engine::Vector3 at = rig->CameraPosition();
        engine::Vector3 inside = bounds->ClosestPoint(at);
        // Only the two bounded axes count towards the distance. On the XZ plane an offset of (0.6,
        // 40, 0.6) becomes (0.6, 0, 0.6), about 0.85 long, and passes the default tolerance of 1;
        // (0.8, 40, 0.8) comes to about 1.13 and is reported.
        engine::Vector3 off = at - inside;
        // Only the ground plane is bounded.
        if (bounds->planeAxis() == PlaneAxis::XZ)
            off.y = 0;
        else
            off.z = 0;
        // The finite test is needed beside the distance, since a NaN length is not greater than
        // the tolerance and would pass.
        if (!Finite(at) || glm::length(off) > tolerance)
            out.push_back("camera: rig " + NameOf(rig) + " at [" + std::to_string(at.x) + ", " +
                          std::to_string(at.y) + ", " + std::to_string(at.z) +
                          "] is outside its view bounds");
    }
}

std::vector<std::string> Invariants::Check(engine::Engine& engine) {
    std::vector<std::string> out;
    if (!InGame(engine)) {
        // Ids from an earlier stay in the game scene must not count as seen at the previous check,
        // so the first check after a return cannot report a lingering window.
        _unregisteredShown.clear();
        return out;
    }
    CheckVisitors(engine, out);
    CheckActionPoints(engine, out);
    CheckCoins(out);
    // The gap between two Check calls is all the time a hand-over gets. Two calls in a row without
    // a step between them report a window that is still animating away.
    CheckWindows(engine, _unregisteredShown, out);
    CheckSquads(engine, out);
    CheckSquadAreas(engine, out);
    CheckCamera(engine, out);
    return out;
}

}  // namespace soak

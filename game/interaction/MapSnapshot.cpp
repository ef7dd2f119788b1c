/*
 * Builds four JSON values by walking the live scene and, for tiles, the production data.
 * OnViewStart ties each builder to a snapshot key and OnViewDestroy resets the keys. The builders
 * are const and keep no results, so each call reads the scene as it is then. What cannot be found,
 * such as a camera, a view or an owner, shows up as null instead of dropping the entry.
 */
#include "game/interaction/MapSnapshot.h"

#include <algorithm>

#include "engine/assets/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/economy/TileView.h"
#include "game/world/ActionArea.h"
#include "game/world/CharacterContext.h"
#include "game/world/SquadManager.h"
#include "game/world/VorskCharactersController.h"

namespace vorsk {

namespace {

// Gives [x, y] and drops the depth, so the result alone does not tell whether the point lies in
// front of the camera.
nlohmann::json Screen(const engine::Transform& t) {
    engine::Camera* c = engine::Camera::main();
    if (!c) return nullptr;
    engine::Vector3 p = c->WorldToScreenPoint(t.position());
    return {p.x, p.y};
}

// The screen rectangle [x, y, w, h] around what the building's meshes draw: their vertices
// projected, or the corners of a mesh's world box when its vertices are no longer kept; null when
// nothing of it draws.
nlohmann::json ScreenBox(const engine::GameObject& building) {
    engine::Camera* c = engine::Camera::main();
    if (!c) return nullptr;
    // Until the first point arrives the four limits mean nothing; that point sets all of them, so
    // the initial zeros never stretch the box towards the screen origin.
    bool any = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    auto add = [&](engine::Vector3 world) {
        const engine::Vector3 p = c->WorldToScreenPoint(world);
        minX = any ? std::min(minX, p.x) : p.x;
        maxX = any ? std::max(maxX, p.x) : p.x;
        minY = any ? std::min(minY, p.y) : p.y;
        maxY = any ? std::max(maxY, p.y) : p.y;
        any = true;
    };
    for (const engine::Renderer* r : building.GetComponentsInChildren<engine::Renderer>()) {
        if (r->kind() != engine::RendererKind::Mesh || !r->enabled()) continue;
        const engine::Mesh* mesh = r->mesh();
        if (mesh && mesh->isReadable() && !mesh->vertices.empty()) {
            // Vertices are in the mesh's local space, and w = 1 lets the matrix apply its
            // translation too.
            const engine::Matrix4 m = r->transform().localToWorldMatrix();
            for (const engine::Vector3& v : mesh->vertices) add(engine::Vector3(m * engine::Vector4(v, 1)));
            continue;
        }
        const engine::Bounds b = r->bounds();
        const engine::Vector3 lo = b.min(), hi = b.max();
        // The three low bits of i choose low or high per axis, which visits all eight corners: i =
        // 5 (binary 101) gives hi.x, lo.y, hi.z.
        for (int i = 0; i < 8; ++i) add({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
    }
    if (!any) return nullptr;
    // Turns limits into origin and size: points (100, 40) and (160, 90) give [100, 40, 60, 50].
    return {minX, minY, maxX - minX, maxY - minY};
}

nlohmann::json NameOrNull(const ActionArea* area) {
    if (!area) return nullptr;
    return area->gameObject().name();
}

// The building whose tile view has this area as one of its states' areas.
const TileView* OwnerOf(const ActionArea* area, const std::vector<TileView*>& views) {
    // Compares by identity and returns the first match; states without an action are passed over.
    // An area that no state refers to has no owner and yields null.
    for (const TileView* v : views)
        for (auto& s : v->states)
            if (s && s->action && s->action->actionArea.get() == area) return v;
    return nullptr;
}

const auto regSnapshot = engine::RegisterComponent<MapSnapshot>("MapSnapshot");

}  // namespace

// The lambdas capture this, so the keys must not outlive the view; OnViewDestroy resets them for
// that reason.
void MapSnapshot::OnViewStart() {
    _tiles = engine::SnapshotKey("tiles", [this] { return Tiles(); });
    _areas = engine::SnapshotKey("areas", [this] { return Areas(); });
    _squads = engine::SnapshotKey("squads", [this] { return Squads(); });
    _visitors = engine::SnapshotKey("visitors", [this] { return Visitors(); });
}

void MapSnapshot::OnViewDestroy() {
    _tiles.Reset();
    _areas.Reset();
    _squads.Reset();
    _visitors.Reset();
}

nlohmann::json MapSnapshot::Tiles() const {
    // Without production data the array is empty and the loop below has nothing to fill in.
    nlohmann::json tiles = ProductionData ? ProductionData->ToSnapshot() : nlohmann::json::array();
    auto views = engine::Engine::Get().FindObjectsOfType<TileView>(true);
    for (auto& t : tiles) {
        // Set to null first, so a tile without a matching view still carries the same keys as the
        // others.
        t["object"] = nullptr;
        t["screen"] = nullptr;
        t["screenRect"] = nullptr;
        for (const TileView* v : views) {
            // View and tile are matched by the type's text, and the first matching view wins
            // because of the break below.
            if (ToString(v->tileType) != t.value("type", std::string())) continue;
            t["object"] = v->gameObject().name();
            t["screen"] = Screen(v->transform());
            t["screenRect"] = ScreenBox(v->gameObject());
            break;
        }
    }
    return tiles;
}

nlohmann::json MapSnapshot::Areas() const {
    nlohmann::json out = nlohmann::json::array();
    auto views = engine::Engine::Get().FindObjectsOfType<TileView>(true);
    for (const ActionArea* a : engine::Engine::Get().FindObjectsOfType<ActionArea>(true)) {
        nlohmann::json squads = nlohmann::json::array();
        // The area knows its squads only as IDragContext; a context that is not a SquadManager has
        // no name to give here and is left out, so this list can be shorter than the area's own.
        for (IDragContext* s : a->Characters())
            if (auto* m = dynamic_cast<SquadManager*>(s)) squads.push_back(m->gameObject().name());
        const TileView* owner = OwnerOf(a, views);
        // Stays null when the area has no owner, there is no production data, or the data has no
        // model for the owner's type.
        nlohmann::json tile = nullptr;
        if (owner && ProductionData)
            if (auto model = ProductionData->GetTile(owner->tileType)) tile = model->NameBuild();
        // The capacity counts squads, not single characters, despite the member's name:
        // ActionArea::Enter compares it with the number of squads listed. The points figure is the
        // length of the list, unset references included, while pointsInUse skips those.
        out.push_back({{"name", a->gameObject().name()},
                       {"interaction", ToString(a->Interaction())},
                       {"tile", tile},
                       {"active", a->gameObject().activeInHierarchy()},
                       {"complete", a->IsComplete().Value()},
                       {"squads", squads},
                       {"capacity", a->maxCountCharacters},
                       {"points", a->ActionPoints().size()},
                       {"pointsInUse", a->PointsInUse()},
                       {"screen", Screen(a->transform())}});
    }
    return out;
}

nlohmann::json MapSnapshot::Squads() const {
    nlohmann::json out = nlohmann::json::array();
    for (const SquadManager* s : engine::Engine::Get().FindObjectsOfType<SquadManager>(true)) {
        nlohmann::json characters = nlohmann::json::array();
        for (CharacterContext* c : s->Characters())
            characters.push_back({{"name", c->gameObject().name()}, {"screen", Screen(c->transform())}});
        // AreaTrigger sets the current area as soon as a dragged squad enters an area's trigger,
        // so "area" is no proof that the squad was dropped there.
        out.push_back({{"name", s->gameObject().name()},
                       {"interaction", ToString(s->Interaction())},
                       {"area", NameOrNull(s->CurrentArea())},
                       {"home", NameOrNull(s->BaseArea())},
                       {"characters", characters}});
    }
    return out;
}

nlohmann::json MapSnapshot::Visitors() const {
    nlohmann::json list = nlohmann::json::array();
    for (const VorskCharactersController* v :
         engine::Engine::Get().FindObjectsOfType<VorskCharactersController>(true))
        for (const auto& [c, a] : v->charactersInScene())
            list.push_back({{"name", c->gameObject().name()}, {"activitiesLeft", a.Count}});
    // The visitors of all controllers go into one flat list, and the count is that list's length.
    return {{"count", list.size()}, {"list", list}};
}

}  // namespace vorsk

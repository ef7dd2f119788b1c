/*
 * Keeps visitors coming and moves each one from point to point until its tour is over. Spawning
 * picks a free point and SpawnCharacter takes a visitor from the pool and sends it there; from
 * then on the point's OnActionComplete drives the visitor, paying and then choosing the next point
 * or calling Exit. The shared list _charactersInScene holds it together: its size limits spawning,
 * and its entries remember the points used and the stops left. OnViewStart has to build the pool
 * and the wait cache before the routine starts.
 */
#include "game/world/VorskCharactersController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/world/ActionArea.h"
#include "game/world/ActionPoint.h"
#include "game/world/CharacterContext.h"
#include "game/world/SeePoint.h"
#include "services/Sounds.h"

namespace vorsk {

// The returned reference stays valid as the cache grows, because a std::map does not move its
// elements on insertion.
const engine::WaitForSeconds& WfsManager::GetWFS(float time) {
    auto it = _cache.find(time);
    if (it == _cache.end()) it = _cache.emplace(time, engine::WaitForSeconds(time)).first;
    return it->second;
}

namespace {
// Cuts off the fraction, so a draw of 4.9 counts as 4.
int Count(const RangedFloat& range) {
    return static_cast<int>(range.Random());
}

template <class T>
T* Pick(const std::vector<T*>& list) {
    if (list.empty()) return nullptr;
    // Relies on the integer Range leaving out its upper bound: with three entries the index must
    // be 0, 1 or 2.
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}
}  // namespace

// The cast only lets the const query share Find, which changes nothing. The pointer is good until
// the list next gains or loses a visitor.
const Activities* VorskCharactersController::ActivitiesOf(CharacterContext* c) const {
    return const_cast<VorskCharactersController*>(this)->Find(c);
}

Activities* VorskCharactersController::Find(CharacterContext* c) {
    for (auto& [character, activities] : _charactersInScene)
        if (character == c) return &activities;
    return nullptr;
}

// The reference points into a vector, so use it at once: adding or erasing another visitor may
// invalidate it.
Activities& VorskCharactersController::Entry(CharacterContext* c) {
    if (Activities* a = Find(c)) return *a;
    return _charactersInScene.emplace_back(c, Activities{}).second;
}

void VorskCharactersController::OnViewStart() {
    std::vector<Brimvale::Utils::PropnodeTemplate> templates;
    for (auto& p : characters)
        if (p) templates.emplace_back(p);
    if (templates.empty()) {
        engine::Log::Error("VorskCharactersController '" + gameObject().name() +
                           "' has no visitor templates");
        return;
    }
    _pool = std::make_unique<Brimvale::Utils::PropnodePool>("Visitors", std::move(templates));
    _wfs = std::make_unique<WfsManager>();
    _charactersInScene.clear();
    StartCoroutine(Spawning());
}

// Used holds finished points as well as the current one, so the listener may already be gone from
// some of them.
void VorskCharactersController::OnViewDestroy() {
    for (auto& [c, a] : _charactersInScene)
        for (ActionPoint* p : a.Used)
            if (p) p->OnActionComplete.RemoveListener(this, &VorskCharactersController::OnActionComplete);
}

engine::Routine VorskCharactersController::Spawning() {
    co_await _wfs->GetWFS(timeRange.Random());
    for (;;) {
        if (static_cast<int>(_charactersInScene.size()) >= maxCharactersInScene)
            co_await engine::WaitUntil(
                [this] { return static_cast<int>(_charactersInScene.size()) < maxCharactersInScene; });
        // Cut down to the room left: with a limit of 20, 18 visitors present and a draw of 4, the
        // batch is 2.
        int batch = std::min(Count(countCharactersRange),
                             maxCharactersInScene - static_cast<int>(_charactersInScene.size()));
        for (int i = 0; i < batch; ++i) {
            ActionPoint* point = GetPoint(nullptr);
            // With no free point the batch ends early, but the pause after the loop still applies
            // before the next attempt.
            if (!point) break;
            SpawnCharacter(point);
            co_await _wfs->GetWFS(timeDelay.Random());
        }
        co_await _wfs->GetWFS(timeRange.Random());
    }
}

void VorskCharactersController::Crowd(int visitors) {
    maxCharactersInScene = visitors;
    if (!visitorAreas.empty() && visitorAreas[0]) {
        ActionArea* area = visitorAreas[0].get();
        // Counts on from the points the area already has: with 5 points and 1000 visitors, 995 are
        // added, numbered 5 to 999.
        for (int i = static_cast<int>(area->ActionPoints().size()); i < visitors; ++i) {
            auto* go = engine::GameObject::Create("CrowdPoint" + std::to_string(i), &area->transform());
            // Rows of 40 points, 1.2 apart. Point 85 is column 5 of row 2, so it lies at x -30 and
            // z -35.6.
            go->transform().SetPosition({-36.0f + (i % 40) * 1.2f, 0, -38.0f + (i / 40) * 1.2f});
            area->actionPoints.push_back(engine::Ref<ActionPoint>(go->AddComponent<SeePoint>()));
        }
    }
    FillUp();
}

int VorskCharactersController::FillUp() {
    // SpawnCharacter may return without adding anyone, which leaves the count as it was. The cap
    // on tries, 40 for a limit of 20, ends the loop in that case.
    for (int tries = 0; tries < 2 * maxCharactersInScene &&
                        static_cast<int>(_charactersInScene.size()) < maxCharactersInScene;
         ++tries) {
        ActionPoint* p = GetPoint(nullptr);
        if (!p) break;
        SpawnCharacter(p);
    }
    return static_cast<int>(_charactersInScene.size());
}

// A null list means a visitor who has not been anywhere yet, so only inactive areas and points in
// use are ruled out.
ActionPoint* VorskCharactersController::GetPoint(const std::vector<ActionPoint*>* usedPoints) const {
    std::vector<ActionPoint*> free;
    for (auto& area : visitorAreas) {
        if (!area || !area->gameObject().activeInHierarchy()) continue;
        for (auto& p : area->ActionPoints()) {
            if (!p || p->Using) continue;
            if (usedPoints && std::find(usedPoints->begin(), usedPoints->end(), p.get()) != usedPoints->end())
                continue;
            free.push_back(p.get());
        }
    }
    return Pick(free);
}

ActionPoint* VorskCharactersController::GetAttractionPoint(
    const std::vector<ActionPoint*>& usedPoints) const {
    std::vector<ActionPoint*> free;
    for (auto& area : attractionAreas) {
        if (!area || !area->gameObject().activeInHierarchy()) continue;
        const auto& points = area->ActionPoints();
        // One used point rules out the whole attraction for this visitor, whereas GetPoint rules
        // out single points.
        const bool seen = std::any_of(points.begin(), points.end(), [&](const engine::Ref<ActionPoint>& p) {
            return std::find(usedPoints.begin(), usedPoints.end(), p.get()) != usedPoints.end();
        });
        if (seen) continue;
        for (auto& p : points)
            if (p && !p->Using) free.push_back(p.get());
    }
    return Pick(free);
}

void VorskCharactersController::SpawnCharacter(ActionPoint* point) {
    CharacterContext* character = GetCharacter();
    if (!character) return;
    // GetCharacter has already made the entry. Recording the first point here keeps GetPoint from
    // offering it to the same visitor again.
    Entry(character).Used.push_back(point);
    std::vector<engine::Transform*> spawns;
    for (auto& s : spawnPoints)
        if (s) spawns.push_back(s.get());
    if (engine::Transform* spawn = Pick(spawns)) {
        // A visitor with an agent is placed through the agent, others through their transform.
        // Without a spawn point the visitor starts from wherever it is.
        engine::NavMeshAgent* agent = character->Walker() ? character->Walker()->Agent() : nullptr;
        if (agent)
            agent->Warp(spawn->position());
        else
            character->transform().SetPosition(spawn->position());
    }
    SendControlToRoom(character, point);
}

CharacterContext* VorskCharactersController::GetCharacter() {
    if (!_pool) return nullptr;
    Activities activities;
    activities.Count = Count(rangeActionsPerCharacter);
    auto obj = _pool->GetObject();
    if (!obj) return nullptr;
    auto* character = _pool->GetObjectComponent<CharacterContext>(obj);
    if (!character) {
        engine::Log::Error("VorskCharactersController: the visitor '" + obj->name() +
                           "' has no CharacterContext");
        _pool->Release(obj);
        return nullptr;
    }
    // A test for the prefix at position 0, so a reused visitor keeps the name it got the first
    // time.
    if (obj->name().rfind("Visitor_", 0) != 0)
        obj->SetName("Visitor_" + std::to_string(obj->GetInstanceID()));
    obj->transform().SetParent(&transform(), true);
    obj->SetActive(true);
    // Replaces the whole entry, so a visitor reused from the pool starts unpaid, with no points
    // used and a new count.
    Entry(character) = std::move(activities);
    return character;
}

void VorskCharactersController::SendControlToRoom(CharacterContext* character, ActionPoint* point) {
    // Marked as in use and listened to before the visitor is sent, so GetPoint cannot offer the
    // point again and a completion during MoveToAction is not missed.
    point->Using = true;
    point->OnActionComplete.AddListener(this, &VorskCharactersController::OnActionComplete);
    point->MoveToAction(character);
}

void VorskCharactersController::OnActionComplete(ActionPoint* point) {
    if (!point) return;
    // Read before ActionExit, so the steps below do not depend on what the exit does to the point.
    CharacterContext* character = point->Manager();
    point->ActionExit();
    point->OnActionComplete.RemoveListener(this, &VorskCharactersController::OnActionComplete);
    // The point is closed and unhooked even when its visitor is missing or no longer listed, but
    // then nothing is paid.
    if (!character || !Find(character)) return;
    if (auto* w = character->Walker()) w->Idle();
    SpawnMoneyParticles(point->transform(), moneyPerPoint);
    if (VisitorStats) {
        // Paid is still false at the first finished point and is set only further down, so a
        // visitor counts as served once however many points it pays at.
        if (const Activities* paid = Find(character); paid && !paid->Paid) VisitorStats->AddVisitorServed();
        VisitorStats->OnPayment.Invoke(point->transform().position(), moneyPerPoint);
    }
    // Looked up again: paying may run listeners that change the list.
    Activities* found = Find(character);
    if (!found) return;
    Activities& a = *found;
    a.Paid = true;
    // Count includes the point just finished. A visitor with 3 goes on at 2 and at 1, and its tour
    // ends at 0. During attraction stops it may fall below zero, which the test below treats the
    // same way.
    --a.Count;
    ActionPoint* next = nullptr;
    if (a.Count > 0) next = GetPoint(&a.Used);
    // The tour is over: the reopened buildings not seen yet, before the way out.
    if (!next && !attractionAreas.empty()) next = GetAttractionPoint(a.Used);
    if (next) {
        a.Used.push_back(next);
        SendControlToRoom(character, next);
        return;
    }
    Exit(character);
}

void VorskCharactersController::Exit(CharacterContext* visitor) {
    std::vector<engine::Transform*> exits;
    for (auto& d : despawnPoints)
        if (d) exits.push_back(d.get());
    engine::Transform* exit = Pick(exits);
    // The release may run long after this call, so it holds a reference to the object that can be
    // tested then.
    engine::Ref<engine::GameObject> obj(&visitor->gameObject());
    auto release = [this, obj](CharacterContext& c) {
        // The entry goes only when the release runs, so a visitor on its way out still counts
        // towards the limit. Spawning waits on this list for room.
        std::erase_if(_charactersInScene, [&c](const auto& entry) { return entry.first == &c; });
        if (_pool && obj) _pool->Release(obj);
    };
    // With nowhere to walk to, the visitor goes back to the pool on the spot.
    if (!exit) {
        release(*visitor);
        return;
    }
    visitor->Move(exit->position(), release);
}

// The coins are paid here too, and the particles are optional. Without a currency holder the
// amount is logged and not credited, while the visitor's tour carries on.
void VorskCharactersController::SpawnMoneyParticles(engine::Transform& point, int amount) {
    Sounds::Play("Coin", &point);
    if (CurrencyHolder)
        CurrencyHolder->SetCoinsAmount(CurrencyHolder->coinsAmount() + amount);
    else
        engine::Log::Warning("VorskCharactersController: no currency holder to pay " +
                             std::to_string(amount));
    if (moneyParticles) StartCoroutine(MoneyEffect(engine::Ref<engine::Transform>(&point)));
}

engine::Routine VorskCharactersController::MoneyEffect(engine::Ref<engine::Transform> point) {
    if (!point || !moneyParticles) co_return;
    engine::GameObject* fx = engine::Instantiate(*moneyParticles, point.get());
    if (!fx) co_return;
    fx->transform().SetLocalPosition({0, 0, 0});
    fx->transform().SetLocalRotation(engine::math::Identity());
    // The effect hangs under the point and may be destroyed along with it during the 3 s wait, so
    // it is checked through a reference before being destroyed.
    engine::Ref<engine::GameObject> ref(fx);
    co_await engine::WaitForSeconds(3);
    if (ref) engine::Destroy(ref.get());
}

}  // namespace vorsk

#pragma once
// Spawns visitors at spawn points, walks each to a few free points of the visitor areas (paying
// coins at every finished point) and back out to a despawn point and the pool.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/contracts/ICurrencyHolder.h"
#include "game/contracts/IVisitorStats.h"
#include "ioc/Inject.h"
#include "ioc/View.h"
#include "utilities/PropnodePool.h"
#include "utilities/RangedFloat.h"

namespace vorsk {

class ActionArea;
class ActionPoint;
class CharacterContext;

// Wait objects for the timed routines, one per exact duration.
class WfsManager {
  public:
    const engine::WaitForSeconds& GetWFS(float time);
    size_t count() const { return _cache.size(); }

  private:
    std::map<float, engine::WaitForSeconds> _cache;
};

struct Activities {
    int Count = 0;
    bool Paid = false;  // counted as served at its first payment
    std::vector<ActionPoint*> Used;
};

// The visitors in the scene with their activities, in the order they came in. Kept in a list, not
// a map keyed by address, so every walk over them (the snapshot's list) is the same in every run.
using VisitorList = std::vector<std::pair<CharacterContext*, Activities>>;

class VorskCharactersController : public ioc::View {
  public:
    ioc::Inject<ICurrencyHolder> CurrencyHolder{"CurrencyHolder"};
    // Optional: where served visitors are counted.
    ioc::Inject<IVisitorStats> VisitorStats{"VisitorStats"};

    // Scene data.
    std::vector<std::shared_ptr<engine::Prefab>> characters;  // visitor templates
    std::vector<engine::Ref<engine::Transform>> spawnPoints;
    std::vector<engine::Ref<engine::Transform>> despawnPoints;
    std::vector<engine::Ref<ActionArea>> visitorAreas;
    // The reopened buildings' own see points, open while their building is in Upgrade. A visitor
    // whose tour of the visitor areas is over stops at each open one it has not seen before it
    // leaves, so every reopened building adds to what a visitor pays.
    std::vector<engine::Ref<ActionArea>> attractionAreas;
    std::shared_ptr<engine::Prefab> moneyParticles;

    int moneyPerPoint = 200;
    int maxCharactersInScene = 20;
    RangedFloat timeDelay{2, 5};
    RangedFloat timeRange{1, 5};
    RangedFloat countCharactersRange{1, 5};
    RangedFloat rangeActionsPerCharacter{1, 5};

    void OnActionComplete(ActionPoint* point);

    const VisitorList& charactersInScene() const { return _charactersInScene; }
    const Activities* ActivitiesOf(CharacterContext* c) const;
    Brimvale::Utils::PropnodePool* pool() const { return _pool.get(); }

    // A crowd of `visitors` at once (the 1 000-visitor run of `vorsk --visitors`, the benchmark):
    // raises the limit, gives the first visitor area a see point per visitor, spread over a field,
    // and spawns until the limit is reached. Visitors who leave are replaced by the routine.
    void Crowd(int visitors);
    // Spawns until the limit is reached or no point is free; the number now in the scene.
    int FillUp();

    // Parts of the routine, open for tests.
    ActionPoint* GetPoint(const std::vector<ActionPoint*>* usedPoints) const;
    // A free point of an open attraction none of whose points the visitor has used; none if no
    // such point is free.
    ActionPoint* GetAttractionPoint(const std::vector<ActionPoint*>& usedPoints) const;
    void SpawnCharacter(ActionPoint* point);

  protected:
    void OnViewStart() override;
    void OnViewDestroy() override;

  private:
    engine::Routine Spawning();
    engine::Routine MoneyEffect(engine::Ref<engine::Transform> point);
    CharacterContext* GetCharacter();
    void SendControlToRoom(CharacterContext* character, ActionPoint* point);
    void SpawnMoneyParticles(engine::Transform& point, int amount);
    void Exit(CharacterContext* visitor);

    Activities* Find(CharacterContext* c);
    // The entry of `c`, added at the end when it is not there yet.
    Activities& Entry(CharacterContext* c);

    VisitorList _charactersInScene;
    std::unique_ptr<Brimvale::Utils::PropnodePool> _pool;
    std::unique_ptr<WfsManager> _wfs;
};

}  // namespace vorsk

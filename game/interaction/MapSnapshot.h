#pragma once
// The map's part of the state snapshot: buildings' scene objects and screen points, areas,
// squads and visitors. One per game scene; its keys go with it.
#include "engine/core/Component.h"
#include "engine/core/Snapshot.h"
#include "game/economy/ProductionData.h"
#include "ioc/Inject.h"
#include "ioc/View.h"

namespace vorsk {

class MapSnapshot : public ioc::View {
  public:
    ioc::Inject<vorsk::ProductionData> ProductionData{"ProductionData"};

    nlohmann::json Tiles() const;
    nlohmann::json Areas() const;
    nlohmann::json Squads() const;
    nlohmann::json Visitors() const;

  protected:
    void OnViewStart() override;
    void OnViewDestroy() override;

  private:
    engine::SnapshotKey _tiles, _areas, _squads, _visitors;
};

}  // namespace vorsk

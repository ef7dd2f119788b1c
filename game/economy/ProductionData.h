#pragma once
// Every tile model, in the order the boot command added them; shared by every context.
#include <memory>
#include <vector>

#include "engine/core/Snapshot.h"
#include "game/contracts/TileModel.h"

namespace vorsk {

class ProductionData {
  public:
    ProductionData();
    ProductionData(const ProductionData&) = delete;
    ProductionData& operator=(const ProductionData&) = delete;

    const std::vector<std::shared_ptr<TileModel>>& AllTiles() const { return _allTiles; }
    // Appends; duplicates are kept.
    void AddTile(std::shared_ptr<TileModel> tileModel);
    // The first tile of that type, or null.
    std::shared_ptr<TileModel> GetTile(TileType type) const;

    // The snapshot's "tiles": [{type, name, state, upgrades: [{id, level, maxLevel, cost}]}].
    nlohmann::json ToSnapshot() const;

  private:
    std::vector<std::shared_ptr<TileModel>> _allTiles;
    engine::SnapshotKey _snapshotKey;
};

}  // namespace vorsk

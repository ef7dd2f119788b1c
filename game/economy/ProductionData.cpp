/*
 * Holds the tile models in a flat list, finds one by scanning that list, and turns it into JSON
 * for the snapshot key set up in the constructor. Adding does not check its argument, so the list
 * may contain null entries; both the lookup and the snapshot skip them.
 */
#include "game/economy/ProductionData.h"

namespace vorsk {

// The callback captures this, so the object must stay at one address for as long as the key
// exists; the deleted copy operations see to that.
ProductionData::ProductionData() : _snapshotKey("tiles", [this] { return ToSnapshot(); }) {}

void ProductionData::AddTile(std::shared_ptr<TileModel> tileModel) {
    _allTiles.push_back(std::move(tileModel));
}

std::shared_ptr<TileModel> ProductionData::GetTile(TileType type) const {
    for (const auto& tile : _allTiles)
        if (tile && tile->TileType() == type) return tile;
    return nullptr;
}

nlohmann::json ProductionData::ToSnapshot() const {
    nlohmann::json tiles = nlohmann::json::array();
    for (const auto& tile : _allTiles) {
        if (!tile) continue;
        nlohmann::json upgrades = nlohmann::json::array();
        for (const auto& upgrade : tile->UpgradeModels) {
            if (!upgrade) continue;
            upgrades.push_back({{"id", upgrade->ID()},
                                {"level", upgrade->CurrentLevel()},
                                {"maxLevel", upgrade->MaxLevel()},
                                {"cost", upgrade->Cost()}});
        }
        tiles.push_back({{"type", ToString(tile->TileType())},
                         {"name", tile->NameBuild()},
                         {"state", ToString(tile->CurrentState())},
                         {"upgrades", std::move(upgrades)}});
    }
    return tiles;
}

}  // namespace vorsk

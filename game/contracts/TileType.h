#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The list of TileType rows; a test build names a list with one more row to add a building.
#ifndef VORSK_TILE_TYPE_ROWS
#define VORSK_TILE_TYPE_ROWS "game/contracts/TileType.def"
#endif

namespace vorsk {

// A building of the map; a tile view and its model are matched by it.
enum class TileType : int32_t {
#define VORSK_TILE_TYPE(name, value) name = value,
#include VORSK_TILE_TYPE_ROWS
#undef VORSK_TILE_TYPE
};

// The number of tile types; their values run from 0 to kTileTypeCount - 1.
constexpr int32_t kTileTypeCount = 0
#define VORSK_TILE_TYPE(name, value) +1
#include VORSK_TILE_TYPE_ROWS
#undef VORSK_TILE_TYPE
    ;

namespace tile_type_detail {
// Validation takes every value below the count as a tile type.
constexpr bool RowsNumberedInOrder() {
    int32_t next = 0;
#define VORSK_TILE_TYPE(name, value) \
    if ((value) != next++) return false;
#include VORSK_TILE_TYPE_ROWS
#undef VORSK_TILE_TYPE
    return true;
}
}  // namespace tile_type_detail
static_assert(tile_type_detail::RowsNumberedInOrder(), "TileType rows take the values 0, 1, 2, ... in order");

// The states a tile passes through, in order; the value is also the index of the state in a
// tile view's list.
enum class TileState : int32_t {
    Radiation = 0,
    SpiderAttack = 1,
    Renovation = 2,
    Upgrade = 3,
};

constexpr int32_t kTileStateCount = 4;

// Enumeration names, for the snapshot and logs ("Hotel", "Radiation"); the number when unnamed.
std::string ToString(TileType type);
std::string ToString(TileState state);

}  // namespace vorsk

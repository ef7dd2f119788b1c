#pragma once
#include <cstdint>
#include <optional>
#include <string>

// A building of the map; a tile view and its model are matched by it.
enum class TileType : int32_t {
    FerrisWheel = 0,
    District1 = 1,
    District2 = 2,
    District3 = 3,
    District4 = 4,
    MilitaryBase = 5,
    Hotel = 6,
    Reactor = 7,
};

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

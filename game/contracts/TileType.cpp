#include "game/contracts/TileType.h"

#include "engine/assets/Registry.h"

namespace {
const bool kTileTypeNames =
    engine::RegisterEnum<TileType>("TileType", {
                                                   {"FerrisWheel", TileType::FerrisWheel},
                                                   {"District1", TileType::District1},
                                                   {"District2", TileType::District2},
                                                   {"District3", TileType::District3},
                                                   {"District4", TileType::District4},
                                                   {"MilitaryBase", TileType::MilitaryBase},
                                                   {"Hotel", TileType::Hotel},
                                                   {"Reactor", TileType::Reactor},
                                               });
const bool kTileStateNames =
    engine::RegisterEnum<TileState>("TileState", {
                                                     {"Radiation", TileState::Radiation},
                                                     {"SpiderAttack", TileState::SpiderAttack},
                                                     {"Renovation", TileState::Renovation},
                                                     {"Upgrade", TileState::Upgrade},
                                                 });
}  // namespace

std::string ToString(TileType type) {
    return engine::EnumToString(type);
}
std::string ToString(TileState state) {
    return engine::EnumToString(state);
}

/*
 * Registers the names of tile types and tile states with the engine during static initialization,
 * so that ToString can turn a value into its name. The type names come from the same rows as the
 * enum and follow it by themselves; a new state must be added to its list by hand.
 */
#include "game/contracts/TileType.h"

#include "engine/assets/Registry.h"

namespace vorsk {

namespace {
// Each row becomes a pair, such as {"FerrisWheel", TileType::FerrisWheel}.
const bool kTileTypeNames = engine::RegisterEnum<TileType>("TileType", {
#define VORSK_TILE_TYPE(name, value) {#name, TileType::name},
#include VORSK_TILE_TYPE_ROWS
#undef VORSK_TILE_TYPE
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

}  // namespace vorsk

#pragma once
// The saved records of the game's models. Members are written in declaration order.
#include <cstdint>

#include <nlohmann/json.hpp>

namespace vorsk {

// The player's record, key "PlayerModel".
struct SaveData {
    double coinsAmount = 10000;
    bool isFirstLaunch = false;
};

// A tile's record, key its NameBuild.
struct SaveDataTile {
    int32_t IndexState = 0;  // a TileState value
};

// An upgrade's record, key NameBuild + "_" + ID.
struct SaveDataUpgrade {
    int32_t LevelUpgrade = 0;
};

void to_json(nlohmann::ordered_json& j, const SaveData& r);
// Null or non-finite coins are damage, like a value of the wrong kind.
void from_json(const nlohmann::json& j, SaveData& r);
void to_json(nlohmann::ordered_json& j, const SaveDataTile& r);
// A state outside TileState is damage, like a value of the wrong kind.
void from_json(const nlohmann::json& j, SaveDataTile& r);
void to_json(nlohmann::ordered_json& j, const SaveDataUpgrade& r);
void from_json(const nlohmann::json& j, SaveDataUpgrade& r);

}  // namespace vorsk

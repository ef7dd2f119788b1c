/*
 * Converts the player, tile and upgrade records to JSON objects and back. Each reader insists on
 * an object before reading fields, and the player and tile readers also throw RecordFormatError
 * for values outside what the game accepts. A throw can come after a field has been written, so
 * the record passed in should then be discarded.
 */
#include "game/contracts/SaveRecords.h"

#include <cmath>
#include <string>

#include "game/contracts/TileType.h"
#include "persistence/RecordJson.h"

namespace vorsk {

void to_json(nlohmann::ordered_json& j, const SaveData& r) {
    j = nlohmann::ordered_json::object();
    j["coinsAmount"] = r.coinsAmount;
    j["isFirstLaunch"] = r.isFirstLaunch;
}

void from_json(const nlohmann::json& j, SaveData& r) {
    record_json::RequireObject(j, "SaveData");
    // Coins the game cannot hold are damage, not a value to replace with the default.
    auto coins = j.find("coinsAmount");
    // The JSON library writes NaN and infinity as null, so a null can be the trace of a non-finite
    // amount. A missing key passes this test.
    if (coins != j.end() && coins->is_null()) throw RecordFormatError("coinsAmount is null");
    record_json::Read(j, "coinsAmount", r.coinsAmount);
    if (!std::isfinite(r.coinsAmount)) throw RecordFormatError("coinsAmount is not a finite number");
    record_json::Read(j, "isFirstLaunch", r.isFirstLaunch);
}

void to_json(nlohmann::ordered_json& j, const SaveDataTile& r) {
    j = nlohmann::ordered_json::object();
    j["IndexState"] = r.IndexState;
}

void from_json(const nlohmann::json& j, SaveDataTile& r) {
    record_json::RequireObject(j, "SaveDataTile");
    record_json::Read(j, "IndexState", r.IndexState);
    // The count itself is the first value refused at the upper end.
    if (r.IndexState < 0 || r.IndexState >= kTileStateCount)
        throw RecordFormatError("IndexState " + std::to_string(r.IndexState) + " is not a tile state");
}

void to_json(nlohmann::ordered_json& j, const SaveDataUpgrade& r) {
    j = nlohmann::ordered_json::object();
    j["LevelUpgrade"] = r.LevelUpgrade;
}

void from_json(const nlohmann::json& j, SaveDataUpgrade& r) {
    record_json::RequireObject(j, "SaveDataUpgrade");
    record_json::Read(j, "LevelUpgrade", r.LevelUpgrade);
}

}  // namespace vorsk

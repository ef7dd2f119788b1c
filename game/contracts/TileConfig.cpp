/*
 * Builds, checks and registers the tile configurations. Create fills one from code and Describe
 * names the same fields for the asset registry; neither validates, so a caller has to ask Problem
 * and treat any text it returns as a refusal. Because names and upgrade ids become save keys, much
 * of that check is about usable and distinct file names.
 */
#include "game/contracts/TileConfig.h"

#include <cmath>
#include <set>

namespace vorsk {

namespace {

// A name that makes one file directly in the save folder.
bool IsFileNamePart(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Read as unsigned, since a UTF-8 byte above 0x7F could be negative as a plain char and fail
    // the control character test.
    for (unsigned char c : name)
        if (c < 0x20 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
            c == '>' || c == '|')
            return false;
    return true;
}

}  // namespace

std::shared_ptr<TileConfig> TileConfig::Create(vorsk::TileType type, std::string nameBuild,
                                               std::string description, std::vector<UpgradeConfig> upgrades,
                                               std::string displayName) {
    // Uses nameBuild before the move below empties it.
    auto config = engine::ConfigAsset::Create<TileConfig>(nameBuild);
    config->_tileType = type;
    config->_nameBuild = std::move(nameBuild);
    config->_description = std::move(description);
    config->_displayName = std::move(displayName);
    config->_upgradeConfigs = std::move(upgrades);
    return config;
}

std::string TileConfig::Problem() const {
    auto type = static_cast<int32_t>(_tileType);
    if (type < 0 || type >= kTileTypeCount) return "tileType " + std::to_string(type) + " is not a tile type";
    if (!IsFileNamePart(_nameBuild))
        return "nameBuild \"" + _nameBuild + "\" cannot be used as a save file name";
    std::set<std::string> ids;
    for (const auto& upgrade : _upgradeConfigs) {
        const std::string& id = upgrade.ID();
        // The joined name is tested because that is the save key. An empty id needs its own test:
        // "Hotel_" would pass as a file name.
        if (!IsFileNamePart(_nameBuild + "_" + id) || id.empty())
            return "upgrade id \"" + id + "\" cannot be used in a save file name";
        // Two upgrades with one id would share a save key.
        if (!ids.insert(id).second) return "upgrade id \"" + id + "\" appears twice";
        // The negated comparison also catches NaN, which fails every ordering test; isfinite then
        // catches infinity. A cost of 0 is accepted.
        if (!(upgrade.Cost() >= 0) || !std::isfinite(upgrade.Cost()))
            return "upgrade \"" + id + "\" has the cost " + std::to_string(upgrade.Cost());
        if (upgrade.MaxLevel() < 0)
            return "upgrade \"" + id + "\" has the maximum level " + std::to_string(upgrade.MaxLevel());
    }
    return {};
}

void TileConfig::Describe(engine::FieldSet<TileConfig>& f) {
    f.Field("tileType", &TileConfig::_tileType)
        .Field("nameBuild", &TileConfig::_nameBuild)
        .Field("displayName", &TileConfig::_displayName)
        .Field("description", &TileConfig::_description)
        .Field("upgradeConfigs", &TileConfig::_upgradeConfigs);
}

namespace {
const auto kRegistration = engine::RegisterConfigAsset<TileConfig>("TileConfig", &TileConfig::Describe);
}

}  // namespace vorsk

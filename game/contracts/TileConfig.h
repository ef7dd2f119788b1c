#pragma once
// A building's fixed data: a configuration asset in "Configs/Tiles", read only at run time.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ConfigAsset.h"
#include "engine/assets/Registry.h"
#include "game/contracts/TileType.h"
#include "game/contracts/UpgradeConfig.h"

namespace vorsk {

class TileConfig : public engine::ConfigAsset {
  public:
    vorsk::TileType TileType() const { return _tileType; }
    // The tile's save key and the prefix of its upgrades' keys.
    const std::string& NameBuild() const { return _nameBuild; }
    const std::string& Description() const { return _description; }
    // What the player reads ("Grand Hotel"); NameBuild stays the save key. Empty: NameBuild.
    const std::string& DisplayName() const { return _displayName.empty() ? _nameBuild : _displayName; }
    const std::vector<UpgradeConfig>& UpgradeConfigs() const { return _upgradeConfigs; }

    // A configuration made in code (tools and tests).
    static std::shared_ptr<TileConfig> Create(vorsk::TileType type, std::string nameBuild,
                                              std::string description, std::vector<UpgradeConfig> upgrades,
                                              std::string displayName = {});

    // Why the configuration cannot make a tile (an empty or unsafe name, upgrade ids missing or
    // repeated, a negative cost or level cap); empty when it can.
    std::string Problem() const;

    static void Describe(engine::FieldSet<TileConfig>& f);

  private:
    vorsk::TileType _tileType = vorsk::TileType::FerrisWheel;
    std::string _nameBuild;
    std::string _displayName;
    std::string _description;
    std::vector<UpgradeConfig> _upgradeConfigs;
};

}  // namespace vorsk

#pragma once
// One upgrade of a building, an entry of its tile configuration.
#include <cstdint>
#include <string>

#include "engine/assets/Registry.h"

namespace vorsk {

class UpgradeConfig {
  public:
    UpgradeConfig() = default;
    UpgradeConfig(std::string id, std::string nameUpgrade, double cost, std::string description,
                  std::string icon, int32_t maxLevel, bool isOpen)
        : _iD(std::move(id)),
          _nameUpgrade(std::move(nameUpgrade)),
          _cost(cost),
          _description(std::move(description)),
          _icon(std::move(icon)),
          _maxLevel(maxLevel),
          _isOpen(isOpen) {}

    const std::string& ID() const { return _iD; }
    const std::string& NameUpgrade() const { return _nameUpgrade; }
    // Coins per level; the price does not depend on the level.
    double Cost() const { return _cost; }
    const std::string& Description() const { return _description; }
    // Resource path of the upgrade's image.
    const std::string& Icon() const { return _icon; }
    int32_t MaxLevel() const { return _maxLevel; }
    bool IsOpen() const { return _isOpen; }

    // The four given fields, with the default price and level cap.
    void SetData(std::string id, std::string nameUpgrade, std::string descr, std::string icon);

    static void Describe(engine::FieldSet<UpgradeConfig>& f);

  private:
    std::string _iD;
    std::string _nameUpgrade;
    double _cost = 0;
    std::string _description;
    std::string _icon;
    int32_t _maxLevel = 0;
    bool _isOpen = false;
};

}  // namespace vorsk

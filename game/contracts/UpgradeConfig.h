#pragma once
// One upgrade of a building, an entry of its tile configuration.
#include <cstdint>
#include <string>

#include "engine/assets/Registry.h"

class UpgradeConfig {
  public:
    UpgradeConfig() = default;
    UpgradeConfig(std::string id, std::string nameUpgrade, double cost, std::string description,
                  std::string icon, int32_t maxLevel, bool isOpen)
        : iD(std::move(id)),
          nameUpgrade(std::move(nameUpgrade)),
          cost(cost),
          description(std::move(description)),
          icon(std::move(icon)),
          maxLevel(maxLevel),
          isOpen(isOpen) {}

    const std::string& ID() const { return iD; }
    const std::string& NameUpgrade() const { return nameUpgrade; }
    // Coins per level; the price does not depend on the level.
    double Cost() const { return cost; }
    const std::string& Description() const { return description; }
    // Resource path of the upgrade's image.
    const std::string& Icon() const { return icon; }
    int32_t MaxLevel() const { return maxLevel; }
    bool IsOpen() const { return isOpen; }

    // The four given fields, with the default price and level cap.
    void SetData(std::string id, std::string nameUpgrade, std::string descr, std::string icon);

    static void Describe(engine::FieldSet<UpgradeConfig>& f);

  private:
    std::string iD;
    std::string nameUpgrade;
    double cost = 0;
    std::string description;
    std::string icon;
    int32_t maxLevel = 0;
    bool isOpen = false;
};

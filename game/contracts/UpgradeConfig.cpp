/*
 * Fills an upgrade entry either from four strings plus fixed defaults, or through the field table
 * registered with the engine.
 */
#include "game/contracts/UpgradeConfig.h"

namespace vorsk {

// Leaves _isOpen as it was, so a newly constructed entry stays closed.
void UpgradeConfig::SetData(std::string id, std::string nameUpgrade, std::string descr, std::string icon) {
    _iD = std::move(id);
    _nameUpgrade = std::move(nameUpgrade);
    _description = std::move(descr);
    _icon = std::move(icon);
    _cost = 500;
    _maxLevel = 10;
}

void UpgradeConfig::Describe(engine::FieldSet<UpgradeConfig>& f) {
    // The registry knows the fields by these quoted names; they need not match the members'
    // spelling.
    f.Field("iD", &UpgradeConfig::_iD)
        .Field("nameUpgrade", &UpgradeConfig::_nameUpgrade)
        .Field("cost", &UpgradeConfig::_cost)
        .Field("description", &UpgradeConfig::_description)
        .Field("icon", &UpgradeConfig::_icon)
        .Field("maxLevel", &UpgradeConfig::_maxLevel)
        .Field("isOpen", &UpgradeConfig::_isOpen);
}

namespace {
const auto kRegistration = engine::RegisterStruct<UpgradeConfig>("UpgradeConfig", &UpgradeConfig::Describe);
}

}  // namespace vorsk

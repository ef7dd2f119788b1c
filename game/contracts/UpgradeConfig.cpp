#include "game/contracts/UpgradeConfig.h"

void UpgradeConfig::SetData(std::string id, std::string nameUpgrade_, std::string descr, std::string icon_) {
    iD = std::move(id);
    nameUpgrade = std::move(nameUpgrade_);
    description = std::move(descr);
    icon = std::move(icon_);
    cost = 500;
    maxLevel = 10;
}

void UpgradeConfig::Describe(engine::FieldSet<UpgradeConfig>& f) {
    f.Field("iD", &UpgradeConfig::iD)
        .Field("nameUpgrade", &UpgradeConfig::nameUpgrade)
        .Field("cost", &UpgradeConfig::cost)
        .Field("description", &UpgradeConfig::description)
        .Field("icon", &UpgradeConfig::icon)
        .Field("maxLevel", &UpgradeConfig::maxLevel)
        .Field("isOpen", &UpgradeConfig::isOpen);
}

namespace {
const auto kRegistration = engine::RegisterStruct<UpgradeConfig>("UpgradeConfig", &UpgradeConfig::Describe);
}

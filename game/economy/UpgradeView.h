#pragma once
// Shows a building's objects for the level of one of its upgrades, and animates a level just bought.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/contracts/UpgradeModel.h"
#include "game/economy/ScaleUpgrade.h"

namespace vorsk {

struct UpgradeLevelSetting {
    int32_t Order = 0;                                          // the level from which the setting applies
    std::vector<engine::Ref<engine::GameObject>> OpenObjects;   // present from that level on
    std::vector<engine::Ref<engine::GameObject>> CloseObjects;  // present below it
};

class UpgradeView : public engine::Component {
  public:
    ~UpgradeView() override;

    std::string id;
    std::vector<UpgradeLevelSetting> upgradeLevelSettings;

    const std::string& ID() const { return id; }
    void Init(std::shared_ptr<UpgradeModel> model);
    // Animates the setting whose order is the model's new level, if there is one.
    void ShowSequence();

    const std::shared_ptr<UpgradeModel>& upgradeModel() const { return _upgradeModel; }
    // The sequence started by the last level change (inert when none).
    const tween::Sequence& lastSequence() const { return _lastSequence; }

    void OnDestroy() override;

  private:
    void OnModelUpdate(const std::string& property);
    void StopListening();

    std::optional<ScaleUpgrade> _scaleUpgrade;
    std::shared_ptr<UpgradeModel> _upgradeModel;
    int _updateListener = 0;
    tween::Sequence _lastSequence;
};

}  // namespace vorsk

#pragma once
// One upgrade of a building: fixed data from its configuration, and the level bought so far,
// kept in the record NameBuild + "_" + ID.
#include <cstdint>
#include <string>

#include "game/contracts/SaveRecords.h"
#include "game/contracts/UpgradeConfig.h"
#include "ioc/Inject.h"
#include "kit/Model.h"
#include "persistence/ISaveService.h"

namespace vorsk {

class UpgradeModel : public Model, public ioc::Injectable {
  public:
    UpgradeModel() = default;
    ~UpgradeModel() override;

    ioc::Inject<ISaveService> savesService{"savesService"};

    const std::string& ID() const { return _id; }
    const std::string& NameUpgrade() const { return _nameUpgrade; }
    double Cost() const { return _cost; }
    const std::string& Description() const { return _description; }
    const std::string& Icon() const { return _icon; }
    int32_t MaxLevel() const { return _maxLevel; }
    bool IsOpen() const { return _isOpen; }
    // The owning tile's name.
    const std::string& NameBuild() const { return _nameBuild; }

    // Valid after LoadSaveData.
    int32_t CurrentLevel() const { return _saveData.LevelUpgrade; }
    void SetCurrentLevel(int32_t value);

    void SetDefault(const UpgradeConfig& config, const std::string& nameBuild);
    // Reads the record buildId + "_" + ID, or writes a new one at level 0; then saves at every
    // save-all, and at every periodic save after a change.
    void LoadSaveData(const std::string& buildId);

    std::string SaveKey(const std::string& buildId) const { return buildId + "_" + _id; }

  private:
    std::string _id;
    std::string _nameUpgrade;
    double _cost = 0;
    std::string _description;
    std::string _icon;
    int32_t _maxLevel = 0;
    bool _isOpen = false;
    std::string _nameBuild;
    SaveDataUpgrade _saveData;
    void Save(const std::string& key);
    void StopSaving();

    std::shared_ptr<ISaveService> _saveSource;
    int _saveAllListener = 0;
    int _saveChangedListener = 0;
    bool _changed = false;  // since the record was last written
};

}  // namespace vorsk

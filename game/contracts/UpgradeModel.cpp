#include "game/contracts/UpgradeModel.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/Log.h"

namespace vorsk {

UpgradeModel::~UpgradeModel() {
    if (_saveSource && _saveAllListener) _saveSource->OnSaveAll().Remove(_saveAllListener);
}

void UpgradeModel::SetCurrentLevel(int32_t value) {
    _saveData.LevelUpgrade = value;
    _update.Invoke("CurrentLevel");
}

void UpgradeModel::SetDefault(const UpgradeConfig& config, const std::string& nameBuild) {
    _id = config.ID();
    _nameUpgrade = config.NameUpgrade();
    _cost = config.Cost();
    _description = config.Description();
    _icon = config.Icon();
    _maxLevel = config.MaxLevel();
    _isOpen = config.IsOpen();
    _nameBuild = nameBuild;
}

void UpgradeModel::LoadSaveData(const std::string& buildId) {
    const std::string key = SaveKey(buildId);
    if (_saveSource && _saveAllListener) _saveSource->OnSaveAll().Remove(_saveAllListener);
    _saveAllListener = 0;
    _saveSource = savesService.ptr();
    if (!_saveSource) {
        engine::Log::Error("UpgradeModel " + key +
                           " has no save service: its record is neither read nor written");
        _saveData = SaveDataUpgrade{};
        return;
    }
    std::optional<SaveDataUpgrade> loaded;
    if (_saveSource->TryToLoad(key, loaded, false, ".data")) {
        _saveData = *loaded;
        int32_t level = std::clamp(_saveData.LevelUpgrade, 0, std::max(_maxLevel, 0));
        if (level != _saveData.LevelUpgrade) {
            engine::Log::Warning("UpgradeModel " + key + ": the saved level " +
                                 std::to_string(_saveData.LevelUpgrade) + " is outside 0.." +
                                 std::to_string(_maxLevel) + "; it counts as " + std::to_string(level));
            _saveData.LevelUpgrade = level;
        }
    } else {
        _saveData = SaveDataUpgrade{};
        _saveSource->Save(_saveData, key, false, ".data");
    }
    _saveAllListener =
        _saveSource->OnSaveAll().Add([this, key] { _saveSource->Save(_saveData, key, false, ".data"); });
}

}  // namespace vorsk

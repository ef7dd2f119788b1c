/*
 * Holds one upgrade's configured data and its bought level, and keeps the level in a record of its
 * own. SetDefault comes first, since it supplies both the ID used in the record's key and the cap
 * that a loaded level is checked against. LoadSaveData then reads or creates the record and adds
 * the listeners that write it on later save events.
 */
#include "game/contracts/UpgradeModel.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/Log.h"

namespace vorsk {

UpgradeModel::~UpgradeModel() {
    StopSaving();
}

void UpgradeModel::StopSaving() {
    if (_saveSource) {
        _saveSource->OnSaveAll().Remove(_saveAllListener);
        _saveSource->OnSaveChanged().Remove(_saveChangedListener);
    }
    _saveAllListener = _saveChangedListener = 0;
}

void UpgradeModel::Save(const std::string& key) {
    _changed = false;
    _saveSource->Save(_saveData, key, false, ".data");
}

// Stores the level as given; BuyUpgrade tests the cap before it calls this.
void UpgradeModel::SetCurrentLevel(int32_t value) {
    if (_saveData.LevelUpgrade != value) _changed = true;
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
    // Detaches from the old source while _saveSource still points to it, so a second load does not
    // save twice.
    StopSaving();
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
        // With a cap of 10, a saved 14 becomes 10 and a saved -2 becomes 0. A negative cap is
        // taken as 0, because std::clamp requires an upper bound not below the lower one.
        int32_t level = std::clamp(_saveData.LevelUpgrade, 0, std::max(_maxLevel, 0));
        if (level != _saveData.LevelUpgrade) {
            engine::Log::Warning("UpgradeModel " + key + ": the saved level " +
                                 std::to_string(_saveData.LevelUpgrade) + " is outside 0.." +
                                 std::to_string(_maxLevel) + "; it counts as " + std::to_string(level));
            _saveData.LevelUpgrade = level;
        }
    } else {
        _saveData = SaveDataUpgrade{};
        Save(key);
    }
    _changed = false;
    // The key is captured by copy because the listener runs after this local is gone.
    _saveAllListener = _saveSource->OnSaveAll().Add([this, key] { Save(key); });
    _saveChangedListener = _saveSource->OnSaveChanged().Add([this, key] {
        if (_changed) Save(key);
    });
}

}  // namespace vorsk

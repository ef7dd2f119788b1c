/*
 * Ties a building's fixed data and its reached state to one record of the save service. SetDefault
 * must run before LoadSaveData, because the configured name is the key of that record. Loading
 * reads or creates the record and then adds two listeners that write it at later save events,
 * until StopSaving removes them. SetCurrentState writes nothing itself: it marks the record as
 * changed and raises the update event.
 */
#include "game/contracts/TileModel.h"

#include <optional>

#include "engine/core/Log.h"

namespace vorsk {

TileModel::~TileModel() {
    // Both listeners capture this, so they must be removed before the model's memory goes.
    StopSaving();
}

void TileModel::StopSaving() {
    if (_saveSource) {
        _saveSource->OnSaveAll().Remove(_saveAllListener);
        _saveSource->OnSaveChanged().Remove(_saveChangedListener);
    }
    _saveAllListener = _saveChangedListener = 0;
}

void TileModel::Save() {
    _changed = false;
    _saveSource->Save(_saveData, _nameBuild, false, ".data");
}

void TileModel::SetCurrentState(TileState value) {
    // Setting the same state again causes no extra periodic write, but the event below is still
    // raised.
    if (_saveData.IndexState != static_cast<int32_t>(value)) _changed = true;
    _saveData.IndexState = static_cast<int32_t>(value);
    _update.Invoke("CurrentState");
}

void TileModel::SetDefault(const TileConfig& tileConfig) {
    UpgradeModels.clear();
    _tileType = tileConfig.TileType();
    _nameBuild = tileConfig.NameBuild();
    _description = tileConfig.Description();
    _displayName = tileConfig.DisplayName();
}

std::shared_ptr<UpgradeModel> TileModel::GetUpgrade(const std::string& id) const {
    for (const auto& upgrade : UpgradeModels)
        if (upgrade && upgrade->ID() == id) return upgrade;
    return nullptr;
}

void TileModel::LoadSaveData() {
    // Comes before _saveSource is replaced: the handles belong to the old source, and a repeated
    // load would otherwise leave two pairs of listeners.
    StopSaving();
    _saveSource = savesService.ptr();
    if (!_saveSource) {
        engine::Log::Error("TileModel " + _nameBuild +
                           " has no save service: its record is neither read nor written");
        _saveData = SaveDataTile{};
        return;
    }
    std::optional<SaveDataTile> loaded;
    if (_saveSource->TryToLoad(_nameBuild, loaded, false, ".data")) {
        _saveData = *loaded;
    } else {
        _saveData = SaveDataTile{};
        Save();
    }
    _changed = false;
    _saveAllListener = _saveSource->OnSaveAll().Add([this] { Save(); });
    _saveChangedListener = _saveSource->OnSaveChanged().Add([this] {
        if (_changed) Save();
    });
}

}  // namespace vorsk

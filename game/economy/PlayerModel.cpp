#include "game/economy/PlayerModel.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Log.h"

namespace vorsk {

namespace {
// The larger of the value and 0; a value that is not a number counts as 0.
double NotBelowZero(double value) {
    return value > 0 ? value : 0;
}
}  // namespace

PlayerModel::PlayerModel()
    : _coinsKey("coins", [this] { return nlohmann::json(_saves.coinsAmount); }),
      _firstLaunchKey("isFirstLaunch", [this] { return nlohmann::json(_saves.isFirstLaunch); }) {}

PlayerModel::~PlayerModel() {
    if (_saveSource) {
        _saveSource->OnSaveAll().Remove(_saveAllListener);
        _saveSource->OnSaveChanged().Remove(_saveChangedListener);
    }
    if (_quitSource && _quitListener) _quitSource->OnApplicationQuitEvent().Remove(_quitListener);
}

void PlayerModel::SetCoinsAmount(double value) {
    if (std::isfinite(value)) {
        const double stored = NotBelowZero(value);
        if (stored != _saves.coinsAmount) _changed = true;
        _saves.coinsAmount = stored;
    } else {  // an overflowing sum must not reach the snapshot or the save as infinity
        engine::Log::Warning("PlayerModel: coins " + std::to_string(value) + " are not a finite amount; " +
                             "they stay " + std::to_string(_saves.coinsAmount));
    }
    _update.Invoke("Coins");
}

void PlayerModel::SetIsFirstLaunch(bool value) {
    if (value != _saves.isFirstLaunch) _changed = true;
    _saves.isFirstLaunch = value;
}

void PlayerModel::Save() {
    _changed = false;
    if (_saveSource) _saveSource->Save(_saves, kSaveKey, false, ".data");
}

void PlayerModel::EndFirstLaunchAtQuit() {
    _quitSource = EventsProvider.ptr();
    // The save service may have written the record for this quit already, with the flag still
    // true; written again here, so the next launch does not read a first one.
    if (_quitSource)
        _quitListener = _quitSource->OnApplicationQuitEvent().Add([this] {
            _saves.isFirstLaunch = false;
            Save();
        });
}

void PlayerModel::PostConstruct() {
    if (_constructed) return;
    _constructed = true;
    _saveSource = savesService.ptr();
    if (!_saveSource)
        engine::Log::Error("PlayerModel has no save service: its record is neither read nor written");

    std::optional<SaveData> loaded;
    if (_saveSource && _saveSource->TryToLoad(kSaveKey, loaded, false, ".data")) {
        _saves = *loaded;
        if (_saves.coinsAmount < 0) {
            engine::Log::Warning("PlayerModel: the saved coins " + std::to_string(_saves.coinsAmount) +
                                 " are below zero; they count as 0");
            _saves.coinsAmount = 0;
        }
        // A first launch that ended without a quit (killed after a save) goes on until one, or
        // every later launch would be a first one.
        if (_saves.isFirstLaunch) EndFirstLaunchAtQuit();
    } else {
        _saves = SaveData{};
        // Written at once, so the file holds the flag false: the next launch is not a first one.
        Save();
        _saves.isFirstLaunch = true;
        EndFirstLaunchAtQuit();
    }
    if (_saveSource) {
        _saveAllListener = _saveSource->OnSaveAll().Add([this] { Save(); });
        _saveChangedListener = _saveSource->OnSaveChanged().Add([this] {
            if (_changed) Save();
        });
    }
}

}  // namespace vorsk

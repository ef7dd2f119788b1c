/*
 * Loads the visitor count once, raises it per visitor and writes it back at each save-all. The
 * save listener captures this object, so the destructor has to remove it.
 */
#include "game/economy/VisitorStatsModel.h"

#include <limits>
#include <optional>

namespace vorsk {

VisitorStatsModel::VisitorStatsModel()
    : _snapshotKey("visitorsServed", [this] { return nlohmann::json(_saves.VisitorsServed); }) {}

VisitorStatsModel::~VisitorStatsModel() {
    if (_saveSource && _saveAllListener) _saveSource->OnSaveAll().Remove(_saveAllListener);
}

void VisitorStatsModel::PostConstruct() {
    if (_saveSource) return;
    _saveSource = savesService.ptr();
    if (!_saveSource) return;
    std::optional<SaveDataVisitors> loaded;
    if (_saveSource->TryToLoad(kSaveKey, loaded, false, ".data")) _saves = *loaded;
    _saveAllListener =
        _saveSource->OnSaveAll().Add([this] { _saveSource->Save(_saves, kSaveKey, false, ".data"); });
}

void VisitorStatsModel::AddVisitorServed() {
    // The count stops at the int32_t maximum, because signed overflow is undefined; listeners are
    // notified even then.
    if (_saves.VisitorsServed < std::numeric_limits<int32_t>::max()) ++_saves.VisitorsServed;
    _update.Invoke("VisitorsServed");
}

}  // namespace vorsk

/*
 * Keeps the visitor count in a save record and fires an event at every added visitor. savesService
 * has to be bound before PostConstruct runs, since that is where the record is loaded and the
 * save-all hooked.
 */
#pragma once
// The visitors served so far, saved with every other record (at every save-all).
#include <memory>

#include "engine/core/Snapshot.h"
#include "game/contracts/IVisitorStats.h"
#include "ioc/Inject.h"
#include "persistence/ISaveService.h"

namespace vorsk {

class VisitorStatsModel : public IVisitorStats {
  public:
    static constexpr const char* kSaveKey = "VisitorStats";

    VisitorStatsModel();
    ~VisitorStatsModel() override;
    // Copying is barred because the save-all listener and the snapshot key both capture this
    // object's address.
    VisitorStatsModel(const VisitorStatsModel&) = delete;
    VisitorStatsModel& operator=(const VisitorStatsModel&) = delete;

    ioc::Inject<ISaveService> savesService{"savesService"};
    void PostConstruct();

    int64_t VisitorsServed() const override { return _saves.VisitorsServed; }
    void AddVisitorServed() override;

    engine::Event<std::string>& Update() override { return _update; }
    void OnUpdateModel(const std::string&) override {}

  private:
    engine::Event<std::string> _update;
    SaveDataVisitors _saves;
    std::shared_ptr<ISaveService> _saveSource;
    int _saveAllListener = 0;
    engine::SnapshotKey _snapshotKey;
};

}  // namespace vorsk

#pragma once
// The player's coins and first-launch flag, kept in the "PlayerModel" record.
#include "engine/core/Snapshot.h"
#include "game/contracts/ICurrencyHolder.h"
#include "game/contracts/SaveRecords.h"
#include "ioc/Inject.h"
#include "kit/Model.h"
#include "persistence/ISaveService.h"
#include "utilities/ILumenEventsProvider.h"

namespace vorsk {

// A model through IGamePlayer: Model derives from IModel non-virtually, which the interfaces
// (each an IModel) cannot share, so the change event is its own here.
class PlayerModel : public IGamePlayer {
  public:
    static constexpr const char* kSaveKey = "PlayerModel";

    PlayerModel();
    ~PlayerModel() override;
    PlayerModel(const PlayerModel&) = delete;
    PlayerModel& operator=(const PlayerModel&) = delete;

    ioc::Inject<ISaveService> savesService{"savesService"};
    ioc::Inject<ILumenEventsProvider> EventsProvider{"EventsProvider"};

    // Runs once, right after creation and injection: loads the record or starts a new one.
    void PostConstruct();

    double coinsAmount() const override { return _saves.coinsAmount; }
    void SetCoinsAmount(double value) override;
    bool IsFirstLaunch() const override { return _saves.isFirstLaunch; }
    void SetIsFirstLaunch(bool value) override;

    engine::Event<std::string>& Update() override { return _update; }
    void OnUpdateModel(const std::string&) override {}

  private:
    void Save();
    void EndFirstLaunchAtQuit();

    engine::Event<std::string> _update;
    SaveData _saves;
    std::shared_ptr<ISaveService> _saveSource;
    std::shared_ptr<ILumenEventsProvider> _quitSource;
    int _saveAllListener = 0;
    int _saveChangedListener = 0;
    int _quitListener = 0;
    bool _changed = false;  // since the record was last written
    bool _constructed = false;
    engine::SnapshotKey _coinsKey;
    engine::SnapshotKey _firstLaunchKey;
};

}  // namespace vorsk

#pragma once
// One building: fixed data from its configuration, the state it has reached (kept in the record
// named after the building) and the models of its upgrades.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/contracts/SaveRecords.h"
#include "game/contracts/TileConfig.h"
#include "game/contracts/TileType.h"
#include "game/contracts/UpgradeModel.h"
#include "ioc/Inject.h"
#include "kit/Model.h"
#include "persistence/ISaveService.h"

namespace vorsk {

class TileModel : public Model, public ioc::Injectable {
  public:
    TileModel() = default;
    ~TileModel() override;

    // Raised by the upgrade popup when it opens on this tile and when it closes.
    engine::Event<> OnSelect;
    engine::Event<> OnDeselect;

    ioc::Inject<ISaveService> savesService{"savesService"};

    vorsk::TileType TileType() const { return _tileType; }
    const std::string& NameBuild() const { return _nameBuild; }
    const std::string& Description() const { return _description; }
    const std::string& DisplayName() const { return _displayName; }

    // Filled in configuration order by the boot command.
    std::vector<std::shared_ptr<UpgradeModel>> UpgradeModels;

    // Valid after LoadSaveData.
    TileState CurrentState() const { return static_cast<TileState>(_saveData.IndexState); }
    void SetCurrentState(TileState value);

    void SetDefault(const TileConfig& tileConfig);
    // The first upgrade whose ID is exactly `id`, or null.
    std::shared_ptr<UpgradeModel> GetUpgrade(const std::string& id) const;
    // Reads the record NameBuild, or writes a new one in Radiation; then saves at every save-all,
    // and at every periodic save after a change.
    void LoadSaveData();

  private:
    vorsk::TileType _tileType = vorsk::TileType::FerrisWheel;
    std::string _nameBuild;
    std::string _description;
    std::string _displayName;
    SaveDataTile _saveData;
    void Save();
    void StopSaving();

    std::shared_ptr<ISaveService> _saveSource;
    int _saveAllListener = 0;
    int _saveChangedListener = 0;
    bool _changed = false;  // since the record was last written
};

}  // namespace vorsk

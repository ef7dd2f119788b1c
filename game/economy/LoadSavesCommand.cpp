#include "game/economy/LoadSavesCommand.h"

#include "engine/core/Log.h"

namespace vorsk {

void LoadSavesCommand::Load(vorsk::ProductionData& production) {
    for (const auto& tile : production.AllTiles()) {
        if (!tile) continue;
        tile->LoadSaveData();
        for (const auto& upgrade : tile->UpgradeModels)
            if (upgrade) upgrade->LoadSaveData(tile->NameBuild());
    }
}

void LoadSavesCommand::Execute() {
    if (!ProductionData) {
        engine::Log::Error("LoadSavesCommand has no ProductionData: no record is loaded");
        return;
    }
    Load(*ProductionData);
}

}  // namespace vorsk

/*
 * Loads the saved records into tile and upgrade models that already exist, so it has to run after
 * LoadTileConfigsCommand. It first gathers the distinct save services of the models, then opens
 * one batch on each, and loads the models while those batches are open.
 */
#include "game/economy/LoadSavesCommand.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "persistence/ISaveService.h"

namespace vorsk {

void LoadSavesCommand::Load(vorsk::ProductionData& production) {
    // A first run writes every default record: one round of syncs for all of them, not two each.
    std::vector<ISaveService*> services;
    // Compares services by address, so a service shared by many models gets a single batch.
    auto note = [&services](const std::shared_ptr<ISaveService>& saves) {
        if (saves && std::find(services.begin(), services.end(), saves.get()) == services.end())
            services.push_back(saves.get());
    };
    for (const auto& tile : production.AllTiles()) {
        if (!tile) continue;
        note(tile->savesService.ptr());
        for (const auto& upgrade : tile->UpgradeModels)
            if (upgrade) note(upgrade->savesService.ptr());
    }
    // Declared before the loading loop so that the batches last until the function returns, after
    // the last load.
    std::vector<std::unique_ptr<SaveBatch>> batches;
    for (ISaveService* saves : services) batches.push_back(std::make_unique<SaveBatch>(saves));
    for (const auto& tile : production.AllTiles()) {
        if (!tile) continue;
        tile->LoadSaveData();
        // The tile's name is the first part of the upgrade's key: tile "Hotel" and ID "wifi" give
        // "Hotel_wifi".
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

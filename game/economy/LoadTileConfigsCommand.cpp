/*
 * Turns tile configurations into models and adds them to the production list, leaving their
 * records to LoadSavesCommand. Execute gathers the configurations and the binder; Build checks
 * each configuration, makes its tile, and then makes the upgrades in configuration order. Each
 * model gets its defaults first and its services second, and both must be in place before its
 * record can be loaded.
 */
#include "game/economy/LoadTileConfigsCommand.h"

#include <set>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "game/contracts/Creator.h"

namespace vorsk {

void LoadTileConfigsCommand::Build(vorsk::ProductionData& production,
                                   const std::vector<std::shared_ptr<TileConfig>>& configs,
                                   const std::function<void(ioc::Injectable&)>& inject) {
    Creator<TileModel> tiles;
    Creator<UpgradeModel> upgrades;
    // Lives for one call, so names are compared within this list of configurations and not with
    // tiles already in production.
    std::set<std::string> names;
    for (const auto& config : configs) {
        if (!config) continue;
        std::string where = config->resourcePath().empty() ? config->NameBuild() : config->resourcePath();
        std::string problem = config->Problem();
        // The name is taken only when the configuration has no other problem, so a rejected one
        // does not block a later valid tile of the same name.
        if (problem.empty() && !names.insert(config->NameBuild()).second)
            problem = "nameBuild \"" + config->NameBuild() + "\" is already used by another tile";
        if (!problem.empty()) {
            // Two tiles on one save key would overwrite each other's progress.
            engine::Log::Error("Tile configuration " + where + " is skipped: " + problem);
            continue;
        }
        auto tile = tiles.FactoryMethod();
        tile->SetDefault(*config);
        production.AddTile(tile);
        if (inject) inject(*tile);
        for (const auto& upgradeConfig : config->UpgradeConfigs()) {
            auto upgrade = upgrades.FactoryMethod();
            upgrade->SetDefault(upgradeConfig, config->NameBuild());
            if (inject) inject(*upgrade);
            // Moved last, since the pointer is empty afterwards.
            tile->UpgradeModels.push_back(std::move(upgrade));
        }
    }
}

void LoadTileConfigsCommand::Execute() {
    if (!ProductionData) {
        engine::Log::Error("LoadTileConfigsCommand has no ProductionData: no tile is made");
        return;
    }
    auto configs = engine::Resources::LoadAll<TileConfig>(kFolder);
    if (configs.empty()) return;
    ioc::InjectionBinder* binder = injectionBinder.get();
    // The tiles are still built without a binder; each model then reports its absent save service
    // when it loads.
    if (!binder)
        engine::Log::Error("LoadTileConfigsCommand has no injection binder: the tile models get no services");
    Build(*ProductionData, configs, [binder](ioc::Injectable& model) {
        if (binder) binder->InjectInto(model, typeid(model));
    });
}

}  // namespace vorsk

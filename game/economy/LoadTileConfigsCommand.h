#pragma once
// Boot: one tile model per tile configuration in "Configs/Tiles", each with its upgrade models.
// No record is loaded here.
#include <functional>
#include <memory>
#include <vector>

#include "game/contracts/TileConfig.h"
#include "game/economy/ProductionData.h"
#include "ioc/Command.h"
#include "ioc/Inject.h"
#include "ioc/InjectionBinder.h"

namespace vorsk {

class LoadTileConfigsCommand : public ioc::Command {
  public:
    static constexpr const char* kFolder = "Configs/Tiles";

    ioc::Inject<vorsk::ProductionData> ProductionData{"ProductionData"};
    // The container itself, to inject the models it makes.
    ioc::Inject<ioc::InjectionBinder> injectionBinder{"injectionBinder"};

    void Execute() override;

    // Builds the models of `configs` in order into `production`; `inject` gives each model its
    // services. A configuration that cannot make a tile, or whose name another one already took,
    // is reported and skipped.
    static void Build(vorsk::ProductionData& production,
                      const std::vector<std::shared_ptr<TileConfig>>& configs,
                      const std::function<void(ioc::Injectable&)>& inject);
};

}  // namespace vorsk

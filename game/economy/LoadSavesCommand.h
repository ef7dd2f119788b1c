#pragma once
// Boot: every tile model, then each of its upgrades, reads its record.
#include "game/economy/ProductionData.h"
#include "ioc/Command.h"
#include "ioc/Inject.h"

namespace vorsk {

class LoadSavesCommand : public ioc::Command {
  public:
    ioc::Inject<vorsk::ProductionData> ProductionData{"ProductionData"};

    void Execute() override;
    static void Load(vorsk::ProductionData& production);
};

}  // namespace vorsk

#include "game/economy/GeneralInstaller.h"

#include "engine/assets/Registry.h"
#include "game/contracts/ICurrencyHolder.h"
#include "game/economy/InteractionManager.h"
#include "game/economy/LoadSavesCommand.h"
#include "game/economy/LoadTileConfigsCommand.h"
#include "game/economy/PlayerModel.h"
#include "game/economy/ProductionData.h"
#include "game/economy/VisitorStatsModel.h"

namespace vorsk {

GeneralInstaller::GeneralInstaller() {
    bootSequenceCommands = std::vector<CommandType>{CommandType::Of<LoadTileConfigsCommand>(),
                                                    CommandType::Of<LoadSavesCommand>()};
}

void GeneralInstaller::MapInjections() {
    InjectionBinder->Bind<ICurrencyHolder, IGamePlayer, IFirstLaunch>()
        .To<PlayerModel>()
        .ToSingleton()
        .CrossContext();
    InjectionBinder->Bind<ProductionData>().To<ProductionData>().ToSingleton().CrossContext();
    InjectionBinder->Bind<IVisitorStats>().To<VisitorStatsModel>().ToSingleton().CrossContext();
    InjectionBinder->Bind<InteractionManager>().To<InteractionManager>().ToSingleton().CrossContext();
    // The boot command injects the models it makes through the container; until the container
    // offers its own binder for injection, this context offers it.
    if (!InjectionBinder->HasBinding<ioc::InjectionBinder>())
        InjectionBinder->Bind<ioc::InjectionBinder>().ToValue(*InjectionBinder);
}

namespace {
// Its priority fields come from the registered Installer base.
const auto kRegistration = engine::RegisterComponent<GeneralInstaller, Installer>("GeneralInstaller");
}  // namespace

}  // namespace vorsk

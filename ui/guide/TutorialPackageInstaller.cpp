/*
 * Replaces the bindings of the tutorial's interfaces with cross-context singletons, and registers
 * the installer by name as a component.
 */
#include "ui/guide/TutorialPackageInstaller.h"

#include "engine/assets/Registry.h"
#include "ioc/InjectionBinder.h"
#include "ui/guide/GameTutorialService.h"
#include "ui/guide/TutorialComponents.h"

namespace vorsk {

void TutorialPackageInstaller::MapInjections() {
    // One binding serves the interface and the concrete class. TutorialDirector casts the injected
    // ITutorialService to GameTutorialService, so with another implementation here that cast gives
    // null.
    InjectionBinder->Rebind<ITutorialService, GameTutorialService>()
        .To<GameTutorialService>()
        .ToSingleton()
        .CrossContext();
    InjectionBinder->Rebind<ITutorialComponentsService>()
        .To<TutorialComponentsService>()
        .ToSingleton()
        .CrossContext();
    InjectionBinder->Rebind<ITutorialUtilitiesService>()
        .To<TutorialUtilitiesService>()
        .ToSingleton()
        .CrossContext();
}

namespace {
const auto kRegistration =
    engine::RegisterComponent<TutorialPackageInstaller, Installer>("TutorialPackageInstaller");
}  // namespace

}  // namespace vorsk

#include "persistence/SavePackageInstaller.h"

#include "engine/assets/Registry.h"
#include "persistence/ISaveService.h"
#include "persistence/LocalStorageSaveService.h"

namespace vorsk {

void SavePackageInstaller::MapInjections() {
    InjectionBinder->Rebind<ISaveService>().To<LocalStorageSaveService>().ToSingleton().CrossContext();
    // A second, separate instance under its own type.
    InjectionBinder->Rebind<LocalStorageSaveService>()
        .To<LocalStorageSaveService>()
        .ToSingleton()
        .CrossContext();
}

namespace {
// Its priority fields come from the registered Installer base.
const auto kRegistration = engine::RegisterComponent<SavePackageInstaller, Installer>("SavePackageInstaller");
}  // namespace

}  // namespace vorsk

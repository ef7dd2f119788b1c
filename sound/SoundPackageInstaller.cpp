/*
 * Binds ISoundOperationsService to SoundService as a cross-context singleton, and registers the
 * installer by name during static initialisation.
 */
#include "sound/SoundPackageInstaller.h"

#include "engine/assets/Registry.h"
#include "sound/SoundService.h"

namespace vorsk {

void SoundPackageInstaller::MapInjections() {
    InjectionBinder->Rebind<ISoundOperationsService>().To<SoundService>().ToSingleton().CrossContext();
}

namespace {
const auto kRegistration =
    engine::RegisterComponent<SoundPackageInstaller, Installer>("SoundPackageInstaller");
}  // namespace

}  // namespace vorsk

/*
 * Rebinds the coroutine and Lumen event provider interfaces to their concrete classes, both as
 * cross-context singletons, when MapInjections runs.
 */
#include "utilities/UtilitiesPackageInstaller.h"

#include "utilities/CoroutineProvider.h"
#include "utilities/ICoroutineProvider.h"
#include "utilities/ILumenEventsProvider.h"
#include "utilities/LumenEventsProvider.h"

namespace vorsk {

void UtilitiesPackageInstaller::MapInjections() {
    InjectionBinder->Rebind<ICoroutineProvider>().To<CoroutineProvider>().ToSingleton().CrossContext();
    InjectionBinder->Rebind<ILumenEventsProvider>().To<LumenEventsProvider>().ToSingleton().CrossContext();
}

}  // namespace vorsk

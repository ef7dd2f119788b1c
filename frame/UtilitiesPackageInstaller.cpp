/*
 * Binds the coroutine and event provider interfaces to singletons shared across contexts. Both
 * bindings depend on the two provider headers being present at build time; without either one,
 * MapInjections compiles to an empty body.
 */
#include "frame/UtilitiesPackageInstaller.h"

#if __has_include("utilities/CoroutineProvider.h") && __has_include("utilities/LumenEventsProvider.h")
#define VORSK_FRAME_HAS_PROVIDERS 1
#include "utilities/CoroutineProvider.h"
#include "utilities/ICoroutineProvider.h"
#include "utilities/ILumenEventsProvider.h"
#include "utilities/LumenEventsProvider.h"
#endif

void UtilitiesPackageInstaller::MapInjections() {
#if VORSK_FRAME_HAS_PROVIDERS
    InjectionBinder->Rebind<ICoroutineProvider>().To<CoroutineProvider>().ToSingleton().CrossContext();
    InjectionBinder->Rebind<ILumenEventsProvider>().To<LumenEventsProvider>().ToSingleton().CrossContext();
#endif
}

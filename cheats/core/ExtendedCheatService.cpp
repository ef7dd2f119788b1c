/*
 * Fills the marked fields before PostConstruct, which may rely on them; without a binder neither
 * step runs.
 */
#include "cheats/core/ExtendedCheatService.h"

#include "ioc/InjectionBinder.h"

namespace vorsk {

void ExtendedCheatService::ClassInstanceHandler(CheatInstance& instance) {
    if (!_binder) return;
    _binder->InjectFields(instance.Fields, *instance.Type);
    if (instance.PostConstruct) instance.PostConstruct();
}

}  // namespace vorsk

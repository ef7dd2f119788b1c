/*
 * Gives a module the pointer to its core and registers both module base types with the engine
 * during static initialisation, before any are looked up.
 */
#include "sdk/core/ModuleTemplate.h"

#include "engine/assets/Registry.h"

namespace vorsk {

namespace OrvikSDK {

void ModuleTemplate::SetBundleCore(ModuleHost* bundleCore) {
    core = bundleCore;
}

namespace {
const auto regTemplate = engine::RegisterComponent<ModuleTemplate>("OrvikSDK.ModuleTemplate");
const auto regWithConsent =
    engine::RegisterComponent<ModuleWithConsent, ModuleTemplate>("OrvikSDK.ModuleWithConsent");
}  // namespace

}  // namespace OrvikSDK

}  // namespace vorsk

// Scene data names of the kit's components.
#include "engine/assets/Registry.h"
#include "kit/DebugView.h"
#include "kit/Installer.h"
#include "kit/InstallerContextView.h"
#include "kit/LazyInjectEngine.h"

namespace vorsk {

namespace {

// These strings are matched against scene data, so renaming the C++ class or its members must
// leave them unchanged.
const auto regInstaller = engine::RegisterComponent<Installer>("Installer", [](auto& f) {
    f.Field("_priority", &Installer::_priority);
    f.Field("_overridePriority", &Installer::_overridePriority);
});

// The order of this list matters: mapBindings derives default priorities from it.
const auto regContextView = engine::RegisterComponent<InstallerContextView>(
    "InstallerContextView", [](auto& f) { f.Field("Installers", &InstallerContextView::Installers); });

// Registered without fields, as the class declares nothing to author.
const auto regDebugView = engine::RegisterComponent<DebugView>("DebugView");

const auto regLazyInject = engine::RegisterComponent<LazyInjectEngine>("LazyInjectEngine");

}  // namespace

}  // namespace vorsk

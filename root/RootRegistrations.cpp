// Scene data name of the application root.
#include "engine/assets/Registry.h"
#include "kit/InstallerContextView.h"
#include "root/AppRoot.h"

namespace vorsk {

namespace {

const auto regAppRoot = engine::RegisterComponent<AppRoot, InstallerContextView>("AppRoot");

}  // namespace

}  // namespace vorsk

// Scene data name of the application root.
#include "engine/assets/Registry.h"
#include "root/AppRoot.h"
#include "kit/InstallerContextView.h"

namespace {

const auto regAppRoot = engine::RegisterComponent<AppRoot, InstallerContextView>("AppRoot");

}  // namespace

// Scene data name of the utilities package.
#include "engine/assets/Registry.h"
#include "kit/Installer.h"
#include "utilities/UtilitiesPackageInstaller.h"

namespace vorsk {

namespace {

const auto regUtilities =
    engine::RegisterComponent<UtilitiesPackageInstaller, Installer>("UtilitiesPackageInstaller");

}  // namespace

}  // namespace vorsk

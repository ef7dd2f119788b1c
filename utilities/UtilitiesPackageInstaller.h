#pragma once
// Replaces the routine and application-event fallbacks by the real providers.
#include "kit/Installer.h"

namespace vorsk {

class UtilitiesPackageInstaller : public Installer {
  protected:
    void MapInjections() override;
    void MapMediators() override {}
    void MapCommands() override {}
};

}  // namespace vorsk

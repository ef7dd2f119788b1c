#pragma once
// Binds the local save service for every context; no boot commands.
#include "kit/Installer.h"

namespace vorsk {

class SavePackageInstaller : public Installer {
  protected:
    void MapInjections() override;
    void MapMediators() override {}
    void MapCommands() override {}
};

}  // namespace vorsk

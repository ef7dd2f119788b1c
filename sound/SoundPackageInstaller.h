#pragma once
// Rebinds the sound service for every context; no boot commands.
#include "kit/Installer.h"

namespace vorsk {

class SoundPackageInstaller : public Installer {
  protected:
    void MapInjections() override;
    void MapMediators() override {}
    void MapCommands() override {}
};

}  // namespace vorsk

#pragma once
// The tutorial package: replaces the three tutorial fallbacks with the first-minute tutorial.
#include "kit/Installer.h"

namespace vorsk {

class TutorialPackageInstaller : public Installer {
  protected:
    void MapInjections() override;
    void MapMediators() override {}
    void MapCommands() override {}
};

}  // namespace vorsk

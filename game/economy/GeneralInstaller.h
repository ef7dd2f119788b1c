#pragma once
// The game's package on the application root: the player model, the tiles' list and the tap
// router for every context, and the two boot commands that build and load the tile models.
#include "kit/Installer.h"

namespace vorsk {

class GeneralInstaller : public Installer {
  public:
    GeneralInstaller();

  protected:
    void MapInjections() override;
    void MapMediators() override {}
    void MapCommands() override {}
};

}  // namespace vorsk

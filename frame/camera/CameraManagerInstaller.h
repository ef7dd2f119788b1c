#pragma once
// The camera package: replaces the camera fallback with the real service, created during boot.
#include "kit/Installer.h"

namespace vorsk {

class CameraManagerInstaller : public Installer {
  public:
    CameraManagerInstaller();

  protected:
    void MapInjections() override;
    void MapMediators() override {}
    void MapCommands() override {}
};

}  // namespace vorsk

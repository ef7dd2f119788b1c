#pragma once
// Binds the SDK provider in place of the analytics fallback and creates it during the boot.
#include "kit/Installer.h"

namespace vorsk {

class SDKBundlePackageInstaller : public Installer {
  public:
    SDKBundlePackageInstaller();

  protected:
    void MapInjections() override;
    void MapMediators() override {}
    void MapCommands() override {}
};

}  // namespace vorsk

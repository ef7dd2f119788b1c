#pragma once
// The window package: the eight window signals and every window service, each a cross-context
// single instance, replacing the application context's do-nothing fallbacks.
#include "kit/Installer.h"

namespace vorsk {

class WindowsPackageInstaller : public Installer {
  public:
    WindowsPackageInstaller();

    // Every binding of the package (used by MapInjections; tests bind through it too).
    static void Bind(ioc::InjectionBinder& binder);

  protected:
    void MapInjections() override;
    void MapMediators() override {}
    void MapCommands() override {}
};

}  // namespace vorsk

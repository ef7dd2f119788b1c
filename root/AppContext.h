#pragma once
// The application context: binds a fallback for every framework service (when it is the first
// context), adds the utilities package in code, installs the packages listed on the root, loads
// the next scene after the boot commands, and keeps its root alive across scene loads.
#include "kit/InstallerContext.h"

namespace vorsk {

class AppContext : public InstallerContext {
  public:
    explicit AppContext(ioc::ContextView* root);
    AppContext(ioc::ContextView* root, ioc::ContextStartupFlags flags);

  protected:
    void mapBindings() override;
    void mapInstallers() override;
};

}  // namespace vorsk

#pragma once
// The application scene's root: screen and frame-rate policy, then the application context, which
// binds when the root is created and launches the boot sequence when it starts.
#include "kit/InstallerContextView.h"

namespace vorsk {

class AppContext;

class AppRoot : public InstallerContextView {
  public:
    void Awake() override;
    void Start() override;
    AppContext* appContext() const;
};

}  // namespace vorsk

#pragma once
// The game scene's context: its own signals and services. A game scene opened before the
// application context exists sends the player back to the first scene.
#include "ioc/Context.h"

namespace vorsk {

class GameContext : public ioc::Context {
  public:
    GameContext(ioc::ContextView* root, ioc::ContextStartupFlags flags) : ioc::Context(root, flags) {}
    void Launch() override;

  protected:
    void mapBindings() override;
};

}  // namespace vorsk

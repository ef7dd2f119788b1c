#pragma once
// Loads the scene after the active one in the background and holds the sequence until it is there.
#include "ioc/Command.h"

namespace vorsk {

class LoadNextSceneCommand : public ioc::Command {
  public:
    void Execute() override;
};

}  // namespace vorsk

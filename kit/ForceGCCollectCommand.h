#pragma once
// The boot sequence's last step: drop unreferenced assets and hand free memory back, twice.
#include "ioc/Command.h"

namespace vorsk {

class ForceGCCollectCommand : public ioc::Command {
  public:
    void Execute() override;
};

}  // namespace vorsk

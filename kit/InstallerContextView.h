#pragma once
// The root component of an installer context: the packages authored on it, in order.
#include <vector>

#include "engine/core/Object.h"
#include "ioc/ContextView.h"
#include "kit/Installer.h"

namespace vorsk {

class InstallerContextView : public ioc::ContextView {
  public:
    // Entries may be missing (null).
    std::vector<engine::Ref<Installer>> Installers;
};

}  // namespace vorsk

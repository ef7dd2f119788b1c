#include "frame/config/GeneralConfigInstaller.h"

namespace vorsk {

GeneralConfigInstaller::GeneralConfigInstaller() = default;

// The bound value is a copy, so it does not depend on this component outliving the context.
void GeneralConfigInstaller::MapInjections() {
    InjectionBinder->Rebind<IGeneralConfig>().ToValue(std::make_shared<GeneralConfig>(_android));
}

}  // namespace vorsk

#pragma once
// Binds the Android configuration as IGeneralConfig, for the application context only.
#include <memory>

#include "frame/config/GeneralConfig.h"
#include "kit/Installer.h"

namespace vorsk {

class GeneralConfigInstaller : public Installer {
  public:
    GeneralConfigInstaller();
    const GeneralConfig& Default() const { return _default; }
    const GeneralConfig& Android() const { return _android; }
    const GeneralConfig& IOS() const { return _ios; }

    // Serialised ("Default", "Android", "IOS").
    GeneralConfig _default;
    GeneralConfig _android;
    GeneralConfig _ios;

  protected:
    void MapInjections() override;
    void MapMediators() override {}
    void MapCommands() override {}
};

}  // namespace vorsk

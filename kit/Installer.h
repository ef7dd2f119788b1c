#pragma once
// The component base of every installer package. A subclass binds in MapInjections, MapMediators
// and MapCommands (called in that order), reaching the binders through InjectionBinder,
// MediationBinder and CommandBinder, and lists its boot commands in its constructor:
//
//   class CameraManagerInstaller : public Installer {
//   public:
//       CameraManagerInstaller() { bootSequenceCommands = {CommandType::Of<InjectCommand<ICameraManager>>()};
//       }
//   protected:
//       void MapInjections() override {
//           InjectionBinder->Rebind<ICameraManager>().To<CameraManager>().ToSingleton().CrossContext();
//       }
//       void MapMediators() override {}
//       void MapCommands() override {}
//   };
#include <optional>

#include "engine/core/Component.h"
#include "kit/IInstaller.h"

namespace vorsk {

class Installer : public engine::Component, public IInstaller {
  public:
    // Serialised: authored in scene data.
    int32_t _priority = 0;
    bool _overridePriority = false;

    void MapDependencies(ioc::InjectionBinder& injectionBinder, ioc::MediationBinder& mediationBinder,
                         ioc::CommandBinder& commandBinder) final;
    int32_t Priority() const override { return _priority; }
    void SetPriority(int32_t value) override { _priority = value; }
    bool OverridePriority() const override { return _overridePriority; }
    void SetOverridePriority(bool value) override { _overridePriority = value; }
    const std::type_info* Wizard() const override { return nullptr; }
    const std::vector<CommandType>* BootSequenceCommands() const override {
        return bootSequenceCommands ? &*bootSequenceCommands : nullptr;
    }
    // "<object name> (<type>)".
    std::string ToString() const override;

  protected:
    virtual void MapInjections() = 0;
    virtual void MapMediators() = 0;
    virtual void MapCommands() = 0;

    // Kept for the subclass from MapDependencies.
    ioc::InjectionBinder* InjectionBinder = nullptr;
    ioc::MediationBinder* MediationBinder = nullptr;
    ioc::CommandBinder* CommandBinder = nullptr;
    // Filled by the subclass's constructor; unset means none.
    std::optional<std::vector<CommandType>> bootSequenceCommands;
};

}  // namespace vorsk

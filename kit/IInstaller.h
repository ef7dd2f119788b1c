#pragma once
// An installer package: binds a group of services into a context and may contribute boot commands.
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "ioc/CommandBinder.h"
#include "ioc/InjectionBinder.h"
#include "ioc/MediationBinder.h"
#include "kit/CommandType.h"

namespace vorsk {

class IInstaller {
  public:
    virtual ~IInstaller() = default;

    virtual int32_t Priority() const = 0;
    virtual void SetPriority(int32_t value) = 0;
    virtual bool OverridePriority() const = 0;
    virtual void SetOverridePriority(bool value) = 0;
    // The commands the package adds to the boot sequence, in order; null when it adds none.
    virtual const std::vector<CommandType>* BootSequenceCommands() const = 0;
    // An editor-side configuration aid; no package sets it.
    virtual const std::type_info* Wizard() const = 0;
    virtual void MapDependencies(ioc::InjectionBinder& injectionBinder, ioc::MediationBinder& mediationBinder,
                                 ioc::CommandBinder& commandBinder) = 0;

    // Readable identification for the "[CONTEXT::Binding]" line.
    virtual std::string ToString() const { return engine::QualifiedTypeNameOf(typeid(*this)); }
};

}  // namespace vorsk

/*
 * Declares the interfaces for configuring packages and a component base that joins two of them. A
 * wizard reports whether setup is complete and shows its settings, while an observer is told when
 * it is enabled or disabled and when installers are added or removed.
 */
#pragma once
// Editor-side configuration aids for packages. Nothing at run time creates or calls them.
#include <typeinfo>

#include "engine/core/Component.h"

namespace vorsk {

class IInstaller;

class IWizardObserver {
  public:
    virtual ~IWizardObserver() = default;
    virtual void EnabledHandler() = 0;
    virtual void DisabledHandler() = 0;
    // Passes the type alone, so a handler has no installer instance to work on.
    virtual void InstallerAddedHandler(const std::type_info& installerType) = 0;
    virtual void InstallerRemovedHandler(const std::type_info& installerType) = 0;
};

class IPackageWizard {
  public:
    virtual ~IPackageWizard() = default;
    virtual bool IsConfigured() = 0;
    virtual void ShowSettings() = 0;
};

class IInstallerWizard {
  public:
    virtual ~IInstallerWizard() = default;
    virtual void Source(IInstaller* installer) = 0;
    virtual void ClearInstaller() = 0;
    virtual bool IsConfigured() = 0;
    virtual void ShowSettings() = 0;
};

// Still abstract: a subclass has to supply IsConfigured and ShowSettings, but overrides just the
// observer handlers it needs.
class PackageWizard : public engine::Component, public IPackageWizard, public IWizardObserver {
  public:
    bool IsConfigured() override = 0;
    void ShowSettings() override = 0;
    void EnabledHandler() override {}
    void DisabledHandler() override {}
    void InstallerAddedHandler(const std::type_info&) override {}
    void InstallerRemovedHandler(const std::type_info&) override {}
};

}  // namespace vorsk

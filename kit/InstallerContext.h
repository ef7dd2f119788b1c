#pragma once
// An installer context: collects the packages of its root (and any a subclass adds in code), orders
// them by priority, lets each bind, and runs all their boot commands as one sequence with a logging
// step before each, then the post-install command, then a memory clean-up.
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "ioc/Context.h"
#include "kit/BootSequenceManifest.h"
#include "kit/IInstaller.h"
#include "kit/InstallMapper.h"

namespace vorsk {

class InstallerContext : public ioc::Context {
  public:
    InstallerContext();
    explicit InstallerContext(ioc::ContextView* root);
    InstallerContext(ioc::ContextView* root, ioc::ContextStartupFlags flags);
    InstallerContext(ioc::ContextView* root, bool autoMapping);
    ~InstallerContext() override;

    void Launch() override;
    const BootSequenceManifest& manifest() const { return *_manifest; }

  protected:
    void mapBindings() override;
    // A subclass adds packages in code here.
    virtual void mapInstallers() {}
    // The command that runs after every package command; none in the base.
    virtual std::optional<CommandType> PostInstallCommand() const { return _postInstallCommand; }

    void Add(IInstaller* installer, int32_t priority);
    template <class T>
    void Add(int32_t priority);

    std::shared_ptr<BootSequenceManifest> _manifest;
    std::vector<InstallMapper> _register;
    std::optional<CommandType> _postInstallCommand;

  private:
    void Install(IInstaller& installer, ioc::CommandBinding& sequence);
    // Packages made with their parameterless constructor (not components).
    std::vector<std::shared_ptr<IInstaller>> _ownedInstallers;
};

template <class T>
void InstallerContext::Add(int32_t priority) {
    static_assert(std::is_base_of_v<IInstaller, T>, "installers implement IInstaller");
    IInstaller* installer = nullptr;
    try {
        if constexpr (std::is_base_of_v<engine::Component, T>) {
            engine::Transform* parent = rootObject() ? &rootObject()->transform() : nullptr;
            auto* go = engine::GameObject::Create(engine::QualifiedTypeNameOf(typeid(T)), parent);
            installer = go->AddComponent<T>();
        } else {
            auto owned = std::make_shared<T>();
            installer = owned.get();
            _ownedInstallers.push_back(std::move(owned));
        }
    } catch (const std::exception& e) {
        engine::Log::Error("Installer " + engine::QualifiedTypeNameOf(typeid(T)) + " wasn't added. " +
                           e.what());
        return;
    }
    Add(installer, priority);
}

}  // namespace vorsk

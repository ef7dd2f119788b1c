/*
 * Builds a context from installer packages and turns their boot commands into one sequence.
 * mapBindings gathers the packages in _register, sorts them and installs them one after another,
 * which adds their bindings, commands and manifest entries. Launch then dispatches the signal that
 * the sequence is bound to. The logging steps read the same manifest, so it has to list commands
 * in the order the sequence runs them.
 */
#include "kit/InstallerContext.h"

#include <algorithm>

#include "kit/BootSignals.h"
#include "kit/ForceGCCollectCommand.h"
#include "kit/InstallerContextView.h"
#include "kit/LogBootSequenceCommand.h"

namespace vorsk {

InstallerContext::InstallerContext() : InstallerContext(nullptr, ioc::ContextStartupFlags::Automatic) {}

InstallerContext::InstallerContext(ioc::ContextView* root)
    : InstallerContext(root, ioc::ContextStartupFlags::Automatic) {}

InstallerContext::InstallerContext(ioc::ContextView* root, bool autoMapping)
    : InstallerContext(root, autoMapping ? ioc::ContextStartupFlags::Automatic
                                         : ioc::ContextStartupFlags::ManualMapping) {}

// The other constructors delegate here, so _manifest is set whichever one is used.
InstallerContext::InstallerContext(ioc::ContextView* root, ioc::ContextStartupFlags flags)
    : ioc::Context(root, flags), _manifest(std::make_shared<BootSequenceManifest>()) {}

InstallerContext::~InstallerContext() = default;

void InstallerContext::Add(IInstaller* installer, int32_t priority) {
    if (!installer) {
        engine::Log::Error("Installer is null");
        return;
    }
    // A package that overrides keeps its own number: added with 3 but authored as 10, it sorts as
    // 10.
    if (installer->OverridePriority()) priority = installer->Priority();
    _register.push_back(InstallMapper{priority, installer});
}

void InstallerContext::mapBindings() {
    mapInstallers();

    auto& injection = injectionBinder();
    injection.Bind<PostInstallersSignal>().ToSingleton();
    injection.Bind<NextInstallerCommandSignal>().ToSingleton();
    injection.Bind<PreInstallersSignal>().ToSingleton();

    InstallerContextView* view = nullptr;
    if (auto* root = rootObject()) view = root->GetComponent<InstallerContextView>();

    ioc::CommandBinding& sequence = commandBinder().Bind<StartContextSignal>().InSequence();

    if (view) {
        const int32_t n = static_cast<int32_t>(view->Installers.size());
        // Three entries get 3, 2 and 1, so the descending sort keeps their authored order. A null
        // entry still uses up its number.
        for (int32_t i = 0; i < n; ++i) Add(view->Installers[i].get(), n - i);
    }

    // Stable, so on equal priorities packages from mapInstallers stay ahead of those from the
    // view.
    std::stable_sort(_register.begin(), _register.end(),
                     [](const InstallMapper& a, const InstallMapper& b) { return a.Priority > b.Priority; });

    // A package that throws while it binds ends this step (the engine reports the exception).
    auto packages = _register;
    for (auto& entry : packages) Install(*entry.Installer, sequence);
    _register.clear();

    if (auto post = PostInstallCommand()) {
        _manifest->Add(*post);
        sequence.To<LogBootSequenceCommand>();
        post->append(sequence);
    }
    // This logging step has no manifest entry after it, which is how it recognises the end of the
    // boot commands.
    sequence.To<LogBootSequenceCommand>().To<ForceGCCollectCommand>();

    injection.Bind<BootSequenceManifest>().ToValue(_manifest);
}

void InstallerContext::Install(IInstaller& installer, ioc::CommandBinding& sequence) {
    engine::Log::Info("[CONTEXT::Binding] " + installer.ToString());
    installer.MapDependencies(injectionBinder(), mediationBinder(), commandBinder());
    _manifest->Add(&installer);
    const std::vector<CommandType>* commands = installer.BootSequenceCommands();
    if (!commands) return;
    for (const CommandType& command : *commands) {
        // Commands A and B become log, A, log, B, while the manifest lists just A, B.
        sequence.To<LogBootSequenceCommand>();
        command.append(sequence);
        _manifest->Add(command);
    }
}

void InstallerContext::Launch() {
    ioc::Context::Launch();
    if (auto pre = injectionBinder().GetInstance<PreInstallersSignal>()) pre->Dispatch(_manifest->Count());
    if (auto start = injectionBinder().GetInstance<StartContextSignal>()) start->Dispatch();
}

}  // namespace vorsk

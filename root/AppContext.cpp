/*
 * Binds the application-wide services and, in the first context only, puts a LazyInjectEngine on
 * the root object, hands it this context's binder and marks that object to survive scene loads.
 */
#include "root/AppContext.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "frame/loading/LoadingScreenMediator.h"
#include "frame/loading/LoadingScreenView.h"
#include "kit/LazyInjectEngine.h"
#include "root/Fallbacks.h"
#include "root/LoadNextSceneCommand.h"
#include "utilities/UtilitiesPackageInstaller.h"

namespace vorsk {

AppContext::AppContext(ioc::ContextView* root) : AppContext(root, ioc::ContextStartupFlags::Automatic) {}

AppContext::AppContext(ioc::ContextView* root, ioc::ContextStartupFlags flags)
    : InstallerContext(root, flags) {
    _postInstallCommand = CommandType::Of<LoadNextSceneCommand>();
}

void AppContext::mapBindings() {
    mediationBinder().Bind<LoadingScreenView>().To<LoadingScreenMediator>();

    InstallerContext::mapBindings();

    // A later context has already made the bindings above but stops here, so this method does not
    // overwrite the binder that LazyInjectEngine holds.
    if (!isFirstContext()) {
        engine::Log::Error("AppContext must be initialized as first!");
        return;
    }

    auto root = injectionBinder().GetInstance<engine::GameObject>(ioc::ContextKeys::ContextView);
    if (!root) return;
    root->AddComponent<LazyInjectEngine>();
    LazyInjectEngine::SetInjectionBinder(&injectionBinder());
    engine::Engine::Get().DontDestroyOnLoad(root.get());
}

void AppContext::mapInstallers() {
    // Runs before the utilities package is added, and is skipped for later contexts.
    if (isFirstContext()) BindFallbacks(injectionBinder());
    Add<UtilitiesPackageInstaller>(10000);
}

}  // namespace vorsk

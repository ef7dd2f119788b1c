/*
 * Queues a boot command for ISDKInitialization and binds that interface and IAnalyticsAdapter to
 * one SDKBundleLiteService singleton, so the object set up at boot is also the one receiving
 * analytics events.
 */
#include "sdk/bundle/SDKBundlePackageInstaller.h"

#include "engine/assets/Registry.h"
#include "kit/InjectCommand.h"
#include "sdk/bundle/SDKBundleLiteService.h"

namespace vorsk {

SDKBundlePackageInstaller::SDKBundlePackageInstaller() {
    bootSequenceCommands = std::vector<CommandType>{CommandType::Of<InjectCommand<ISDKInitialization>>()};
}

void SDKBundlePackageInstaller::MapInjections() {
    InjectionBinder->Rebind<ISDKInitialization, IAnalyticsAdapter>()
        .To<SDKBundleLiteService>()
        .ToSingleton()
        .CrossContext();
}

namespace {
const auto regInstaller =
    engine::RegisterComponent<SDKBundlePackageInstaller, Installer>("SDKBundlePackageInstaller");
}

}  // namespace vorsk

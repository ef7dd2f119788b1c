// The fallback table: one row per framework service, bound in this order.
#include "root/Fallbacks.h"

#include <iterator>

#include "cheats/core/ICheatService.h"
#include "cheats/core/IMainCheatView.h"
#include "cheats/core/NullCheatService.h"
#include "cheats/core/NullCheatView.h"
#include "frame/camera/ICameraManager.h"
#include "frame/camera/NullCameraManager.h"
#include "frame/config/IGeneralConfig.h"
#include "frame/config/NullGeneralConfig.h"
#include "persistence/ISaveService.h"
#include "persistence/NullSaveService.h"
#include "sdk/api/IAdvertising.h"
#include "sdk/api/IAdvertisingAdapter.h"
#include "sdk/api/IAdvertisingParameters.h"
#include "sdk/api/IAnalyticsAdapter.h"
#include "sdk/api/IAnalyticsService.h"
#include "sdk/api/IRateService.h"
#include "sdk/api/IUserConsent.h"
#include "sdk/api/IUserProperties.h"
#include "sdk/api/IUtilitiesCallback.h"
#include "sdk/api/NullAdvertisingAdapter.h"
#include "sdk/api/NullAdvertisingParameters.h"
#include "sdk/api/NullAdvertisingService.h"
#include "sdk/api/NullAnalyticsAdapter.h"
#include "sdk/api/NullAnalyticsService.h"
#include "sdk/api/NullRateService.h"
#include "sdk/api/NullUserConsent.h"
#include "sdk/api/NullUserProperties.h"
#include "sdk/api/NullUtilitiesCallback.h"
#include "sdk/api/orviksdk/IAcquisition.h"
#include "sdk/api/orviksdk/NullAcquisition.h"
#include "sdk/api/sdkbundle/IAcquisition.h"
#include "sdk/api/sdkbundle/NullAcquisition.h"
#include "services/ILanguageService.h"
#include "services/ILocalization.h"
#include "services/INotification.h"
#include "services/INotificationConfig.h"
#include "services/INotificationManager.h"
#include "services/IOfflineRewardService.h"
#include "services/IRemoteConfig.h"
#include "services/IRemoteConfigService.h"
#include "services/ISoundOperationsService.h"
#include "services/IVibrationService.h"
#include "services/NullLanguageService.h"
#include "services/NullLocalization.h"
#include "services/NullNotification.h"
#include "services/NullNotificationConfig.h"
#include "services/NullNotificationManager.h"
#include "services/NullOfflineRewardService.h"
#include "services/NullRemoteConfig.h"
#include "services/NullRemoteConfigService.h"
#include "services/NullSoundOperationsService.h"
#include "services/NullVibrationService.h"
#include "ui/tutorial/ITutorialComponentsService.h"
#include "ui/tutorial/ITutorialService.h"
#include "ui/tutorial/ITutorialUtilitiesService.h"
#include "ui/tutorial/NullTutorialComponentsService.h"
#include "ui/tutorial/NullTutorialService.h"
#include "ui/tutorial/NullTutorialUtilitiesService.h"
#include "ui/windows/IWindowManagerService.h"
#include "ui/windows/IWindowService.h"
#include "ui/windows/IWindowsModel.h"
#include "ui/windows/IWindowsTutorialModel.h"
#include "ui/windows/NullWindowManagerService.h"
#include "ui/windows/NullWindowService.h"
#include "ui/windows/NullWindowsModel.h"
#include "ui/windows/NullWindowsTutorialModel.h"
#include "utilities/ICoroutineProvider.h"
#include "utilities/ILumenEventsProvider.h"
#include "utilities/NullCoroutineProvider.h"
#include "utilities/NullEventsProvider.h"

namespace vorsk {

namespace {

// One row of the table, with the interface and its fallback fixed at compile time. Each
// instantiation has the same signature, void taking an InjectionBinder&, which lets 35 different
// type pairs sit in one plain array of function pointers. The pairs are types rather than strings,
// so the two interfaces both called IAcquisition get separate rows, kept apart by their
// namespaces.
template <class Interface, class Fallback>
void Row(ioc::InjectionBinder& binder) {
    // The template keyword is required: the type returned by Bind<Interface>() depends on a
    // template parameter, so the compiler would otherwise read the < after To as a less-than sign.
    // The scope calls are part of this chain, so a new row gets the same scope as the others
    // without stating it in the table.
    binder.Bind<Interface>().template To<Fallback>().ToSingleton().CrossContext();
}

// clang-format off
constexpr void (*kRows[])(ioc::InjectionBinder&) = {
    &Row<IAdvertisingAdapter, NullAdvertisingAdapter>,
    &Row<IAdvertising, NullAdvertisingService>,
    &Row<IAnalyticsAdapter, NullAnalyticsAdapter>,
    &Row<IAnalyticsService, NullAnalyticsService>,
    &Row<ICameraManager, NullCameraManager>,
    &Row<ICheatService, NullCheatService>,
    &Row<IMainCheatView, NullCheatView>,
    &Row<Core::Api::OrvikSDK::Acquisition::IAcquisition, Core::Api::OrvikSDK::Acquisition::NullAcquisition>,
    &Row<IAdvertisingParameters, NullAdvertisingParameters>,
    &Row<IUserProperties, NullUserProperties>,
    &Row<IUtilitiesCallback, NullUtilitiesCallback>,
    &Row<IGeneralConfig, NullGeneralConfig>,
    &Row<IRateService, NullRateService>,
    &Row<IUserConsent, NullUserConsent>,
    &Row<ILanguageService, NullLanguageService>,
    &Row<ILocalization, NullLocalization>,
    &Row<INotification, NullNotification>,
    &Row<INotificationConfig, NullNotificationConfig>,
    &Row<INotificationManager, NullNotificationManager>,
    &Row<IOfflineRewardService, NullOfflineRewardService>,
    &Row<IRemoteConfig, NullRemoteConfig>,
    &Row<IRemoteConfigService, NullRemoteConfigService>,
    &Row<ISaveService, NullSaveService>,
    &Row<Core::Api::SDKBundle::IAcquisition, Core::Api::SDKBundle::NullAcquisition>,
    &Row<ISoundOperationsService, NullSoundOperationsService>,
    &Row<ITutorialComponentsService, NullTutorialComponentsService>,
    &Row<ITutorialService, NullTutorialService>,
    &Row<ITutorialUtilitiesService, NullTutorialUtilitiesService>,
    &Row<ICoroutineProvider, NullCoroutineProvider>,
    &Row<ILumenEventsProvider, NullEventsProvider>,
    &Row<IVibrationService, NullVibrationService>,
    &Row<IWindowManagerService, NullWindowManagerService>,
    &Row<IWindowsModel, NullWindowsModel>,
    &Row<IWindowService, NullWindowService>,
    &Row<IWindowsTutorialModel, NullWindowsTutorialModel>,
};
// clang-format on

}  // namespace

// Keeps no state of its own, so each call runs the whole table again on the binder it is given.
// AppContext::mapInstallers calls it for the first context only, ahead of adding the utilities
// package. Keep that order: run after a package had bound its own services, these rows would bind
// the same interfaces over again.
void BindFallbacks(ioc::InjectionBinder& binder) {
    // Array order is call order, from the advertising adapter to the windows tutorial model.
    for (auto row : kRows) row(binder);
}

// Taken from the array itself, so adding or removing a row needs no second number kept in step;
// the table as it stands gives 35. It counts rows, not the bindings in a binder, so the result is
// the same before and after BindFallbacks and ignores what packages rebind.
int FallbackRowCount() {
    // std::size yields an unsigned size_t, so the cast makes the narrowing to int explicit.
    return static_cast<int>(std::size(kRows));
}

}  // namespace vorsk

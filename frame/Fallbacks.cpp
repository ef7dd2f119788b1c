/*
 * Gives an injection binder a do-nothing implementation for each framework interface whose headers
 * this build can find. One table of 35 numbered rows is walked three times: the checks below
 * include a row's two headers and define its VORSK_FALLBACK_ROW macro, BindFallbacks binds the
 * rows whose macro is set, and BoundFallbackRowCount adds up the same macros. The macros are the
 * only link between the three parts, so a row must carry the same number in each. They are visible
 * in this source file alone, which is why the count is taken here as well.
 */
#include "frame/Fallbacks.h"

// Each row compiles in once its interface and fallback headers exist.
#if __has_include("sdk/api/IAdvertisingAdapter.h") && __has_include("sdk/api/NullAdvertisingAdapter.h")
#include "sdk/api/IAdvertisingAdapter.h"
#include "sdk/api/NullAdvertisingAdapter.h"
// Defined only when both headers are found; an interface without its fallback counts as no row at
// all. No #else has to set it to 0, because the preprocessor reads an undefined name in #if as 0,
// and that turns the row off in both functions.
#define VORSK_FALLBACK_ROW_1 1
#endif
#if __has_include("sdk/api/IAdvertising.h") && __has_include("sdk/api/NullAdvertisingService.h")
#include "sdk/api/IAdvertising.h"
#include "sdk/api/NullAdvertisingService.h"
// The file names in the check must match the disk exactly. If NullAdvertisingService.h were
// renamed and this check left alone, the build would still succeed, the row would quietly drop
// out, and the only trace would be a count lower by one.
#define VORSK_FALLBACK_ROW_2 1
#endif
#if __has_include("sdk/api/IAnalyticsAdapter.h") && __has_include("sdk/api/NullAnalyticsAdapter.h")
#include "sdk/api/IAnalyticsAdapter.h"
#include "sdk/api/NullAnalyticsAdapter.h"
// The check proves that a file can be found, not what it declares. A header that exists but lacks
// the expected class switches the row on, and the build then stops at the row's Bind line.
#define VORSK_FALLBACK_ROW_3 1
#endif
#if __has_include("sdk/api/IAnalyticsService.h") && __has_include("sdk/api/NullAnalyticsService.h")
#include "sdk/api/IAnalyticsService.h"
#include "sdk/api/NullAnalyticsService.h"
#define VORSK_FALLBACK_ROW_4 1
#endif
#if __has_include("frame/camera/ICameraManager.h") && __has_include("frame/camera/NullCameraManager.h")
#include "frame/camera/ICameraManager.h"
#include "frame/camera/NullCameraManager.h"
#define VORSK_FALLBACK_ROW_5 1
#endif
#if __has_include("cheats/core/ICheatService.h") && __has_include("cheats/core/NullCheatService.h")
#include "cheats/core/ICheatService.h"
#include "cheats/core/NullCheatService.h"
// Headers are looked up along the include path, so the answer depends on the build target's
// include directories as well as on the source tree. Two targets built from the same tree can end
// up with different rows.
#define VORSK_FALLBACK_ROW_6 1
#endif
#if __has_include("cheats/core/IMainCheatView.h") && __has_include("cheats/core/NullCheatView.h")
#include "cheats/core/IMainCheatView.h"
#include "cheats/core/NullCheatView.h"
#define VORSK_FALLBACK_ROW_7 1
#endif
#if __has_include("sdk/api/orviksdk/IAcquisition.h") && __has_include("sdk/api/orviksdk/NullAcquisition.h")
#include "sdk/api/orviksdk/IAcquisition.h"
#include "sdk/api/orviksdk/NullAcquisition.h"
// Rows 8 and 24 use the same two file names, IAcquisition.h and NullAcquisition.h, and only the
// directory tells them apart. Keep the full path in both the checks and the includes.
#define VORSK_FALLBACK_ROW_8 1
#endif
#if __has_include("sdk/api/IAdvertisingParameters.h") && __has_include("sdk/api/NullAdvertisingParameters.h")
#include "sdk/api/IAdvertisingParameters.h"
#include "sdk/api/NullAdvertisingParameters.h"
#define VORSK_FALLBACK_ROW_9 1
#endif
#if __has_include("sdk/api/IUserProperties.h") && __has_include("sdk/api/NullUserProperties.h")
#include "sdk/api/IUserProperties.h"
#include "sdk/api/NullUserProperties.h"
#define VORSK_FALLBACK_ROW_10 1
#endif
#if __has_include("sdk/api/IUtilitiesCallback.h") && __has_include("sdk/api/NullUtilitiesCallback.h")
#include "sdk/api/IUtilitiesCallback.h"
#include "sdk/api/NullUtilitiesCallback.h"
#define VORSK_FALLBACK_ROW_11 1
#endif
#if __has_include("frame/IGeneralConfig.h") && __has_include("frame/NullGeneralConfig.h")
#include "frame/IGeneralConfig.h"
#include "frame/NullGeneralConfig.h"
// Each row is decided by itself and looks at no other macro, so gaps in the middle are normal: row
// 12 can be on while rows 11 and 13 are off.
#define VORSK_FALLBACK_ROW_12 1
#endif
#if __has_include("sdk/api/IRateService.h") && __has_include("sdk/api/NullRateService.h")
#include "sdk/api/IRateService.h"
#include "sdk/api/NullRateService.h"
#define VORSK_FALLBACK_ROW_13 1
#endif
#if __has_include("sdk/api/IUserConsent.h") && __has_include("sdk/api/NullUserConsent.h")
#include "sdk/api/IUserConsent.h"
#include "sdk/api/NullUserConsent.h"
#define VORSK_FALLBACK_ROW_14 1
#endif
#if __has_include("services/ILanguageService.h") && __has_include("services/NullLanguageService.h")
#include "services/ILanguageService.h"
#include "services/NullLanguageService.h"
#define VORSK_FALLBACK_ROW_15 1
#endif
#if __has_include("services/ILocalization.h") && __has_include("services/NullLocalization.h")
#include "services/ILocalization.h"
#include "services/NullLocalization.h"
#define VORSK_FALLBACK_ROW_16 1
#endif
#if __has_include("services/INotification.h") && __has_include("services/NullNotification.h")
#include "services/INotification.h"
#include "services/NullNotification.h"
// Rows 17 to 19 differ only in the end of their names. When editing one, compare the check, the
// two includes and the Bind line, since a mix of two rows may still compile while the headers of
// both are present.
#define VORSK_FALLBACK_ROW_17 1
#endif
#if __has_include("services/INotificationConfig.h") && __has_include("services/NullNotificationConfig.h")
#include "services/INotificationConfig.h"
#include "services/NullNotificationConfig.h"
#define VORSK_FALLBACK_ROW_18 1
#endif
#if __has_include("services/INotificationManager.h") && __has_include("services/NullNotificationManager.h")
#include "services/INotificationManager.h"
#include "services/NullNotificationManager.h"
#define VORSK_FALLBACK_ROW_19 1
#endif
#if __has_include("services/IOfflineRewardService.h") && __has_include("services/NullOfflineRewardService.h")
#include "services/IOfflineRewardService.h"
#include "services/NullOfflineRewardService.h"
#define VORSK_FALLBACK_ROW_20 1
#endif
#if __has_include("services/IRemoteConfig.h") && __has_include("services/NullRemoteConfig.h")
#include "services/IRemoteConfig.h"
#include "services/NullRemoteConfig.h"
// This row and the next differ by the suffix Service in both headers, and each has its own switch.
#define VORSK_FALLBACK_ROW_21 1
#endif
#if __has_include("services/IRemoteConfigService.h") && __has_include("services/NullRemoteConfigService.h")
#include "services/IRemoteConfigService.h"
#include "services/NullRemoteConfigService.h"
#define VORSK_FALLBACK_ROW_22 1
#endif
#if __has_include("persistence/ISaveService.h") && __has_include("persistence/NullSaveService.h")
#include "persistence/ISaveService.h"
#include "persistence/NullSaveService.h"
#define VORSK_FALLBACK_ROW_23 1
#endif
#if __has_include("sdk/api/sdkbundle/IAcquisition.h") && __has_include("sdk/api/sdkbundle/NullAcquisition.h")
#include "sdk/api/sdkbundle/IAcquisition.h"
#include "sdk/api/sdkbundle/NullAcquisition.h"
// The counterpart of row 8: same file names, other directory, and a different namespace for the
// classes inside.
#define VORSK_FALLBACK_ROW_24 1
#endif
#if __has_include("services/ISoundOperationsService.h") && \
                  __has_include("services/NullSoundOperationsService.h")
#include "services/ISoundOperationsService.h"
#include "services/NullSoundOperationsService.h"
// The backslash joins both lines into one directive and must stay the last character on its line.
// Without it the condition would end in a bare && and fail to compile.
#define VORSK_FALLBACK_ROW_25 1
#endif
#if __has_include("ui/tutorial/ITutorialComponentsService.h") && \
                  __has_include("ui/tutorial/NullTutorialComponentsService.h")
#include "ui/tutorial/ITutorialComponentsService.h"
#include "ui/tutorial/NullTutorialComponentsService.h"
#define VORSK_FALLBACK_ROW_26 1
#endif
#if __has_include("ui/tutorial/ITutorialService.h") && __has_include("ui/tutorial/NullTutorialService.h")
#include "ui/tutorial/ITutorialService.h"
#include "ui/tutorial/NullTutorialService.h"
#define VORSK_FALLBACK_ROW_27 1
#endif
#if __has_include("ui/tutorial/ITutorialUtilitiesService.h") && \
                  __has_include("ui/tutorial/NullTutorialUtilitiesService.h")
#include "ui/tutorial/ITutorialUtilitiesService.h"
#include "ui/tutorial/NullTutorialUtilitiesService.h"
#define VORSK_FALLBACK_ROW_28 1
#endif
#if __has_include("utilities/ICoroutineProvider.h") && __has_include("utilities/NullCoroutineProvider.h")
#include "utilities/ICoroutineProvider.h"
#include "utilities/NullCoroutineProvider.h"
#define VORSK_FALLBACK_ROW_29 1
#endif
#if __has_include("utilities/ILumenEventsProvider.h") && __has_include("utilities/NullEventsProvider.h")
#include "utilities/ILumenEventsProvider.h"
#include "utilities/NullEventsProvider.h"
#define VORSK_FALLBACK_ROW_30 1
#endif
#if __has_include("services/IVibrationService.h") && __has_include("services/NullVibrationService.h")
#include "services/IVibrationService.h"
#include "services/NullVibrationService.h"
#define VORSK_FALLBACK_ROW_31 1
#endif
#if __has_include("ui/windows/IWindowManagerService.h") && \
                  __has_include("ui/windows/NullWindowManagerService.h")
#include "ui/windows/IWindowManagerService.h"
#include "ui/windows/NullWindowManagerService.h"
#define VORSK_FALLBACK_ROW_32 1
#endif
#if __has_include("ui/windows/IWindowsModel.h") && __has_include("ui/windows/NullWindowsModel.h")
#include "ui/windows/IWindowsModel.h"
#include "ui/windows/NullWindowsModel.h"
#define VORSK_FALLBACK_ROW_33 1
#endif
#if __has_include("ui/windows/IWindowService.h") && __has_include("ui/windows/NullWindowService.h")
#include "ui/windows/IWindowService.h"
#include "ui/windows/NullWindowService.h"
#define VORSK_FALLBACK_ROW_34 1
#endif
#if __has_include("ui/windows/IWindowsTutorialModel.h") && \
                  __has_include("ui/windows/NullWindowsTutorialModel.h")
#include "ui/windows/IWindowsTutorialModel.h"
#include "ui/windows/NullWindowsTutorialModel.h"
// The last row. A further one needs a check here under the next free number, a block in
// BindFallbacks, a block in BoundFallbackRowCount, and a new total in the header's comment.
#define VORSK_FALLBACK_ROW_35 1
#endif

// Makes one independent binding for each row that is switched on and keeps no reference to the
// binder afterwards. No interface occurs in two rows, so no row replaces another and their order
// carries no meaning. A row that is off leaves its interface without a binding from here. Since
// packages replace these bindings by rebinding, this call belongs before theirs.
void BindFallbacks(ioc::InjectionBinder& binder) {
#if VORSK_FALLBACK_ROW_1
    // The call sits inside the #if because it names both classes as template arguments: without
    // their headers it would not compile, so a test at run time could not take the place of the
    // macro.
    binder.Bind<IAdvertisingAdapter>().To<NullAdvertisingAdapter>().ToSingleton().CrossContext();
#else
    // TODO row 1: IAdvertisingAdapter -> NullAdvertisingAdapter (headers not there yet)
#endif
#if VORSK_FALLBACK_ROW_2
    // Separate from row 1: the adapter and the service are different interfaces with different
    // fallback classes, and neither binding refers to the other.
    binder.Bind<IAdvertising>().To<NullAdvertisingService>().ToSingleton().CrossContext();
#else
    // TODO row 2: IAdvertising -> NullAdvertisingService (headers not there yet)
#endif
#if VORSK_FALLBACK_ROW_3
    binder.Bind<IAnalyticsAdapter>().To<NullAnalyticsAdapter>().ToSingleton().CrossContext();
#else
    // TODO row 3: IAnalyticsAdapter -> NullAnalyticsAdapter (headers not there yet)
#endif
#if VORSK_FALLBACK_ROW_4
    binder.Bind<IAnalyticsService>().To<NullAnalyticsService>().ToSingleton().CrossContext();
#else
    // TODO row 4: IAnalyticsService -> NullAnalyticsService (headers not there yet)
#endif
#if VORSK_FALLBACK_ROW_5
    binder.Bind<ICameraManager>().To<NullCameraManager>().ToSingleton().CrossContext();
#else
    // TODO row 5: ICameraManager -> NullCameraManager (headers not there yet)
#endif
#if VORSK_FALLBACK_ROW_6
    binder.Bind<ICheatService>().To<NullCheatService>().ToSingleton().CrossContext();
#else
    // TODO row 6: ICheatService -> NullCheatService (headers not there yet)
#endif
#if VORSK_FALLBACK_ROW_7
    // The fallback is NullCheatView, without the Main of its interface. Its switch is separate
    // from row 6, so the cheat service can be bound while the view is not.
    binder.Bind<IMainCheatView>().To<NullCheatView>().ToSingleton().CrossContext();
#else
    // TODO row 7: IMainCheatView -> NullCheatView (headers not there yet)
#endif
#if VORSK_FALLBACK_ROW_8
    // Both names are written out with their namespaces because row 24 binds classes with the same
    // short names from another namespace. Shortening either one could make the two rows ambiguous.
    binder.Bind<Core::Api::OrvikSDK::Acquisition::IAcquisition>()
        .To<Core::Api::OrvikSDK::Acquisition::NullAcquisition>()
        .ToSingleton()
        .CrossContext();
#else
    // TODO row 8: Core::Api::OrvikSDK::Acquisition::IAcquisition ->
    // Core::Api::OrvikSDK::Acquisition::NullAcquisition (headers not there yet)
#endif
#if VORSK_FALLBACK_ROW_9
    binder.Bind<IAdvertisingParameters>().To<NullAdvertisingParameters>().ToSingleton().CrossContext();
#else
    // TODO row 9: IAdvertisingParameters -> NullAdvertisingParameters (headers not there yet)
#endif
#if VORSK_FALLBACK_ROW_10
    binder.Bind<IUserProperties>().To<NullUserProperties>().ToSingleton().CrossContext();
#else
    // TODO row 10: IUserProperties -> NullUserProperties (headers not there yet)
#endif
#if VORSK_FALLBACK_ROW_11
    binder.Bind<IUtilitiesCallback>().To<NullUtilitiesCallback>().ToSingleton().CrossContext();
#else
    // TODO row 11: IUtilitiesCallback -> NullUtilitiesCallback (headers not there yet)
#endif
#if VORSK_FALLBACK_ROW_12
    binder.Bind<IGeneralConfig>().To<NullGeneralConfig>().ToSingleton().CrossContext();
#else
    // TODO row 12: IGeneralConfig -> NullGeneralConfig (headers not there yet)
#endif
#if VORSK_FALLBACK_ROW_13
    binder.Bind<IRateService>().To<NullRateService>().ToSingleton().CrossContext();
#else
    // TODO row 13: IRateService -> NullRateService (headers not there yet)
#endif
#if VORSK_FALLBACK_ROW_14
    binder.Bind<IUserConsent>().To<NullUserConsent>().ToSingleton().CrossContext();
#else
    // TODO row 14: IUserConsent -> NullUserConsent (headers not there yet)
#endif
#if VORSK_FALLBACK_ROW_15
    binder.Bind<ILanguageService>().To<NullLanguageService>().ToSingleton().CrossContext();
#else
    // TODO row 15: ILanguageService -> NullLanguageService (headers not there yet)
#endif
#if VORSK_FALLBACK_ROW_16
    binder.Bind<ILocalization>().To<NullLocalization>().ToSingleton().CrossContext();
#else
    // TODO row 16: ILocalization -> NullLocalization (headers not there yet)
#endif
#if VORSK_FALLBACK_ROW_17
    binder.Bind<INotification>().To<NullNotification>().ToSingleton().CrossContext();
#else
    // TODO row 17: INotification -> NullNotification (headers not there yet)
#endif
#if VORSK_FALLBACK_ROW_18
    // The three notification rows create three separate singletons of three classes, so a package
    // that supplies real notifications has to rebind each interface it implements.
    binder.Bind<INotificationConfig>().To<NullNotificationConfig>().ToSingleton().CrossContext();
#else
    // TODO row 18: INotificationConfig -> NullNotificationConfig (headers not there yet)
#endif
#if VORSK_FALLBACK_ROW_19
    binder.Bind<INotificationManager>().To<NullNotificationManager>().ToSingleton().CrossContext();
#else
    // TODO row 19: INotificationManager -> NullNotificationManager (headers not there yet)
#endif
#if VORSK_FALLBACK_ROW_20
    binder.Bind<IOfflineRewardService>().To<NullOfflineRewardService>().ToSingleton().CrossContext();
#else
    // TODO row 20: IOfflineRewardService -> NullOfflineRewardService (headers not there yet)
#endif
#if VORSK_FALLBACK_ROW_21
    binder.Bind<IRemoteConfig>().To<NullRemoteConfig>().ToSingleton().CrossContext();
#else
    // TODO row 21: IRemoteConfig -> NullRemoteConfig (headers not there yet)
#endif
#if VORSK_FALLBACK_ROW_22
    // IRemoteConfig in row 21 and IRemoteConfigService here are bound as separate types; rebinding
    // one is not a rebinding of the other.
    binder.Bind<IRemoteConfigService>().To<NullRemoteConfigService>().ToSingleton().CrossContext();
#else
    // TODO row 22: IRemoteConfigService -> NullRemoteConfigService (headers not there yet)
#endif
#if VORSK_FALLBACK_ROW_23
    binder.Bind<ISaveService>().To<NullSaveService>().ToSingleton().CrossContext();
#else
    // TODO row 23: ISaveService -> NullSaveService (headers not there yet)
#endif
#if VORSK_FALLBACK_ROW_24
    // Same short class names as row 8, but different types, so both bindings can exist side by
    // side in one binder.
    binder.Bind<Core::Api::SDKBundle::IAcquisition>()
        .To<Core::Api::SDKBundle::NullAcquisition>()
        .ToSingleton()
        .CrossContext();
#else
    // TODO row 24: Core::Api::SDKBundle::IAcquisition -> Core::Api::SDKBundle::NullAcquisition (headers not
    // there yet)
#endif
#if VORSK_FALLBACK_ROW_25
    binder.Bind<ISoundOperationsService>().To<NullSoundOperationsService>().ToSingleton().CrossContext();
#else
    // TODO row 25: ISoundOperationsService -> NullSoundOperationsService (headers not there yet)
#endif
#if VORSK_FALLBACK_ROW_26
    binder.Bind<ITutorialComponentsService>()
        .To<NullTutorialComponentsService>()
        .ToSingleton()
        .CrossContext();
#else
    // TODO row 26: ITutorialComponentsService -> NullTutorialComponentsService (headers not there yet)
#endif
#if VORSK_FALLBACK_ROW_27
    binder.Bind<ITutorialService>().To<NullTutorialService>().ToSingleton().CrossContext();
#else
    // TODO row 27: ITutorialService -> NullTutorialService (headers not there yet)
#endif
#if VORSK_FALLBACK_ROW_28
    // Like rows 26 and 27 this binds a tutorial interface of its own; the three do not share an
    // instance.
    binder.Bind<ITutorialUtilitiesService>().To<NullTutorialUtilitiesService>().ToSingleton().CrossContext();
#else
    // TODO row 28: ITutorialUtilitiesService -> NullTutorialUtilitiesService (headers not there yet)
#endif
#if VORSK_FALLBACK_ROW_29
    binder.Bind<ICoroutineProvider>().To<NullCoroutineProvider>().ToSingleton().CrossContext();
#else
    // TODO row 29: ICoroutineProvider -> NullCoroutineProvider (headers not there yet)
#endif
#if VORSK_FALLBACK_ROW_30
    // The class names differ in the same way as the header names, so the pair has to be kept in
    // step by hand with the check for row 30.
    binder.Bind<ILumenEventsProvider>().To<NullEventsProvider>().ToSingleton().CrossContext();
#else
    // TODO row 30: ILumenEventsProvider -> NullEventsProvider (headers not there yet)
#endif
#if VORSK_FALLBACK_ROW_31
    binder.Bind<IVibrationService>().To<NullVibrationService>().ToSingleton().CrossContext();
#else
    // TODO row 31: IVibrationService -> NullVibrationService (headers not there yet)
#endif
#if VORSK_FALLBACK_ROW_32
    binder.Bind<IWindowManagerService>().To<NullWindowManagerService>().ToSingleton().CrossContext();
#else
    // TODO row 32: IWindowManagerService -> NullWindowManagerService (headers not there yet)
#endif
#if VORSK_FALLBACK_ROW_33
    binder.Bind<IWindowsModel>().To<NullWindowsModel>().ToSingleton().CrossContext();
#else
    // TODO row 33: IWindowsModel -> NullWindowsModel (headers not there yet)
#endif
#if VORSK_FALLBACK_ROW_34
    binder.Bind<IWindowService>().To<NullWindowService>().ToSingleton().CrossContext();
#else
    // TODO row 34: IWindowService -> NullWindowService (headers not there yet)
#endif
#if VORSK_FALLBACK_ROW_35
    // Not a variant of row 33: IWindowsTutorialModel is bound to its own fallback, whether or not
    // IWindowsModel is bound.
    binder.Bind<IWindowsTutorialModel>().To<NullWindowsTutorialModel>().ToSingleton().CrossContext();
#else
    // TODO row 35: IWindowsTutorialModel -> NullWindowsTutorialModel (headers not there yet)
#endif
}

// Adds one for each row macro that is set, so the preprocessor settles the result when this file
// is compiled. It does not ask a binder: the number is the same before BindFallbacks has run and
// after packages have rebound some interfaces.
int BoundFallbackRowCount() {
    int n = 0;
#if VORSK_FALLBACK_ROW_1
    // Has to test the same macro as the matching block in BindFallbacks; a row bound there but
    // left out here would make the count too low.
    ++n;
#endif
#if VORSK_FALLBACK_ROW_2
    ++n;
#endif
#if VORSK_FALLBACK_ROW_3
    ++n;
#endif
#if VORSK_FALLBACK_ROW_4
    ++n;
#endif
#if VORSK_FALLBACK_ROW_5
    ++n;
#endif
#if VORSK_FALLBACK_ROW_6
    ++n;
#endif
#if VORSK_FALLBACK_ROW_7
    ++n;
#endif
#if VORSK_FALLBACK_ROW_8
    // Counted apart from row 24 although the class names match, because each has its own macro.
    ++n;
#endif
#if VORSK_FALLBACK_ROW_9
    ++n;
#endif
#if VORSK_FALLBACK_ROW_10
    ++n;
#endif
#if VORSK_FALLBACK_ROW_11
    ++n;
#endif
#if VORSK_FALLBACK_ROW_12
    ++n;
#endif
#if VORSK_FALLBACK_ROW_13
    ++n;
#endif
#if VORSK_FALLBACK_ROW_14
    ++n;
#endif
#if VORSK_FALLBACK_ROW_15
    ++n;
#endif
#if VORSK_FALLBACK_ROW_16
    ++n;
#endif
#if VORSK_FALLBACK_ROW_17
    ++n;
#endif
#if VORSK_FALLBACK_ROW_18
    ++n;
#endif
#if VORSK_FALLBACK_ROW_19
    ++n;
#endif
#if VORSK_FALLBACK_ROW_20
    ++n;
#endif
#if VORSK_FALLBACK_ROW_21
    ++n;
#endif
#if VORSK_FALLBACK_ROW_22
    ++n;
#endif
#if VORSK_FALLBACK_ROW_23
    ++n;
#endif
#if VORSK_FALLBACK_ROW_24
    ++n;
#endif
#if VORSK_FALLBACK_ROW_25
    ++n;
#endif
#if VORSK_FALLBACK_ROW_26
    ++n;
#endif
#if VORSK_FALLBACK_ROW_27
    ++n;
#endif
#if VORSK_FALLBACK_ROW_28
    ++n;
#endif
#if VORSK_FALLBACK_ROW_29
    ++n;
#endif
#if VORSK_FALLBACK_ROW_30
    ++n;
#endif
#if VORSK_FALLBACK_ROW_31
    ++n;
#endif
#if VORSK_FALLBACK_ROW_32
    ++n;
#endif
#if VORSK_FALLBACK_ROW_33
    ++n;
#endif
#if VORSK_FALLBACK_ROW_34
    ++n;
#endif
#if VORSK_FALLBACK_ROW_35
    ++n;
#endif
    // Ranges from 0, when no row's headers were found, to 35, when all were. If only rows 8 and 24
    // are off, the result is 33.
    return n;
}

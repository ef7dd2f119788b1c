// Every fallback answers its neutral value and warns "<Class> is null class" on operations, while
// plain reads and listener lists stay silent.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cheats/core/NullCheatService.h"
#include "cheats/core/NullCheatView.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "frame/camera/NullCameraManager.h"
#include "kit/NullDebug.h"
#include "sdk/api/NullAdvertisingAdapter.h"
#include "sdk/api/NullAdvertisingParameters.h"
#include "sdk/api/NullAdvertisingService.h"
#include "sdk/api/NullAnalyticsAdapter.h"
#include "sdk/api/NullAnalyticsService.h"
#include "sdk/api/NullRateService.h"
#include "sdk/api/NullUserConsent.h"
#include "sdk/api/NullUserProperties.h"
#include "sdk/api/NullUtilitiesCallback.h"
#include "sdk/api/orviksdk/NullAcquisition.h"
#include "sdk/api/sdkbundle/NullAcquisition.h"
#include "services/NullLanguageService.h"
#include "services/NullLocalization.h"
#include "services/NullNotificationConfig.h"
#include "services/NullNotificationManager.h"
#include "services/NullOfflineRewardService.h"
#include "services/NullRemoteConfig.h"
#include "services/NullRemoteConfigService.h"
#include "services/NullSoundOperationsService.h"
#include "services/NullVibrationService.h"
#include "ui/tutorial/NullTutorialComponentsService.h"
#include "ui/tutorial/NullTutorialService.h"
#include "ui/tutorial/NullTutorialUtilitiesService.h"
#include "ui/windows/NullWindowManagerService.h"
#include "ui/windows/NullWindowService.h"
#include "ui/windows/NullWindowsModel.h"
#include "ui/windows/NullWindowsTutorialModel.h"

using namespace vorsk;

using engine::LogLevel;

namespace {

// One row of the table: a call on a fallback together with the log output it must cause.
struct Case {
    const char* name;
    // Runs one operation and returns whether its answer is the neutral one.
    std::function<bool()> call;
    // The warning expected, or empty for a silent read.
    const char* warning;
};

// Has no members because the window request only needs a type to refer to.
class SomeWindow {};

TEST(NullFallbacksTest, AnswerNeutralValuesAndWarnWithTheirClass) {
    // The engine exists before the fallbacks do. NullCameraManager takes the main camera while it
    // is constructed, and as this scene has none, it holds null for the whole test.
    engine::Engine engine;
    NullVibrationService vibration;
    NullRemoteConfigService remote;
    NullWindowsModel windows;
    NullWindowsTutorialModel windowsTutorial;
    NullWindowManagerService managers;
    NullCameraManager camera;
    NullAdvertisingService ads;
    NullAdvertisingAdapter adsAdapter;
    NullAnalyticsService analytics;
    Core::Api::OrvikSDK::Acquisition::NullAcquisition orvikAcquisition;
    Core::Api::SDKBundle::NullAcquisition bundleAcquisition;
    NullCheatService cheats;
    NullTutorialService tutorials;
    NullTutorialUtilitiesService tutorialUtilities;
    NullLocalization localization;
    NullOfflineRewardService offline;
    NullNotificationManager notifications;
    NullSoundOperationsService sound;
    NullLanguageService language;

    // Rows run in order and share the objects captured by reference, so a flag set by one row
    // stays set for later ones. Other rows build a temporary inside the lambda and start fresh.
    const std::vector<Case> cases = {
        {"vibration trigger",
         [&] {
             // The operation returns nothing, so the row answers true and the warning alone is
             // what gets tested. Other rows that end in a plain true work the same way.
             vibration.TriggerSuccess();
             return true;
         },
         "NullVibrationService is null class"},
        {"vibration IsOn stored",
         [&] {
             // This flag is really stored and stored silently, unlike the window and camera flags
             // below, whose setters warn and change nothing.
             vibration.SetIsOn(true);
             return vibration.IsOn();
         },
         ""},
        {"remote Get", [&] { return !remote.Get<int>("k").has_value(); },
         "NullRemoteConfigService is null class"},
        {"remote TryGet",
         [&] {
             // Starts with a value so that the row proves TryGet empties it, and does not merely
             // leave it alone.
             std::optional<std::string> v = "x";
             return !remote.TryGet("k", v) && !v;
         },
         "NullRemoteConfigService is null class"},
        {"remote Fetched", [&] { return !remote.Fetched(); }, ""},
        {"remote config DelayTime", [] { return NullRemoteConfig().DelayTime() == 0; }, ""},
        {"windows count", [&] { return windows.GetOpenWindowsCount(WindowLayers::Popup) == 0; },
         "NullWindowsModel is null class"},
        {"windows try get",
         [&] {
             // Any non-null pointer will do here: it is only compared and not dereferenced, and it
             // shows that a failed lookup overwrites the output with null.
             IBaseWindow* w = reinterpret_cast<IBaseWindow*>(&windows);
             return !windows.TryGetOpenWindows(WindowLayers::Popup, w) && w == nullptr;
         },
         "NullWindowsModel is null class"},
        {"windows unique",
         [&] { return !windows.IsWindowUnique(WindowLayers::Popup, OpenWindowRequest::For<SomeWindow>()); },
         "NullWindowsModel is null class"},
        {"windows initialise",
         [&] {
             // The warning list must match exactly, so one warning for the two calls means that
             // IsInitialized is silent, and its answer shows that initialising has no effect.
             windows.Initialize();
             return !windows.IsInitialized();
         },
         "NullWindowsModel is null class"},
        {"window service",
         [] {
             NullWindowService().Initialize();
             return true;
         },
         "NullWindowService is null class"},
        {"tutorial block flag unchanged",
         [&] {
             // The request to block is reported and dropped; reading the flag back gives false and
             // adds no second warning.
             windowsTutorial.WindowsBlocked(true);
             return !windowsTutorial.IsWindowsBlocked();
         },
         "NullWindowsTutorialModel is null class"},
        {"window managers",
         [&] {
             // The pointer starts as null, so this row says something about the return value only,
             // not about whether the output is written.
             IWindowManager* m = nullptr;
             return !managers.TryGetWindowManager(WindowLayers::Popup, m);
         },
         "NullWindowManagerService is null class"},
        {"camera locked", [&] { return !camera.IsCameraLocked() && camera.Camera() == nullptr; }, ""},
        {"camera lock",
         [&] {
             // The lock request warns and is ignored, so the state read back is still unlocked.
             camera.SetCameraLockState(true);
             return !camera.IsCameraLocked();
         },
         "NullCameraManager is null class"},
        {"ads ready", [&] { return !ads.IsInterstitialReady(0); }, "NullAdvertisingService is null class"},
        {"ads adapter ready", [&] { return !adsAdapter.IsRewardedVideoReady(0); },
         "NullAdvertisingAdapter is null class"},
        {"ads parameters", [] { return NullAdvertisingParameters().DelegateList().empty(); }, ""},
        {"analytics",
         [&] {
             // The call goes in through the interface, so the expected warning also shows that it
             // reaches the fallback. The Orvik acquisition, cheat registration and sound rows do
             // the same.
             static_cast<IAnalyticsService&>(analytics).TrackEvent("e");
             return true;
         },
         "NullAnalyticsService is null class"},
        {"analytics adapter",
         [] {
             NullAnalyticsAdapter().TrackLevelAchieved(3);
             return true;
         },
         "NullAnalyticsAdapter is null class"},
        {"user properties",
         [] {
             NullUserProperties().SetUserProperties("k", "v");
             return true;
         },
         "NullUserProperties is null class"},
        {"firebase id", [] { return NullUtilitiesCallback().FirebaseID().empty(); }, ""},
        {"orvik acquisition",
         [&] {
             static_cast<Core::Api::OrvikSDK::Acquisition::IAcquisition&>(orvikAcquisition).TrackEvent("e");
             return true;
         },
         "NullAcquisition is null class"},
        {"bundle acquisition",
         [&] {
             // Two classes called NullAcquisition live in different namespaces. The warning
             // carries the class name without its namespace, so both rows expect the same text and
             // a log line cannot tell them apart.
             bundleAcquisition.AcquisitionTrackEvent("e", "p", "v");
             return true;
         },
         "NullAcquisition is null class"},
        {"consent",
         [] {
             NullUserConsent().Initialize();
             return true;
         },
         "NullUserConsent is null class"},
        {"rate",
         [] {
             NullRateService().ShowRatePopup();
             return true;
         },
         "NullRateService is null class"},
        {"cheats register",
         [&] {
             // Registering warns while reading the register is silent, so the two calls together
             // leave exactly one warning.
             return static_cast<ICheatService&>(cheats).RegisterCheats().empty() &&
                    cheats.CheatsRegister().empty();
         },
         "NullCheatService is null class"},
        {"cheats show on start",
         [&] {
             // Like the vibration flag, this setting is kept and can be read back, with no log
             // line.
             cheats.SetShowOnStart(true);
             return cheats.ShowOnStart();
         },
         ""},
        {"cheat view",
         [] {
             NullCheatView().DisplayCheats({});
             return true;
         },
         "NullCheatView is null class"},
        {"tutorial done", [&] { return !tutorials.IsTutorialDone("t"); },
         "NullTutorialService is null class"},
        {"tutorial reads",
         [&] {
             return tutorials.CurrentTutorialId().empty() && !tutorials.IsRunning() &&
                    tutorials.TutorialQueueLength() == 0;
         },
         ""},
        {"tutorial utilities", [&] { return tutorialUtilities.GetComponent(typeid(int)) == nullptr; },
         "NullTutorialUtilitiesService is null class"},
        {"tutorial components",
         [] {
             // Only the false answer is checked; the pointer is null from the start.
             BaseTutorialView* c = nullptr;
             return !NullTutorialComponentsService().TryGetComponent(typeid(int), c);
         },
         "NullTutorialComponentsService is null class"},
        {"localization",
         [&] {
             // The text starts non-empty to prove that a failed translation clears it, so a caller
             // that ignores the result ends up with an empty string and not with old text.
             std::string t = "x";
             return !localization.TryGetTranslation("k", t) && t.empty();
         },
         "NullLocalization is null class"},
        {"offline seconds", [&] { return offline.GetOfflineTimeInSeconds() == 0; },
         "NullOfflineRewardService is null class"},
        {"offline records",
         [&] {
             // Neutral does not mean zero here: the records carry non-zero limits, 300 as the
             // minimum for quitting and 7200 as the maximum for hiding, and reading them logs
             // nothing.
             return offline.QuitTimeData().MinTime == 300 && offline.HideTimeData().MaxTime == 7200 &&
                    !offline.IsRewardCollected();
         },
         ""},
        {"notification created",
         [&] {
             // The fallback hands out a real object and not null, so callers can go on using it;
             // it merely has no id and is not scheduled.
             auto n = notifications.CreateNotification();
             return n && !n->Id() && !n->Scheduled();
         },
         "NullNotificationManager is null class"},
        {"notifications pending", [&] { return notifications.PendingNotifications().empty(); }, ""},
        {"notification config",
         [] {
             NullNotificationConfig c;
             return c.AndroidNotificationChannels().empty() && !c.IsTimeParserEnabled() &&
                    c.MinimumNotificationTime().count() == 0;
         },
         ""},
        {"sound source",
         [&] {
             // As with notifications, the answer is a usable object, here a source without a clip
             // that is not playing.
             auto s = static_cast<ISoundOperationsService&>(sound).PlaySound("k");
             return s && !s->clip && !s->isPlaying();
         },
         "NullSoundOperationsService is null class"},
        {"language lists", [&] { return language.GetAllLanguages().empty(); },
         "NullLanguageService is null class"},
    };

    // Capturing starts after the shared fallbacks are built, so the rows are not affected by
    // anything logged during their construction.
    engine::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row is judged on its own output, so lines from the row before must go first.
        log.Clear();
        EXPECT_TRUE(c.call());
        // Tests the first character, which is the terminating zero when the row expects silence.
        if (*c.warning) {
            // Compares the whole list of warnings, so a repeated or additional warning fails the
            // row as well as a missing one.
            EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{c.warning});
        } else {
            // Stricter than the other branch: a silent read must leave no line at any level, not
            // just no warning.
            EXPECT_TRUE(log.lines().empty());
        }
    }
}

TEST(NullFallbacksTest, CallbacksCompleteAtOnceAndEventsAreNeverRaised) {
    engine::Engine engine;
    engine::LogCapture log;
    NullCameraManager camera;
    int done = 0;
    camera.Focus(engine::Vector3(1, 2, 3), 10, true, [&] { ++done; });
    camera.UnfocusAndRestore([&] { ++done; });
    camera.StopTrackPositionAndRestore([&] { ++done; });
    camera.Focus(engine::Vector3(), 10, false, nullptr);  // no callback is fine
    // No frame has been stepped, so the three callbacks ran inside their calls. Code that waits
    // for a camera move to finish therefore carries on even with the fallback in place.
    EXPECT_EQ(done, 3);

    // The camera is the main camera of the moment of construction.
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    // The tag is what marks this object's camera as the main one for the lookup.
    cameraObject->SetTag(engine::Camera::kMainCameraTag);
    auto* mainCamera = cameraObject->AddComponent<engine::Camera>();
    EXPECT_EQ(NullCameraManager().Camera(), mainCamera);
    // This manager was built before the camera object existed and does not look again, so it keeps
    // null.
    EXPECT_EQ(camera.Camera(), nullptr);

    NullRemoteConfigService remote;
    std::vector<bool> fetched;
    // The callback runs during the call and reports failure. The second Fetch has no callback and
    // must add nothing, which leaves a single false in the list.
    remote.Fetch([&](bool ok) { fetched.push_back(ok); });
    remote.Fetch(nullptr);
    EXPECT_EQ(fetched, std::vector<bool>{false});

    // Listener lists keep what is added and stay quiet.
    NullAdvertisingService ads;
    NullTutorialService tutorials;
    NullUserConsent consent;
    int raised = 0;
    // Add returns the id that Remove needs later; the other two listeners stay registered, so
    // their ids are not kept.
    int id = ads.OnAdDisplayed().Add([&](AdTypeEnum) { ++raised; });
    tutorials.OnTutorialBeginEvent().Add([&](std::string) { ++raised; });
    consent.OnConsentLawAccepted().Add([&] { ++raised; });
    // These three calls target the services whose events are being listened to, so a fallback that
    // raised one of those events would show up in the counter.
    static_cast<IAdvertising&>(ads).ShowInterstitial();
    tutorials.TryStartTutorial("intro", false);
    consent.Initialize();
    // The list holds the listener even though nothing fires it, so code that subscribes and later
    // unsubscribes works unchanged with the fallback.
    EXPECT_EQ(ads.OnAdDisplayed().size(), 1u);
    ads.OnAdDisplayed().Remove(id);
    EXPECT_TRUE(ads.OnAdDisplayed().empty());
    // One counter serves all three listeners, so zero covers the ad, tutorial and consent events
    // together.
    EXPECT_EQ(raised, 0);
}

TEST(NullDebugTest, WritesTheClassNameAtEachLevel) {
    // Neither this capture nor NullDebug needs an engine, so none is created in this test.
    engine::LogCapture log;
    NullDebug::Log<NullVibrationService>();
    // The text overload uses the given name as it is, while the template form derives the name
    // from the type.
    NullDebug::LogWarning("Something");
    // A type nested in namespaces is chosen to show that the qualification is cut off: the line
    // expected below starts with plain NullAcquisition.
    NullDebug::LogError<Core::Api::SDKBundle::NullAcquisition>();
    // Fatal, since the checks below index elements 0 to 2 and need all three lines to be there.
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.lines()[0].text, "NullVibrationService is null class");
    EXPECT_EQ(log.lines()[1].level, LogLevel::Warning);
    EXPECT_EQ(log.lines()[1].text, "Something is null class");
    EXPECT_EQ(log.lines()[2].level, LogLevel::Error);
    EXPECT_EQ(log.lines()[2].text, "NullAcquisition is null class");
}

}  // namespace

/*
 * Tests the parts that join the cheat system to a running application: the root object, the views
 * and cheats that show or hide overlays, the in-game console, the release command and the static
 * panel functions. Each overlay's visibility is kept in player preferences, which the views read
 * and the cheats write. The fixture therefore moves storage to a temporary folder and empties the
 * preferences around each test.
 */
#include <gtest/gtest.h>

#include "cheats/core/CheatService.h"
#include "cheats/core/Cheats.h"
#include "cheats/framework/FrameworkCheats.h"
#include "cheats/overlays/DebugOverlays.h"
#include "cheats/package/CheatPackage.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Storage.h"
#include "ioc/InjectionBinder.h"

using namespace vorsk;

namespace {

class CheatPackageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The path is changed before DeleteAll so that the clearing applies to the temporary
        // store.
        engine::Storage::SetPersistentDataPath(::testing::TempDir() + "vorsk-cheat-package");
        engine::PlayerPrefs::DeleteAll();
    }
    void TearDown() override { engine::PlayerPrefs::DeleteAll(); }
    engine::Engine engine;
    engine::LogCapture log;
};

TEST_F(CheatPackageTest, CheatsRootRemovesItsObject) {
    auto* go = engine::GameObject::Create("CheatsRoot");
    go->AddComponent<CheatsRoot>();
    // The engine destroys the object during the step, which leaves the raw pointer dangling. The
    // Ref can still be asked and then reads as false.
    engine::Ref<engine::GameObject> ref(go);
    engine.Step();
    EXPECT_FALSE(ref);
}

TEST_F(CheatPackageTest, UtilityViewFollowsItsPreference) {
    auto* hidden = engine::GameObject::Create("Monitor");
    hidden->AddComponent<MonitorUtilityView>();
    engine.Step();
    EXPECT_FALSE(hidden->activeSelf());
    ASSERT_TRUE(engine::PlayerPrefs::HasKey(CheatsFramework::FrameRateMonitorCheats::kPreferenceKey));
    // The fallback of 9 differs from the expected 0, so this proves that the view stored a 0 and
    // that the result isn't just the fallback.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(CheatsFramework::FrameRateMonitorCheats::kPreferenceKey, 9), 0);

    engine::PlayerPrefs::SetInt(CheatsFramework::ConsoleCheats::kPreferenceKey, 1);
    auto* shown = engine::GameObject::Create("Console");
    shown->AddComponent<ConsoleUtilityView>();
    engine.Step();
    EXPECT_TRUE(shown->activeSelf());
}

TEST_F(CheatPackageTest, OverlayCheatSwitchesItsObjectAndStoresTheChoice) {
    auto settings = std::make_shared<CheatSettings>();
    auto* console = engine::GameObject::Create("Console");
    auto* view = console->AddComponent<InGameConsole>();
    settings->_consoleObject = engine::Ref<engine::GameObject>(console);
    CheatsFramework::ConsoleCheats cheats;
    // Settings has to be filled before PostConstruct, which applies the stored choice to the
    // console object. Nothing is stored yet, so the object is switched off.
    cheats.Settings = std::static_pointer_cast<ICheatSettings>(settings);
    cheats.PostConstruct();
    EXPECT_FALSE(console->activeSelf());
    int refreshed = 0;
    CheatCallback cb([&] { ++refreshed; });
    cheats.UIListener(cb, true);
    cheats.ToggleUI();
    EXPECT_TRUE(console->activeSelf());
    EXPECT_TRUE(cheats.IsUIVisible());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(CheatsFramework::ConsoleCheats::kPreferenceKey), 1);
    // One toggle calls the listener once; subscribing alone doesn't call it.
    EXPECT_EQ(refreshed, 1);
    engine::Log::Info("a line for the console");
    EXPECT_EQ(view->lines().back(), "a line for the console");
}

TEST_F(CheatPackageTest, ConsoleKeepsTheLatestLinesAndScrolls) {
    auto* go = engine::GameObject::Create("Console");
    auto* console = go->AddComponent<InGameConsole>();
    console->_maxLines = 5;
    console->_visibleLines = 2;
    for (int i = 0; i < 8; ++i) engine::Log::Info("line " + std::to_string(i));
    EXPECT_EQ(console->lines().size(), 5u);
    EXPECT_EQ(console->VisibleText(), "line 6\nline 7");
    console->Scroll(2);
    EXPECT_EQ(console->VisibleText(), "line 4\nline 5");
    console->Scroll(10);  // no further than the oldest kept line
    EXPECT_EQ(console->VisibleText(), "line 3\nline 4");
}

class RecordingView : public IMainCheatView {
  public:
    void DisplayCheats(const CheatGroupsMap&) override {}
    // Adds up the entries it is told to hide, so the test can compare them with the number
    // registered.
    void HideCheats(const CheatGroupsMap& cheats) override { hidden += cheats.size(); }
    size_t hidden = 0;
};

TEST_F(CheatPackageTest, ReleaseCommandUnregistersTheNullContext) {
    auto service = std::make_shared<CheatService>();
    const size_t registered = service->RegisterCheats().size();
    ASSERT_GT(registered, 0u);
    auto view = std::make_shared<RecordingView>();
    ioc::InjectionBinder binder;
    binder.Bind<ICheatService>().ToValue(std::static_pointer_cast<ICheatService>(service));
    binder.Bind<IMainCheatView>().ToValue(std::static_pointer_cast<IMainCheatView>(view));
    // No context is bound, so the command works on the null key, the same one RegisterCheats()
    // used above. It has to both empty the service and tell the view what to hide.
    binder.Create<ReleaseContextCheatsCommand>()->Execute();
    EXPECT_EQ(view->hidden, registered);
    EXPECT_TRUE(service->CheatGroupsRegister().empty());
}

TEST_F(CheatPackageTest, StaticPanelWithoutAPanelLogs) {
    // The panel is static and may have been set elsewhere, so it is cleared to make sure that both
    // calls find none.
    Cheats::CheatPanel.reset();
    Cheats::OpenPanel();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Cheats.OpenPanel: panel ws not set!"));
    Cheats::ClosePanel();
    // Opening and closing log one error each, and neither crashes.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

}  // namespace

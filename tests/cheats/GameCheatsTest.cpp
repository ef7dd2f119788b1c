/*
 * Runs the game's registered cheats against real models and a real save service, without any
 * views. The fixture binds the player, the window signal and the saves into one injection binder,
 * then registers the cheats, so that running a cheat by id changes objects the tests hold
 * themselves. Results are read from those objects, from files in a temporary folder, from the
 * captured log or from a cheat's getter dependencies. An id may carry a class prefix, as in
 * Class/id, or a suffix such as #1 that picks one enumerated value.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cheats/core/CheatService.h"
#include "cheats/core/ExtendedCheatService.h"
#include "cheats/examples/DemoCheats.h"
#include "cheats/framework/FrameworkCheats.h"
#include "cheats/game/GameCheats.h"
#include "cheats/package/CheatsDeveloperMode.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Storage.h"
#include "game/contracts/SaveRecords.h"
#include "game/economy/PlayerModel.h"
#include "ioc/InjectionBinder.h"
#include "persistence/LocalStorageSaveService.h"
#include "ui/popups/ContentPopups.h"
#include "utilities/NullEventsProvider.h"

using namespace vorsk;

namespace {

namespace fs = std::filesystem;

class GameCheatsTest : public ::testing::Test {
  protected:
    // Bindings come before SetInjectionBinder and RegisterCheats, so the dependencies are in place
    // when the cheats are registered. Files and preferences are cleared here as well as in
    // TearDown, because a run that stopped early leaves both behind.
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("vorsk-cheats-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::Storage::SetPersistentDataPath(dir.string());
        engine::PlayerPrefs::DeleteAll();
        player = std::make_shared<PlayerModel>();
        // The cast shares ownership with player, so a cheat that changes the currency changes the
        // very object the tests inspect.
        binder.Bind<ICurrencyHolder>().ToValue(std::static_pointer_cast<ICurrencyHolder>(player));
        binder.Bind<OpenWindowSignal>().ToSingleton();
        saves = std::make_shared<LocalStorageSaveService>((dir / "Saves").string());
        saves->EventsProvider = events;
        saves->Initialize(BuildVersionData(VersionNumber(0, 1), 1));
        binder.Bind<ISaveService>().ToValue(std::static_pointer_cast<ISaveService>(saves));
        // The service is a member of the fixture, so this shared pointer gets a deleter that does
        // nothing; an ordinary one would try to delete the member.
        binder.Bind<ICheatService>().ToValue(std::shared_ptr<ICheatService>(&service, [](ICheatService*) {}));
        service.SetInjectionBinder(binder);
        groups = service.RegisterCheats();
    }
    void TearDown() override {
        engine::PlayerPrefs::DeleteAll();
        fs::remove_all(dir);
    }
    // Looks a cheat up by id and records a test failure with the reason if there is none. That
    // failure does not stop the test and null is returned, while most callers use the result at
    // once, so the id has to exist.
    CheatMethodReferencePtr Cheat(const std::string& id) {
        std::string problem;
        auto c = CheatsDeveloperMode::Find(service, id, problem);
        EXPECT_TRUE(c) << problem;
        return c;
    }

    engine::Engine engine;
    engine::LogCapture log;
    fs::path dir;
    std::shared_ptr<PlayerModel> player;
    std::shared_ptr<NullEventsProvider> events = std::make_shared<NullEventsProvider>();
    std::shared_ptr<LocalStorageSaveService> saves;
    ioc::InjectionBinder binder;
    ExtendedCheatService service;
    CheatGroupsMap groups;
};

TEST_F(GameCheatsTest, AddMoneyConvertsTextAndClampsAtZero) {
    player->SetCoinsAmount(100);
    Cheat("money")->Execute({CheatValue("500")});
    EXPECT_DOUBLE_EQ(player->coinsAmount(), 600);
    // 600 - 1000 would be -400; the balance stops at 0 instead.
    Cheat("money")->Execute({CheatValue("-1000")});
    EXPECT_DOUBLE_EQ(player->coinsAmount(), 0);
    auto inputs = Cheat("money")->InputParameters();
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].Name, "money");
    EXPECT_EQ(inputs[0].Kind, CheatParameterKind::Decimal);
}

TEST_F(GameCheatsTest, PopupCheatsDispatchForcedInstantRequests) {
    std::vector<OpenWindowRequestPtr> requests;
    // The listener keeps a reference to the local vector, so the signal must not fire after this
    // test's body ends.
    binder.GetInstance<OpenWindowSignal>()->AddListener(
        this, [&](OpenWindowRequestPtr r) { requests.push_back(r); });
    Cheat("trip_artifacts_popup")->Execute();
    Cheat("trip_advisor_popup")->Execute();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0]->Type, std::type_index(typeid(ArtifactsPopup)));
    EXPECT_NE(dynamic_cast<ArtifactsPopupOptions*>(requests[0]->WindowOptions.get()), nullptr);
    EXPECT_EQ(requests[1]->Type, std::type_index(typeid(TripAdvisorPopup)));
    for (auto& r : requests) {
        EXPECT_EQ(r->QueueOptions, QueueOptions::Force);
        EXPECT_EQ(r->AnimationOptions, AnimationOptions::Instant);
        EXPECT_FALSE(r->IsBlacklistEnabled);
    }
}

TEST_F(GameCheatsTest, SceneCheatLoadsArtifactsOnlyWhenNotThere) {
    engine.scenes().SetBuildList({{"Game", "Scenes/Game"}, {"Artifacts", "Scenes/Artifacts"}});
    // An empty loader lets scenes become active without any scene content.
    engine.scenes().SetLoader([](engine::Scene&, const std::string&) {});
    int loads = 0;
    engine.scenes().sceneLoaded.Add([&](engine::Scene&) { ++loads; });
    engine.scenes().LoadScene("Game");
    Cheat("change_scene")->Execute();
    EXPECT_EQ(engine.scenes().GetActiveScene()->name(), "Artifacts");
    Cheat("change_scene")->Execute();
    // One load for Game and one for Artifacts; the second use of the cheat finds Artifacts active
    // and adds none.
    EXPECT_EQ(loads, 2);
}

TEST_F(GameCheatsTest, DeleteSavesRemovesFilesAndLogsEach) {
    // Drops what SetUp logged, so the count of zero below concerns DeleteSaves alone.
    log.Clear();
    CheatChangeScene::DeleteSaves();
    EXPECT_EQ(log.Count(engine::LogLevel::Info), 0);  // no folder: nothing
    fs::create_directories(dir / "Saves");
    std::ofstream(dir / "Saves" / "A.data") << "{}";
    CheatChangeScene::DeleteSaves();
    EXPECT_FALSE(fs::exists(dir / "Saves" / "A.data"));
    EXPECT_TRUE(log.Contains("Save file " + (dir / "Saves" / "A.data").string() + " deleted"));
}

TEST_F(GameCheatsTest, ResetProgressDeletesTheSavesAndTheQuitDoesNotWriteThemBack) {
    // Registers a write for the save-all event. The warning checked at the end shows that a save
    // was attempted after the reset and refused, so the missing file is not just a sign that
    // nobody tried.
    saves->OnSaveAll().Add([&] { saves->Save(SaveDataTile{}, "Hotel"); });
    saves->Save(SaveDataTile{}, "Hotel");
    ASSERT_TRUE(fs::exists(dir / "Saves" / "Hotel.data"));
    CheatChangeScene scene;
    scene.SaveService = saves;
    scene.ResetProgress();
    EXPECT_TRUE(engine.application().quitRequested());
    events->OnApplicationQuitEvent().Invoke();  // what the app raises as the run ends
    EXPECT_FALSE(fs::exists(dir / "Saves" / "Hotel.data"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Save isn't allowed"));
}

TEST_F(GameCheatsTest, ShowOnStartToggleAndListener) {
    auto toggle = Cheat("@showonstart_toggle");
    // Dependency 0 is the getter and dependency 1 the listener, whose arguments are the callback
    // and whether to subscribe.
    ASSERT_EQ(toggle->Dependencies.size(), 2u);
    int refreshed = 0;
    CheatCallback cb([&] { ++refreshed; });
    toggle->Dependencies[1]->Execute({CheatValue(cb), CheatValue(true)});
    EXPECT_EQ(toggle->Dependencies[0]->Execute().ToString(), "True");
    toggle->Execute();
    EXPECT_EQ(toggle->Dependencies[0]->Execute().ToString(), "False");
    EXPECT_EQ(refreshed, 1);
    // Unsubscribing passes the same callback. The toggle still works afterwards, but the count
    // stays at 1.
    toggle->Dependencies[1]->Execute({CheatValue(cb), CheatValue(false)});
    toggle->Execute();
    EXPECT_EQ(refreshed, 1);
}

TEST_F(GameCheatsTest, SharedIdsNeedTheClassName) {
    std::string problem;
    EXPECT_EQ(CheatsDeveloperMode::Find(service, "ui_toggle", problem), nullptr);
    EXPECT_NE(problem.find("ambiguous"), std::string::npos);
    EXPECT_NE(CheatsDeveloperMode::Find(service, "ConsoleCheats/ui_toggle", problem), nullptr);
}

TEST_F(GameCheatsTest, WorkerMessagesByEfficiency) {
    auto workers = Cheat("workers_enum");
    std::vector<std::pair<std::string, CheatMessageTypes>> messages;
    for (auto& d : workers->Dependencies)
        if (d->Id() == "get_worker_info" && dynamic_cast<CheatMethodReferenceEnum*>(d.get())) {
            CheatValue v = d->Execute();
            messages.emplace_back(d->Name(), v.As<CheatMessageData>()->MessageType);
        }
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], std::make_pair(std::string("Worker A. Smith"), CheatMessageTypes::None));
    EXPECT_EQ(messages[1], std::make_pair(std::string("Worker A. Tom"), CheatMessageTypes::Warning));
    EXPECT_EQ(messages[2], std::make_pair(std::string("Worker D. Jonson"), CheatMessageTypes::Error));
    // The slider of the second worker: its getter reads efficiency / 100, setting it writes it back.
    std::string problem;
    auto slider = CheatsDeveloperMode::Find(service, "change_eff#1", problem);
    ASSERT_TRUE(slider) << problem;
    // Setting 0.5 stores an efficiency of 50, which the getter returns as 50 / 100 = 0.5 and the
    // format cheat shows as "50%".
    slider->Execute({CheatValue(0.5f)});
    EXPECT_FLOAT_EQ(slider->Dependencies[0]->Execute().ToFloat(), 0.5f);
    EXPECT_EQ(CheatsDeveloperMode::Find(service, "get_eff_format#1", problem)->Execute().ToString(), "50%");
}

TEST_F(GameCheatsTest, DemoSystemAndUserValues) {
    auto slider = Cheat("fps_slider");
    // The slider maps 0..1 onto 15..120: 59 reads as 44 / 105, about 0.419, and the limited value
    // 1 becomes 15 + 105 = 120.
    EXPECT_NEAR(slider->Dependencies[0]->Execute().ToFloat(), (59 - 15) / 105.0f, 1e-6);
    slider->Execute({CheatValue("2")});  // limited to 1
    EXPECT_EQ(Cheat("get_fps")->Execute().ToString(), "120");
    Cheat("coins_add")->Execute({CheatValue("1.5")});
    // The total carries over between the two cheats: 1000.5 after adding 1.5, then 1000.5 - 10 =
    // 990.5.
    EXPECT_TRUE(log.Contains("Add test coins amount: 1.5, current 1000.5"));
    Cheat("coins_remove")->Execute({CheatValue("10")});
    EXPECT_TRUE(log.Contains("Remove test coins amount: 10, current 990.5"));
    // Only checks that the enumerator can be found; the lines after it address its first value
    // with #0.
    Cheat("tuto_enum");
    Cheat("tuto_toggle#0")->Execute();
    EXPECT_EQ(Cheat("tuto_getter#0")->Execute().ToString(), "False");
}

}  // namespace

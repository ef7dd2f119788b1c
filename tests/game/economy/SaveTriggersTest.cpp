// When the records reach the disk: every record on focus loss, pause and quit; the changed ones
// every 30 s of unscaled time, so a crash loses at most that much.
#include <string>
#include <vector>

#include "EconomyTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/economy/LoadSavesCommand.h"
#include "game/economy/LoadTileConfigsCommand.h"
#include "game/economy/PlayerModel.h"
#include "game/economy/ProductionData.h"
#include "utilities/CoroutineProvider.h"

using namespace vorsk;

using engine::LogLevel;

class SaveTriggersTest : public SaveFolderFixture {
  protected:
    // A hotel with one upgrade, a reactor, and the player, as the boot makes them.
    void Boot() {
        auto hotel =
            TileConfig::Create(TileType::Hotel, "Hotel", "About",
                               {UpgradeConfig("lobby", "Lobby", 100, "About", "Icons/lobby", 3, true)});
        auto reactor = TileConfig::Create(TileType::Reactor, "Reactor", "About", {});
        _production = std::make_unique<ProductionData>();
        LoadTileConfigsCommand::Build(*_production, {hotel, reactor}, [this](ioc::Injectable& model) {
            if (auto* tile = dynamic_cast<TileModel*>(&model)) tile->savesService = _saves;
            if (auto* upgrade = dynamic_cast<UpgradeModel*>(&model)) upgrade->savesService = _saves;
        });
        LoadSavesCommand::Load(*_production);
        _player = std::make_unique<PlayerModel>();
        _player->savesService = _saves;
        _player->EventsProvider = _events;
        _player->PostConstruct();
        _log.Clear();
    }
    std::vector<std::string> Saved() {
        std::vector<std::string> keys;
        for (const std::string& line : _log.Texts(LogLevel::Info))
            if (line.rfind("Saved: ", 0) == 0) keys.push_back(line.substr(7));
        _log.Clear();
        return keys;
    }
    TileModel& Hotel() { return *_production->GetTile(TileType::Hotel); }

    std::unique_ptr<ProductionData> _production;
    std::unique_ptr<PlayerModel> _player;
};

using Keys = std::vector<std::string>;

TEST_F(SaveTriggersTest, APeriodicSaveWritesOnlyTheRecordsThatChangedSinceTheyWereWritten) {
    Boot();
    _saves->SaveChanged();
    EXPECT_EQ(Saved(), Keys{}) << "nothing changed since the boot wrote the records";

    _player->SetCoinsAmount(10250);
    _saves->SaveChanged();
    EXPECT_EQ(Saved(), Keys{"PlayerModel"});
    EXPECT_NE(Read("PlayerModel.data").find("\"coinsAmount\":10250.0"), std::string::npos);
    _saves->SaveChanged();
    EXPECT_EQ(Saved(), Keys{});

    // Setting a value that is already there is no change.
    _player->SetCoinsAmount(10250);
    Hotel().SetCurrentState(TileState::Radiation);
    Hotel().UpgradeModels[0]->SetCurrentLevel(0);
    _saves->SaveChanged();
    EXPECT_EQ(Saved(), Keys{});

    Hotel().SetCurrentState(TileState::SpiderAttack);
    Hotel().UpgradeModels[0]->SetCurrentLevel(1);
    _saves->SaveChanged();
    EXPECT_EQ(Saved(), (Keys{"Hotel", "Hotel_lobby"}));
    EXPECT_EQ(Read("Hotel.data"), Wrapped("{\"IndexState\":1}"));
    EXPECT_EQ(Read("Hotel_lobby.data"), Wrapped("{\"LevelUpgrade\":1}"));

    // A save-all writes every record, so nothing is left changed after it.
    _player->SetCoinsAmount(9000);
    _saves->SaveAll(false);
    EXPECT_EQ(Saved(), (Keys{"Hotel", "Hotel_lobby", "Reactor", "PlayerModel"}));
    _saves->SaveChanged();
    EXPECT_EQ(Saved(), Keys{});

    // Blocked: no write and no warning; the change waits for the next allowed save.
    _saves->SetSaveState(false);
    _player->SetCoinsAmount(8000);
    _saves->SaveChanged();
    EXPECT_EQ(Saved(), Keys{});
    EXPECT_EQ(_log.Count(LogLevel::Warning), 0);
    _saves->SetSaveState(true);
    _saves->SaveChanged();
    EXPECT_EQ(Saved(), Keys{"PlayerModel"});
}

TEST_F(SaveTriggersTest, FocusLossPauseAndQuitEachWriteEveryRecord) {
    struct Case {
        const char* what;
        std::function<void(NullEventsProvider&)> raise;
        bool writes;
    } cases[] = {
        {"focus gained", [](NullEventsProvider& e) { e.OnApplicationFocusEvent().Invoke(true); }, false},
        {"resumed", [](NullEventsProvider& e) { e.OnApplicationPauseEvent().Invoke(false); }, false},
        {"focus lost", [](NullEventsProvider& e) { e.OnApplicationFocusEvent().Invoke(false); }, true},
        {"paused", [](NullEventsProvider& e) { e.OnApplicationPauseEvent().Invoke(true); }, true},
        {"quit", [](NullEventsProvider& e) { e.OnApplicationQuitEvent().Invoke(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _events = std::make_shared<NullEventsProvider>();
        _player.reset();
        NewRun()->DeleteAllSaves();  // a first launch each time
        Boot();
        _player->SetCoinsAmount(4321);
        Hotel().UpgradeModels[0]->SetCurrentLevel(2);
        c.raise(*_events);
        Keys saved = Saved();
        if (!c.writes) {
            EXPECT_EQ(saved, Keys{});
            continue;
        }
        // On quit the first launch ends, and the player's record is written once more for it.
        Keys every{"Hotel", "Hotel_lobby", "Reactor", "PlayerModel"};
        if (std::string(c.what) == "quit") every.push_back("PlayerModel");
        EXPECT_EQ(saved, every);
        EXPECT_NE(Read("PlayerModel.data").find("\"coinsAmount\":4321.0"), std::string::npos);
        EXPECT_NE(Read("Hotel_lobby.data").find("\"LevelUpgrade\":2}"), std::string::npos);
        // Only the quit ends the first launch; the next launch reads what was written.
        const bool quit = std::string(c.what) == "quit";
        EXPECT_NE(Read("PlayerModel.data").find(quit ? "\"isFirstLaunch\":false" : "\"isFirstLaunch\":true"),
                  std::string::npos);
    }
}

TEST_F(SaveTriggersTest, EveryThirtySecondsOfUnscaledTimeTheChangedRecordsAreWritten) {
    engine::Engine engine;
    auto routines = std::make_shared<CoroutineProvider>();
    routines->AttachTo(engine::GameObject::Create("AppRoot"));
    _saves = std::make_shared<LocalStorageSaveService>(_root, _damaged->path());
    _saves->EventsProvider = _events;
    _saves->Coroutines = routines;
    _saves->Initialize(BuildVersionData(VersionNumber(0, 1, 0), 3));
    Boot();
    // Paused: game time stands still, unscaled time does not.
    engine::Time::SetTimeScale(0);
    const double dt = 0.1;
    auto runUntil = [&](double t) {
        while (engine::Time::unscaledTime() < t - 1e-9) engine.Step(dt, dt);
    };

    runUntil(5);
    _player->SetCoinsAmount(10500);
    runUntil(29.8);
    EXPECT_EQ(Saved(), Keys{}) << "not before 30 s";
    runUntil(30.2);
    EXPECT_EQ(Saved(), Keys{"PlayerModel"});
    EXPECT_NE(Read("PlayerModel.data").find("\"coinsAmount\":10500.0"), std::string::npos);

    runUntil(60.2);
    EXPECT_EQ(Saved(), Keys{}) << "nothing changed in the second period";

    Hotel().SetCurrentState(TileState::Renovation);
    runUntil(89.8);
    EXPECT_EQ(Saved(), Keys{});
    runUntil(90.2);
    EXPECT_EQ(Saved(), Keys{"Hotel"});

    // A service that goes stops its routine.
    _saves.reset();
    _player.reset();
    _production.reset();
    runUntil(130);
    engine::Time::SetTimeScale(1);
}

/*
 * Follows tiles and their upgrades from configuration to model to record on disk, and on through a
 * purchase. Boot builds the models and then loads their records, after which the tests look at the
 * models, the files and the log. A later launch is played with a new run of the save service and
 * fresh production data over the same folder. The purchase tests add a player to the same boot,
 * and the last test checks the count, texts and prices of the shipped configurations.
 */
#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "EconomyTestSupport.h"
#include "engine/assets/Resources.h"
#include "engine/core/Snapshot.h"
#include "game/contracts/UpgradePurchase.h"
#include "game/economy/LoadSavesCommand.h"
#include "game/economy/LoadTileConfigsCommand.h"
#include "game/economy/PlayerModel.h"
#include "game/economy/ProductionData.h"

#include "tests/support/TestAssets.h"

using namespace vorsk;

using engine::LogLevel;

namespace {

// The texts are built from the id, so a value that lands in the wrong field is seen: "pool" gives
// "Name pool", "About pool" and "Icons/pool".
UpgradeConfig Upgrade(std::string id, double cost = 100, int maxLevel = 3) {
    return UpgradeConfig(id, "Name " + id, cost, "About " + id, "Icons/" + id, maxLevel, true);
}

std::shared_ptr<TileConfig> Tile(TileType type, std::string name, std::vector<UpgradeConfig> upgrades = {}) {
    return TileConfig::Create(type, name, "About " + name, std::move(upgrades));
}

}  // namespace

class TilesTest : public SaveFolderFixture {
  protected:
    // The two boot commands over the given configurations, with the save service injected.
    void Boot(const std::vector<std::shared_ptr<TileConfig>>& configs) {
        _injected = 0;
        LoadTileConfigsCommand::Build(*_production, configs, [this](ioc::Injectable& model) {
            // The callback gets tiles and upgrades alike as a plain Injectable, so the casts below
            // find out which kind it has before handing over the service.
            ++_injected;
            if (auto* tile = dynamic_cast<TileModel*>(&model)) tile->savesService = _saves;
            if (auto* upgrade = dynamic_cast<UpgradeModel*>(&model)) upgrade->savesService = _saves;
        });
        // Load must follow Build: it works on the models that Build has just added, and they need
        // the save service by then.
        LoadSavesCommand::Load(*_production);
    }
    std::unique_ptr<ProductionData> _production = std::make_unique<ProductionData>();
    int _injected = 0;
};

TEST_F(TilesTest, ModelsFollowTheConfigurationsInOrderAndNothingIsReadBeforeLoading) {
    std::vector<std::shared_ptr<TileConfig>> configs = {
        Tile(TileType::Hotel, "Hotel", {Upgrade("pool", 250, 4), Upgrade("lobby")}),
        Tile(TileType::Reactor, "Reactor"),
    };
    // Build runs here without Load, and no save service is handed over. The models must be
    // complete from the configuration alone, and the check at the end that Hotel.data does not
    // exist shows that no record was made.
    LoadTileConfigsCommand::Build(*_production, configs, [this](ioc::Injectable&) { ++_injected; });
    ASSERT_EQ(_production->AllTiles().size(), 2u);
    // Two tiles and the hotel's two upgrades: the callback runs once for each model.
    EXPECT_EQ(_injected, 4);
    const auto& hotel = *_production->AllTiles()[0];
    EXPECT_EQ(hotel.TileType(), TileType::Hotel);
    EXPECT_EQ(hotel.NameBuild(), "Hotel");
    EXPECT_EQ(hotel.Description(), "About Hotel");
    ASSERT_EQ(hotel.UpgradeModels.size(), 2u);
    const auto& pool = *hotel.UpgradeModels[0];
    EXPECT_EQ(pool.ID(), "pool");
    EXPECT_EQ(pool.NameUpgrade(), "Name pool");
    EXPECT_EQ(pool.Cost(), 250);
    EXPECT_EQ(pool.Description(), "About pool");
    EXPECT_EQ(pool.Icon(), "Icons/pool");
    EXPECT_EQ(pool.MaxLevel(), 4);
    EXPECT_TRUE(pool.IsOpen());
    EXPECT_EQ(pool.NameBuild(), "Hotel");
    EXPECT_EQ(hotel.UpgradeModels[1]->ID(), "lobby");
    EXPECT_EQ(hotel.GetUpgrade("lobby"), hotel.UpgradeModels[1]);
    // Ids are matched with their case, and an id that is not found gives null.
    EXPECT_EQ(hotel.GetUpgrade("Lobby"), nullptr);
    EXPECT_EQ(hotel.GetUpgrade("sauna"), nullptr);
    EXPECT_TRUE(_production->AllTiles()[1]->UpgradeModels.empty());
    EXPECT_FALSE(std::filesystem::exists(_root + "/Hotel.data"));
}

TEST_F(TilesTest, NoConfigurationsMeansNoTilesAndNothingToLoad) {
    Boot({});
    EXPECT_TRUE(_production->AllTiles().empty());
    EXPECT_TRUE(std::filesystem::is_empty(_root));
    EXPECT_EQ(engine::Snapshot::Collect()["tiles"], nlohmann::json::array());
}

TEST_F(TilesTest, BadConfigurationsAreReportedAndSkipped) {
    // Eight of the ten entries are bad, yet seven errors are expected below, so not every skipped
    // entry logs an error of its own.
    Boot({
        Tile(TileType::Hotel, "Hotel"),
        Tile(TileType::Hotel, "Hotel2"),  // the same type twice is allowed
        Tile(TileType::Reactor, "Hotel"),
        Tile(TileType::District1, ""),
        Tile(TileType::District2, "../Escape"),
        Tile(TileType::District3, "D3", {Upgrade("a"), Upgrade("a")}),
        Tile(TileType::District4, "D4", {Upgrade("")}),
        Tile(TileType::MilitaryBase, "Base", {Upgrade("guns", -1)}),
        Tile(static_cast<TileType>(42), "Nowhere"),
        nullptr,
    });
    std::vector<std::string> names;
    for (const auto& t : _production->AllTiles()) names.push_back(t->NameBuild());
    EXPECT_EQ(names, (std::vector<std::string>{"Hotel", "Hotel2"}));
    // Where two tiles share a type, the lookup gives the one that was configured first.
    EXPECT_EQ(_production->GetTile(TileType::Hotel)->NameBuild(), "Hotel");
    // One fault drops the whole configuration. This one reused the name "Hotel", which also names
    // the record's file, so two tiles with that name would share Hotel.data.
    EXPECT_EQ(_production->GetTile(TileType::Reactor), nullptr);
    EXPECT_EQ(_log.Count(LogLevel::Error), 7);
    EXPECT_TRUE(_log.Contains(LogLevel::Error,
                              "Tile configuration Hotel is skipped: nameBuild \"Hotel\" is already used"));
    EXPECT_TRUE(_log.Contains(LogLevel::Error, "upgrade id \"a\" appears twice"));
    // The name becomes part of a path: taken as it stands, "../Escape" would put its record beside
    // the save folder instead of in it.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(_root).parent_path() / "Escape.data"));
}

TEST_F(TilesTest, FirstRunWritesOneRecordPerTileAndUpgradeThenSavesFollowTheModels) {
    auto configs = std::vector<std::shared_ptr<TileConfig>>{
        Tile(TileType::Hotel, "Hotel", {Upgrade("pool"), Upgrade("lobby")}),
        Tile(TileType::Reactor, "Reactor", {Upgrade("pool")}),
    };
    Boot(configs);
    const std::string zero = Wrapped("{\"IndexState\":0}");
    EXPECT_EQ(Read("Hotel.data"), zero);
    EXPECT_EQ(Read("Reactor.data"), zero);
    EXPECT_EQ(Read("Hotel_pool.data"), Wrapped("{\"LevelUpgrade\":0}"));
    EXPECT_EQ(Read("Hotel_lobby.data"), Wrapped("{\"LevelUpgrade\":0}"));
    // The same id on two tiles: two records.
    EXPECT_EQ(Read("Reactor_pool.data"), Wrapped("{\"LevelUpgrade\":0}"));

    auto hotel = _production->GetTile(TileType::Hotel);
    EXPECT_EQ(hotel->CurrentState(), TileState::Radiation);
    std::vector<std::string> updates;
    // Both signals write to one list, which shows their order and that each change raises exactly
    // one update.
    hotel->Update().Add([&](const std::string& p) { updates.push_back(p); });
    hotel->UpgradeModels[0]->Update().Add([&](const std::string& p) { updates.push_back(p); });
    hotel->SetCurrentState(TileState::Renovation);
    hotel->UpgradeModels[0]->SetCurrentLevel(2);
    EXPECT_EQ(updates, (std::vector<std::string>{"CurrentState", "CurrentLevel"}));
    EXPECT_EQ(Read("Hotel.data"), zero) << "only a save-all writes";
    _saves->SaveAll(false);
    // The state is stored by its number, and Renovation is 2.
    EXPECT_EQ(Read("Hotel.data"), Wrapped("{\"IndexState\":2}"));
    EXPECT_EQ(Read("Hotel_pool.data"), Wrapped("{\"LevelUpgrade\":2}"));
    // The reactor's pool has the same id as the hotel's but stays at 0, because the tile's name is
    // part of the record's key.
    EXPECT_EQ(Read("Reactor_pool.data"), Wrapped("{\"LevelUpgrade\":0}"));

    auto snapshot = engine::Snapshot::Collect()["tiles"];
    ASSERT_EQ(snapshot.size(), 2u);
    EXPECT_EQ(snapshot[0],
              nlohmann::json::parse(R"({"type":"Hotel","name":"Hotel","state":"Renovation","upgrades":[
        {"id":"pool","level":2,"maxLevel":3,"cost":100.0},{"id":"lobby","level":0,"maxLevel":3,"cost":100.0}]})"));

    // Next launch: the stored state and levels come back, and every key read saves as 1.
    NewRun();
    // Fresh models start from their defaults, so the state and level checked below can only have
    // come from the files.
    _production = std::make_unique<ProductionData>();
    Boot(configs);
    EXPECT_EQ(_production->GetTile(TileType::Hotel)->CurrentState(), TileState::Renovation);
    EXPECT_EQ(_production->GetTile(TileType::Hotel)->GetUpgrade("pool")->CurrentLevel(), 2);
    _saves->SaveAll(false);
    for (const char* file :
         {"Hotel.data", "Reactor.data", "Hotel_pool.data", "Hotel_lobby.data", "Reactor_pool.data"})
        EXPECT_NE(Read(file).find("\"SaveVersion\":1,"), std::string::npos) << file;
}

TEST_F(TilesTest, AStoredStateOutsideTheEnumerationIsDamage) {
    // The files are in place before Boot, so this launch finds a number that no state has, and
    // text where a level belongs. Each record falls back to its default, Radiation or 0, and logs
    // one error.
    Write("Hotel.data", Wrapped("{\"IndexState\":9}"));
    Write("Hotel_pool.data", Wrapped("{\"LevelUpgrade\":\"two\"}"));
    Boot({Tile(TileType::Hotel, "Hotel", {Upgrade("pool")})});
    auto hotel = _production->GetTile(TileType::Hotel);
    EXPECT_EQ(hotel->CurrentState(), TileState::Radiation);
    EXPECT_EQ(hotel->GetUpgrade("pool")->CurrentLevel(), 0);
    EXPECT_EQ(_log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(_log.Contains(LogLevel::Error, "IndexState 9 is not a tile state"));
}

TEST_F(TilesTest, AStoredLevelIsClampedToTheUpgradesRangeWithAWarning) {
    struct Case {
        const char* level;
        int32_t loaded;
        bool warned;
    };
    // A whole number out of range is not damage: it is moved to the nearer end with a warning and
    // no error. With a cap of 3, 3 is kept, 4 becomes 3 and -1 becomes 0. The two longest values
    // are the limits of int32_t.
    const Case cases[] = {{"0", 0, false},         {"2", 2, false}, {"3", 3, false},         {"4", 3, true},
                          {"2147483647", 3, true}, {"-1", 0, true}, {"-2147483648", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Contains searches all that was logged, so a warning left from the case before would
        // count for this one.
        _log.Clear();
        Write("Hotel_pool.data", Wrapped(std::string("{\"LevelUpgrade\":") + c.level + "}"));
        NewRun();
        _production = std::make_unique<ProductionData>();
        Boot({Tile(TileType::Hotel, "Hotel", {Upgrade("pool", 100, 3)})});
        EXPECT_EQ(_production->GetTile(TileType::Hotel)->GetUpgrade("pool")->CurrentLevel(), c.loaded);
        EXPECT_EQ(_log.Contains(LogLevel::Warning, "is outside 0..3"), c.warned);
        EXPECT_EQ(_log.Count(LogLevel::Error), 0);
    }
}

TEST(UpgradeConfigTest, SetDataGivesTheDefaultPriceAndCap) {
    // The object starts with a cost of 7 and a cap of 2, so the 500 and 10 found below can only
    // come from SetData.
    UpgradeConfig config("x", "X", 7, "d", "i", 2, true);
    config.SetData("lights", "Lights", "Bulbs", "Icons/lights");
    EXPECT_EQ(config.ID(), "lights");
    EXPECT_EQ(config.NameUpgrade(), "Lights");
    EXPECT_EQ(config.Description(), "Bulbs");
    EXPECT_EQ(config.Icon(), "Icons/lights");
    EXPECT_EQ(config.Cost(), 500);
    EXPECT_EQ(config.MaxLevel(), 10);
    EXPECT_TRUE(config.IsOpen());
}

// Deriving gives these tests a suite name of their own with the same Boot and save folder. The
// tests of TilesTest are not run again for it.
class PurchaseTest : public TilesTest {};

TEST_F(PurchaseTest, TheRuleAtItsEdges) {
    struct Case {
        const char* name;
        double coins;
        double cost;
        int maxLevel;
        int level;
        bool allowed;
        double coinsAfter;
    };
    // Coins must be at least the cost, and the level must be below the cap. So 500 against 500
    // passes and leaves 0, while 499.99 fails; level 2 of 3 passes, while 3 of 3 fails whatever
    // the coins. A cap of 0 allows no purchase at all, and a cost of 0 needs no coins.
    const Case cases[] = {
        {"coins equal to the cost", 500, 500, 3, 0, true, 0},
        {"a coin short", 499.99, 500, 3, 0, false, 499.99},
        {"plenty", 10000, 500, 3, 1, true, 9500},
        {"last level", 10000, 500, 3, 2, true, 9500},
        {"at the cap", 1e9, 500, 3, 3, false, 1e9},
        {"no levels at all", 1e9, 1, 0, 0, false, 1e9},
        {"free", 0, 0, 2, 0, true, 0},
    };
    for (const auto& c : cases) {
        _production = std::make_unique<ProductionData>();
        // Without this the records of the case before would be loaded by the next Boot, and the
        // case would not start as a first launch.
        std::filesystem::remove_all(_root);
        NewRun();
        Boot({Tile(TileType::Hotel, "Hotel", {Upgrade("pool", c.cost, c.maxLevel)})});
        auto upgrade = _production->GetTile(TileType::Hotel)->GetUpgrade("pool");
        upgrade->SetCurrentLevel(c.level);
        PlayerModel player;
        player.savesService = _saves;
        player.EventsProvider = _events;
        player.PostConstruct();
        player.SetCoinsAmount(c.coins);

        // The listeners are added after the level and coins are set, so the updates from the setup
        // stay out of the list.
        std::vector<std::string> order;
        player.Update().Add([&](const std::string& p) { order.push_back(p); });
        upgrade->Update().Add([&](const std::string& p) { order.push_back(p); });
        // The question comes before the purchase and must change nothing: a coin or level moved by
        // it would show in the totals and in the list of updates.
        EXPECT_EQ(CanBuyUpgrade(*upgrade, player), c.allowed) << c.name;
        EXPECT_EQ(BuyUpgrade(*upgrade, player), c.allowed) << c.name;
        EXPECT_EQ(player.coinsAmount(), c.coinsAfter) << c.name;
        EXPECT_EQ(upgrade->CurrentLevel(), c.level + (c.allowed ? 1 : 0)) << c.name;
        // The coins go first and the level rises after. A refused purchase raises no update at
        // all.
        const std::vector<std::string> expected =
            c.allowed ? std::vector<std::string>{"Coins", "CurrentLevel"} : std::vector<std::string>{};
        EXPECT_EQ(order, expected) << c.name;
    }
}

TEST_F(PurchaseTest, ThePriceIsFlatUntilTheCap) {
    Boot({Tile(TileType::Hotel, "Hotel", {Upgrade("pool", 300, 3)})});
    auto upgrade = _production->GetTile(TileType::Hotel)->GetUpgrade("pool");
    PlayerModel player;
    player.savesService = _saves;
    player.PostConstruct();
    // The loop ends at the first refusal. Three levels at 300 take 900 of the 10000 coins, so 9100
    // are left and it is the cap that stops it, not the lack of coins.
    int bought = 0;
    while (BuyUpgrade(*upgrade, player)) ++bought;
    EXPECT_EQ(bought, 3);
    EXPECT_EQ(player.coinsAmount(), 10000 - 900);
    EXPECT_EQ(upgrade->CurrentLevel(), 3);
}

TEST(ShippedTileConfigsTest, OneBuildingPerTileTypeOnAPleasantCurveWithTheReactorDearest) {
    const std::string assets = test::AssetsDir();
    ASSERT_TRUE(std::filesystem::is_directory(assets))
        << "no assets folder at '" << assets << "' (VORSK_ASSETS)";
    engine::LogCapture log;
    engine::Resources::SetRoot(assets);
    auto configs = engine::Resources::LoadAll<TileConfig>(LoadTileConfigsCommand::kFolder);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    ASSERT_EQ(configs.size(), static_cast<size_t>(kTileTypeCount)) << "one configuration per tile type";
    std::set<TileType> types;
    std::set<std::string> names;
    double reactorTotal = 0, otherMax = 0;
    for (const auto& c : configs) {
        EXPECT_EQ(c->Problem(), "") << c->NameBuild();
        types.insert(c->TileType());
        names.insert(c->NameBuild());
        EXPECT_FALSE(c->Description().empty()) << c->NameBuild();
        EXPECT_GE(c->UpgradeConfigs().size(), 3u) << c->NameBuild();
        EXPECT_LE(c->UpgradeConfigs().size(), 5u) << c->NameBuild();
        // Both start again for each building. With `previous` at 0, the first upgrade must also
        // cost more than nothing.
        double total = 0, previous = 0;
        for (const auto& u : c->UpgradeConfigs()) {
            EXPECT_FALSE(u.NameUpgrade().empty());
            EXPECT_FALSE(u.Description().empty());
            EXPECT_FALSE(u.Icon().empty());
            EXPECT_GT(u.MaxLevel(), 0);
            EXPECT_GT(u.Cost(), previous)
                << c->NameBuild() << " " << u.ID() << ": each upgrade dearer than the last";
            previous = u.Cost();
            // The price is the same for each level, so an upgrade costs its price times its cap to
            // complete: 100 with a cap of 3 comes to 300.
            total += u.Cost() * u.MaxLevel();
        }
        // The other buildings leave only their largest total, so the single comparison after the
        // loop shows the reactor dearer than each of them.
        if (c->TileType() == TileType::Reactor)
            reactorTotal = total;
        else
            otherMax = std::max(otherMax, total);
    }
    // A set drops repeats, so equal sizes mean that no type or name occurs twice. Together with
    // the count checked above, that gives each type its one building.
    EXPECT_EQ(types.size(), configs.size());
    EXPECT_EQ(names.size(), configs.size());
    EXPECT_GT(reactorTotal, otherMax);
    // The first building's first level is affordable with the starting coins.
    auto ferris = std::find_if(configs.begin(), configs.end(),
                               [](const auto& c) { return c->TileType() == TileType::FerrisWheel; });
    // A fatal check, because the next line reads through the iterator and the end must not be
    // dereferenced.
    ASSERT_NE(ferris, configs.end());
    // Costs rise strictly within a building, so its first upgrade is also its cheapest. The limit
    // is read from a default SaveData, so the test follows when that amount changes.
    EXPECT_LE((*ferris)->UpgradeConfigs()[0].Cost(), SaveData{}.coinsAmount);
}

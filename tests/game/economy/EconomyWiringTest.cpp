// The economy as the application assembles it: the two packages bound into a context, the boot
// commands run through the container, the coin display injected as a view, and the game root.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "EconomyTestSupport.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Snapshot.h"
#include "engine/core/Time.h"
#include "engine/storage/Storage.h"
#include "game/economy/GeneralInstaller.h"
#include "game/economy/InteractionManager.h"
#include "game/economy/LoadSavesCommand.h"
#include "game/economy/LoadTileConfigsCommand.h"
#include "game/economy/PlayerModel.h"
#include "game/economy/ProductionData.h"
#include "game/economy/SoftProfitView.h"
#include "ioc/Context.h"
#include "persistence/SavePackageInstaller.h"
#include "root/GameContext.h"
#include "root/GameRoot.h"
#include "utilities/CoroutineProvider.h"
#include "utilities/StringFormatter.h"

#include "tests/support/TestAssets.h"

using namespace vorsk;

namespace fs = std::filesystem;
using engine::LogLevel;

namespace {

// A data folder and a copy of the packaged tiles with a build number, per test.
class WiringTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _base = fs::temp_directory_path() / "vorsk-economy-wiring" / info->name();
        fs::remove_all(_base);
        fs::create_directories(_base / "assets" / "BuildPipeline");
        // The trailing newline is deliberate input: the build number must still be read as 42.
        std::ofstream(_base / "assets" / "BuildPipeline" / "buildNumber.txt") << "42\n";
        const std::string assets = test::AssetsDir();
        ASSERT_TRUE(std::filesystem::is_directory(assets))
            << "no assets folder at '" << assets << "' (VORSK_ASSETS)";
        fs::create_directories(_base / "assets" / "Configs");
        // A copy, so that a test can add bad files or change the build number without touching the
        // packaged assets.
        fs::copy(fs::path(assets) / "Configs" / "Tiles", _base / "assets" / "Configs" / "Tiles",
                 fs::copy_options::recursive);
        // Counted before a test body adds files of its own, so it stays the number of good
        // configurations.
        _shipped = CountTileConfigs(_base / "assets" / "Configs" / "Tiles");
        ASSERT_GT(_shipped.tiles, 0u);
        // Both paths are process-wide and must be in place before a Launch, whose save service
        // takes the build number from one and its folder from the other.
        engine::Resources::SetRoot(_base / "assets");
        engine::Storage::SetPersistentDataPath((_base / "data").string());
    }
    void TearDown() override {
        // The root outlives the fixture, so it is reset before the folder it points to is deleted.
        engine::Resources::SetRoot({});
        fs::remove_all(_base);
    }

    std::string Saves() const { return (_base / "data" / "Saves").string(); }
    std::string Read(const std::string& name) const {
        std::ifstream in(Saves() + "/" + name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Needs an existing Saves folder, as the iterator throws without one. The names are sorted
    // because a directory is listed in no particular order.
    std::vector<std::string> SaveFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(Saves())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // One launch: a context with the utilities' events provider and the two packages.
    struct Launch {
        // The provider comes from outside so that two launches in one test can share it. An Engine
        // must already exist, since the constructor creates game objects.
        explicit Launch(std::shared_ptr<NullEventsProvider> provider) : events(std::move(provider)) {
            context = ioc::Context::Make<ioc::Context>(nullptr);
            auto& binder = context->injectionBinder();
            // The packages do not bind these two themselves here, so they are bound before any
            // installer maps its dependencies. CrossContext also makes them reachable from a game
            // context created later.
            binder.Bind<ILumenEventsProvider>().ToValue(events).CrossContext();
            // The save service's periodic save runs on it.
            binder.Bind<ICoroutineProvider>().ToValue(routines).CrossContext();
            auto* root = engine::GameObject::Create("AppRoot");
            routines->AttachTo(root);
            // A braced list is evaluated left to right, so the save package is added and mapped
            // before the general one, the same order as in the application scene.
            for (Installer* installer : std::initializer_list<Installer*>{
                     root->AddComponent<SavePackageInstaller>(), root->AddComponent<GeneralInstaller>()}) {
                installer->MapDependencies(binder, context->mediationBinder(), context->commandBinder());
                // An installer without boot commands returns null and adds nothing to the list.
                if (auto* commands = installer->BootSequenceCommands())
                    for (const auto& c : *commands) bootCommands.push_back(c);
            }
        }
        // Runs the two commands by type instead of walking bootCommands; the first test checks
        // that the list holds the same two in the same order. Tile models are created first, then
        // the saves are loaded.
        void RunBoot() {
            auto& binder = context->injectionBinder();
            binder.Create<LoadTileConfigsCommand>()->Execute();
            binder.Create<LoadSavesCommand>()->Execute();
        }
        std::shared_ptr<NullEventsProvider> events;
        std::shared_ptr<CoroutineProvider> routines = std::make_shared<CoroutineProvider>();
        // Declared after events and routines, so it is destroyed before them and what it holds can
        // still reach both while it goes away.
        std::unique_ptr<ioc::Context> context;
        std::vector<CommandType> bootCommands;
    };

    fs::path _base;
    TileConfigCounts _shipped;
    engine::LogCapture _log;
};

TEST_F(WiringTest, PackagesBindForEveryContextAndTheBootBuildsAndSavesEveryRecord) {
    engine::Engine engine;
    auto events = std::make_shared<NullEventsProvider>();
    {
        // The inner block ends the first launch completely, so the second one starts with fresh
        // objects and finds only the files on disk.
        Launch run(events);
        auto& binder = run.context->injectionBinder();
        ASSERT_EQ(run.bootCommands.size(), 2u);
        // The commands carry a pointer to type_info; it is dereferenced because equality is
        // defined on the objects, while addresses may differ for one type.
        EXPECT_EQ(*run.bootCommands[0].type, typeid(LoadTileConfigsCommand));
        EXPECT_EQ(*run.bootCommands[1].type, typeid(LoadSavesCommand));

        auto saves = binder.GetInstance<ISaveService>();
        auto local = std::dynamic_pointer_cast<LocalStorageSaveService>(saves);
        ASSERT_TRUE(local);
        EXPECT_EQ(local->SaveRoot(), Saves());
        // The interface and the concrete class are separate bindings. Code that asks for
        // LocalStorageSaveService does not get the service that the rest of the game saves
        // through.
        EXPECT_NE(binder.GetInstance<LocalStorageSaveService>(), local) << "a separate instance";
        EXPECT_EQ(local->CurrentBuildVersionData(), BuildVersionData(VersionNumber(0, 1, 0), 42));
        EXPECT_TRUE(binder.IsCrossContext<ISaveService>());
        EXPECT_TRUE(binder.IsCrossContext<LocalStorageSaveService>());
        EXPECT_TRUE(binder.IsCrossContext<ICurrencyHolder>());
        EXPECT_TRUE(binder.IsCrossContext<ProductionData>());
        EXPECT_TRUE(binder.IsCrossContext<InteractionManager>());
        // Two requests must give the same object, or the boot commands would fill one
        // ProductionData and the views would read another.
        EXPECT_EQ(binder.GetInstance<ProductionData>(), binder.GetInstance<ProductionData>());
        EXPECT_EQ(binder.GetInstance<InteractionManager>(), binder.GetInstance<InteractionManager>());

        run.RunBoot();
        auto production = binder.GetInstance<ProductionData>();
        ASSERT_EQ(production->AllTiles().size(), _shipped.tiles);
        size_t upgrades = 0;
        for (const auto& t : production->AllTiles()) upgrades += t->UpgradeModels.size();
        EXPECT_EQ(upgrades, _shipped.upgrades);
        // The player is created on its first request, which has not happened yet, so the count is
        // one short of a full game's: tiles plus upgrades, without the 1 for the player.
        EXPECT_EQ(SaveFiles().size(), _shipped.tiles + upgrades)
            << "no player record before someone asks for the player";

        // The three keys share one player, made on the first request.
        auto holder = binder.GetInstance<ICurrencyHolder>();
        ASSERT_TRUE(holder);
        // The interfaces are different types, and their pointers into one object may differ, so
        // each is cast back to PlayerModel before comparing.
        EXPECT_EQ(dynamic_cast<PlayerModel*>(holder.get()),
                  dynamic_cast<PlayerModel*>(binder.GetInstance<IGamePlayer>().get()));
        EXPECT_EQ(dynamic_cast<PlayerModel*>(holder.get()),
                  dynamic_cast<PlayerModel*>(binder.GetInstance<IFirstLaunch>().get()));
        // The request for the holder above is what wrote this file; no save-all has run yet.
        EXPECT_EQ(Read("PlayerModel.data"),
                  "{\"BuildVersionData\":{\"Version\":\"0.1.0\",\"BuildNumber\":42},\"SaveVersion\":0,"
                  "\"Save\":{\"coinsAmount\":10000.0,\"isFirstLaunch\":false}}");
        EXPECT_EQ(Read("Reactor_museum.data"),
                  "{\"BuildVersionData\":{\"Version\":\"0.1.0\",\"BuildNumber\":42},\"SaveVersion\":0,"
                  "\"Save\":{\"LevelUpgrade\":0}}");
        auto snapshot = engine::Snapshot::Collect();
        EXPECT_EQ(snapshot["coins"], 10000);
        EXPECT_EQ(snapshot["isFirstLaunch"], true);
        ASSERT_EQ(snapshot["tiles"].size(), _shipped.tiles);
        for (const auto& tile : snapshot["tiles"]) {
            // With no earlier saves, every tile starts in this state.
            EXPECT_EQ(tile["state"], "Radiation");
            EXPECT_GE(tile["upgrades"].size(), 3u);
        }
        // The index is evaluated only on failure, when there is at least one error to show.
        EXPECT_EQ(_log.Count(LogLevel::Error), 0) << _log.Texts(LogLevel::Error)[0];

        // Losing focus saves every record; keys not read in this run stay at 0.
        holder->SetCoinsAmount(777);
        // false means the focus was lost. The version in the next check is still 0 because this
        // run created the record instead of reading it.
        events->OnApplicationFocusEvent().Invoke(false);
        EXPECT_NE(Read("PlayerModel.data").find("\"SaveVersion\":0,\"Save\":{\"coinsAmount\":777.0"),
                  std::string::npos);
    }
    {
        Launch run(events);
        run.RunBoot();
        // Loads the player record. It has to come before the focus event: a record counts up only
        // after being read, and the player is not read until someone asks for it.
        auto holder = run.context->injectionBinder().GetInstance<ICurrencyHolder>();
        EXPECT_EQ(holder->coinsAmount(), 777);
        events->OnApplicationFocusEvent().Invoke(false);
        // Each file was left at version 0 by the first launch, read once in this one, and so is
        // written back as 1.
        for (const auto& name : SaveFiles())
            EXPECT_NE(Read(name).find("\"SaveVersion\":1,"), std::string::npos) << name;
    }
}

TEST_F(WiringTest, ABadTileConfigurationFileIsReportedAndSkipped) {
    engine::Engine engine;
    fs::path tiles = _base / "assets" / "Configs" / "Tiles";
    // Cut off after the colon, so the JSON itself cannot be parsed.
    std::ofstream(tiles / "Broken.json") << "{\"type\": \"TileConfig\", \"nameBuild\": ";
    // Listed after the real hotel, so the real one keeps the name.
    std::ofstream(tiles / "ZClone.json")
        << R"({"type": "TileConfig", "tileType": "Hotel", "nameBuild": "Hotel"})";
    // Used as a file name, this would resolve Saves/../Hotel.data to data/Hotel.data, outside the
    // save folder. The last check of the test looks for exactly that file.
    std::ofstream(tiles / "Sneaky.json")
        << R"({"type": "TileConfig", "tileType": "Hotel", "nameBuild": "../Hotel"})";
    engine::Resources::SetRoot(_base / "assets");
    Launch run(std::make_shared<NullEventsProvider>());
    run.RunBoot();
    auto production = run.context->injectionBinder().GetInstance<ProductionData>();
    EXPECT_EQ(production->AllTiles().size(), _shipped.tiles);
    auto errors = _log.Texts(LogLevel::Error);
    // One error per bad file, in the order of their names: Broken, Sneaky, ZClone. The indexes
    // below rely on it.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("Broken"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Configs/Tiles/Sneaky is skipped"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("Configs/Tiles/ZClone is skipped"), std::string::npos) << errors[2];
    // ZClone has no description, so a non-empty one shows that the packaged hotel was kept and not
    // replaced.
    EXPECT_EQ(production->GetTile(TileType::Hotel)->Description().empty(), false);
    EXPECT_FALSE(fs::exists(_base / "data" / "Hotel.data"));
}

TEST_F(WiringTest, AMissingOrNonNumericBuildNumberIsOneClearError) {
    struct Case {
        const char* content;  // null: no file
        const char* error;
    };
    const Case cases[] = {
        {nullptr, "is missing"}, {"0.1.0", "holds \"0.1.0\", not an integer"}, {"", "holds \"\""}};
    // The old file is removed first, so the null case really has none and the others start from a
    // new file.
    for (const auto& c : cases) {
        fs::remove(_base / "assets" / "BuildPipeline" / "buildNumber.txt");
        // Tests the pointer, not the text: "" still creates a file, an empty one, which must give
        // a different message from a missing file.
        if (c.content) std::ofstream(_base / "assets" / "BuildPipeline" / "buildNumber.txt") << c.content;
        engine::Resources::SetRoot(_base / "assets");
        _log.Clear();
        // Bad input gives build number 0 and one error, not an exception, so a launch can go on.
        EXPECT_EQ(LocalStorageSaveService::ReadRunningBuild().BuildNumber(), 0);
        auto errors = _log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("BuildPipeline/buildNumber"), std::string::npos);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}

TEST_F(WiringTest, TheCoinDisplayShowsThePlayersCoinsFromTheStart) {
    engine::Engine engine;
    Launch run(std::make_shared<NullEventsProvider>());
    auto* panel = engine::GameObject::Create("Coins")->AddComponent<SoftProfitView>();
    // The panel gets its coins with the first frame; until then it shows nothing.
    EXPECT_TRUE(panel->text().empty());
    engine.Step();
    EXPECT_EQ(panel->text(), "10K");
    EXPECT_EQ(engine::Snapshot::Collect()["coinsText"], "10K");
    auto holder = run.context->injectionBinder().GetInstance<ICurrencyHolder>();
    // A fall from 10000, so it shows at once without a frame in between. 1234.5 / 1000 = 1.2345,
    // cut to two decimals: 1.23K.
    holder->SetCoinsAmount(1234.5);
    EXPECT_EQ(panel->text(), "1.23K");
    // The holder stores 0 for a negative amount, and the panel shows the stored value rather than
    // -3.
    holder->SetCoinsAmount(-3);
    EXPECT_EQ(panel->text(), "0");
    // Destroying the panel must take away its one listener, or the next coin change would call
    // into a destroyed view.
    size_t listeners = holder->Update().size();
    engine.DestroyImmediate(&panel->gameObject());
    EXPECT_EQ(holder->Update().size(), listeners - 1);
}

// The coin panel's text read back as a number: "950", "10.45K", "1.2M".
double ShownCoins(const std::string& text) {
    // stod reports where the number ends: "10.45K" gives 10.45 and end 5, the suffix is "K" and
    // the result 10450. An empty text makes stod throw, so the panel must have been shown first.
    size_t end = 0;
    const double number = std::stod(text, &end);
    const std::string suffix = text.substr(end);
    if (suffix.empty()) return number;
    if (suffix == "K") return number * 1e3;
    if (suffix == "M") return number * 1e6;
    // Records a failure without stopping, so the caller still gets a number and finishes its loop.
    ADD_FAILURE() << "unexpected coin text '" << text << "'";
    return number;
}

TEST_F(WiringTest, PaidCoinsCountUpOnThePanelToTheExactNewAmount) {
    // Payments arrive at a time (seconds after the first frame); the panel counts a rise up over
    // countSeconds, one frame at a time, on the virtual clock.
    struct Payment {
        double at;
        double amount;
    };
    struct Case {
        const char* name;
        double start;
        // Must be in order of time, as the loop below looks only at the next one due.
        std::vector<Payment> payments;
    };
    // The count lasts 0.9 s, so the payment at 0.55 arrives (0.55 - 0.1) / 0.9 = half way through
    // the first. 950 + 200 = 1150 crosses from plain digits to "1.15K", and 400 + 3 * 200 ends on
    // exactly 1000.
    const std::vector<Case> cases = {
        {"one visitor's 200 on the starting coins", 10000, {{0.1, 200}}},
        {"200 from nothing", 0, {{0.1, 200}}},
        {"past a thousand", 950, {{0.1, 200}}},
        {"a second payment halfway through the count", 10000, {{0.1, 200}, {0.55, 600}}},
        {"three payments in a row", 400, {{0.1, 200}, {0.2, 200}, {0.3, 200}}},
    };
    constexpr double kDt = 1.0 / 60.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine engine;
        Launch run(std::make_shared<NullEventsProvider>());
        auto holder = run.context->injectionBinder().GetInstance<ICurrencyHolder>();
        // The cases share one data folder, so a record from an earlier case may be loaded; the
        // start is therefore set by hand. It is set before the panel exists, so the first frame
        // shows it without counting.
        holder->SetCoinsAmount(c.start);
        auto* panel = engine::GameObject::Create("Coins")->AddComponent<SoftProfitView>();
        panel->countSeconds = 0.9f;
        engine.Step(kDt);
        ASSERT_EQ(panel->text(), StringFormatter::ToIdleFormat(c.start, false, 2, 1, true));

        double total = c.start;
        std::vector<double> shown{ShownCoins(panel->text())};
        size_t next = 0;
        // Taken after the first frame, so payment times do not include it.
        const double t0 = engine::Time::unscaledTime();
        const double last = c.payments.back().at;
        // Two seconds after the last payment leaves 1.1 s beyond the 0.9 s count, enough for the
        // panel to settle.
        while (engine::Time::unscaledTime() - t0 < last + 2.0) {
            // A loop, not a single test, so that payments falling due in the same frame are all
            // made. Each sets the new total, as the holder takes an amount and not a difference.
            while (next < c.payments.size() && engine::Time::unscaledTime() - t0 >= c.payments[next].at) {
                total += c.payments[next].amount;
                holder->SetCoinsAmount(total);
                ++next;
            }
            engine.Step(kDt);
            shown.push_back(ShownCoins(panel->text()));
        }
        // Up only, never past the coins held, in more than a couple of steps, and exactly there.
        int steps = 0;
        for (size_t i = 1; i < shown.size(); ++i) {
            EXPECT_GE(shown[i], shown[i - 1]) << "frame " << i;
            EXPECT_LE(shown[i], total) << "frame " << i;
            if (shown[i] > shown[i - 1]) ++steps;
        }
        // At 10K the two decimals move in steps of 10 coins, so a rise of 200 can show at most 20
        // different values, though 0.9 s has about 54 frames. Ten leaves room for skipped ones.
        EXPECT_GE(steps, 10) << "the rise is counted up, not shown at once";
        EXPECT_EQ(panel->text(), StringFormatter::ToIdleFormat(total, false, 2, 1, true));
        EXPECT_EQ(holder->coinsAmount(), total);
    }
}

TEST_F(WiringTest, APurchaseDuringTheCountShowsTheCoinsLeftAtOnce) {
    engine::Engine engine;
    Launch run(std::make_shared<NullEventsProvider>());
    auto holder = run.context->injectionBinder().GetInstance<ICurrencyHolder>();
    holder->SetCoinsAmount(1000);
    auto* panel = engine::GameObject::Create("Coins")->AddComponent<SoftProfitView>();
    panel->countSeconds = 0.9f;
    engine.Step();
    holder->SetCoinsAmount(3000);  // a payment starts the count
    // Enough frames to be inside the count but not at its end, which the two checks below confirm
    // before the purchase is made.
    for (int i = 0; i < 20; ++i) engine.Step();
    const double midway = ShownCoins(panel->text());
    EXPECT_GT(midway, 1000);
    EXPECT_LT(midway, 3000);
    holder->SetCoinsAmount(400);  // a level bought: the fall shows at once and ends the count
    EXPECT_EQ(panel->text(), "400");
    // Well past the time the old count would have needed; if it were still running, the text would
    // climb from 400 towards 3000.
    for (int i = 0; i < 120; ++i) engine.Step();
    EXPECT_EQ(panel->text(), "400");
}

TEST_F(WiringTest, TheGameSceneFirstSendsThePlayerBackToTheApplicationScene) {
    engine::Engine engine;
    std::vector<std::string> loads;
    engine.scenes().SetBuildList({{"Application", "Scenes/Application"}, {"Game", "Scenes/Game"}});
    // Only notes the path, so no real scene is built and the test sees which load was asked for.
    engine.scenes().SetLoader([&](engine::Scene&, const std::string& path) { loads.push_back(path); });
    // The premise of the test: a context left over from elsewhere would count as the application's
    // and no switch would happen.
    ASSERT_EQ(ioc::Context::firstContext(), nullptr);
    auto* root = engine::GameObject::Create("GameRoot")->AddComponent<GameRoot>();
    ASSERT_TRUE(root->gameContext());
    EXPECT_TRUE(
        _log.Contains(LogLevel::Warning, "App Context scene must be initialized first! Switching scene..."));
    // The game context must not take the first place itself, or the application context could not
    // become first after the switch.
    EXPECT_EQ(ioc::Context::firstContext(), nullptr);
    EXPECT_EQ(engine.application().targetFrameRate(), 60);
    // The load may come some frames after the request, so up to ten are allowed; the check then
    // wants exactly one load.
    for (int i = 0; i < 10 && loads.empty(); ++i) engine.Step();
    EXPECT_EQ(loads, std::vector<std::string>{"Scenes/Application"});
}

TEST_F(WiringTest, AfterTheApplicationContextTheGameContextServesTheSceneViews) {
    engine::Engine engine;
    // Has to exist before GameRoot is added, which would otherwise warn and switch scenes as in
    // the test above.
    Launch app(std::make_shared<NullEventsProvider>());
    auto* root = engine::GameObject::Create("GameRoot")->AddComponent<GameRoot>();
    // A child of the root object, and the view is expected to join that root's context rather than
    // the application's.
    auto* panelObject = engine::GameObject::Create("Coins", &root->gameObject().transform());
    auto* panel = panelObject->AddComponent<SoftProfitView>();
    EXPECT_FALSE(_log.Contains("App Context scene must be initialized first!"));
    engine.Step();
    EXPECT_EQ(panel->context(), root->gameContext());
    // The player is bound in the application context; the cross-context binding is what lets a
    // view of the game context show its coins.
    EXPECT_EQ(panel->text(), "10K");
}

}  // namespace

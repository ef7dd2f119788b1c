// The whole start as a player meets it: scenes from data, the application context with the save
// and game packages, the boot commands, the game scene with its coin display; and the game scene
// opened first, which goes back to the application scene and comes round again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "EconomyTestSupport.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Snapshot.h"
#include "engine/storage/Storage.h"
#include "tests/support/TestAssets.h"

namespace fs = std::filesystem;
using engine::LogLevel;

namespace {

// The refs point at components on child objects by object id. The save package is listed before
// the general one.
const char* kApplicationScene = R"({ "objects": [
  { "id": "app", "name": "Application",
    "components": [ { "type": "AppRoot", "Installers": [
      { "ref": "saves", "component": "SavePackageInstaller" },
      { "ref": "general", "component": "GeneralInstaller" } ] } ] },
  { "id": "saves", "name": "SavePackageInstaller", "parent": "app",
    "components": [ { "type": "SavePackageInstaller" } ] },
  { "id": "general", "name": "GeneralInstaller", "parent": "app",
    "components": [ { "type": "GeneralInstaller" } ] }
] })";

const char* kGameScene = R"({ "objects": [
  { "id": "game", "name": "GameRoot", "components": [ { "type": "GameRoot" } ] },
  { "id": "coins", "name": "SoftCurrency", "parent": "game", "components": [ { "type": "SoftProfitView" } ] }
] })";

class BootTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's own name is part of the path, so tests do not share saves. Clearing it first
        // removes what an aborted run left behind, since TearDown would not have run then.
        _base = fs::temp_directory_path() / "vorsk-economy-boot" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(_base);
        fs::path assets = _base / "assets";
        fs::create_directories(assets / "Scenes");
        fs::create_directories(assets / "BuildPipeline");
        fs::create_directories(assets / "Configs");
        std::ofstream(assets / "Scenes" / "Application.json") << kApplicationScene;
        std::ofstream(assets / "Scenes" / "Game.json") << kGameScene;
        // The position in this list is the index given to LoadScene: 0 is Application, 1 is Game.
        std::ofstream(assets / "BuildSettings.json")
            << R"({"scenes":[{"name":"Application","path":"Scenes/Application"},{"name":"Game","path":"Scenes/Game"}]})";
        // Comes back as "BuildNumber":7 in the records the game writes.
        std::ofstream(assets / "BuildPipeline" / "buildNumber.txt") << "7";
        const std::string shipped = test::AssetsDir();
        // A fatal failure here leaves SetUp and skips the test body, but TearDown still runs and
        // removes the folder.
        ASSERT_TRUE(std::filesystem::is_directory(shipped))
            << "no assets folder at '" << shipped << "' (VORSK_ASSETS)";
        fs::copy(fs::path(shipped) / "Configs" / "Tiles", assets / "Configs" / "Tiles",
                 fs::copy_options::recursive);
        // The game context hands the upgrade teaser its default materials at launch.
        for (const char* folder : {"Settings", "Materials", "Shaders"})
            fs::copy(fs::path(shipped) / folder, assets / folder, fs::copy_options::recursive);
        // Must be set before the engine boots a scene, because the records are expected under
        // Saves in this folder.
        engine::Storage::SetPersistentDataPath((_base / "data").string());
    }
    void TearDown() override { fs::remove_all(_base); }

    size_t SaveCount() const {
        size_t n = 0;
        // With an error code, a missing Saves folder gives an empty iteration and a count of 0
        // instead of an exception.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(_base / "data" / "Saves", ec))
            n += e.is_regular_file() ? 1 : 0;
        return n;
    }
    // A missing file reads as an empty string, so a comparison with the expected record fails
    // rather than throws.
    std::string Read(const std::string& name) const {
        std::ifstream in(_base / "data" / "Saves" / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path _base;
    engine::LogCapture _log;
};

TEST_F(BootTest, FirstRunBootsIntoTheGameWithTenThousandCoinsAndEveryRecord) {
    engine::Engine engine;
    ASSERT_TRUE(engine::assets::Install(engine, (_base / "assets").string()));
    engine.scenes().LoadScene(0);
    // One second has to cover the application scene, its boot commands and the switch to the game
    // scene.
    engine.RunFor(1.0);
    ASSERT_EQ(engine.scenes().GetActiveScene()->name(), "Game");
    auto snapshot = engine::Snapshot::Collect();
    EXPECT_EQ(snapshot["coins"], 10000);
    EXPECT_EQ(snapshot["coinsText"], "10K");
    EXPECT_EQ(snapshot["isFirstLaunch"], true);
    // Counted from the copied files rather than written down, so adding a tile configuration does
    // not break this test.
    auto shipped = CountTileConfigs(_base / "assets" / "Configs" / "Tiles");
    ASSERT_GT(shipped.tiles, 0u);
    EXPECT_EQ(snapshot["tiles"].size(), shipped.tiles);
    // One record for the player, one per tile and one per upgrade.
    EXPECT_EQ(SaveCount(), 1 + shipped.tiles + shipped.upgrades);
    // The record already says false while the snapshot above says true: the flag in memory lasts
    // for this run, the one on disk is meant for the next.
    EXPECT_EQ(Read("PlayerModel.data"),
              "{\"BuildVersionData\":{\"Version\":\"0.1.0\",\"BuildNumber\":7},\"SaveVersion\":0,"
              "\"Save\":{\"coinsAmount\":10000.0,\"isFirstLaunch\":false}}");
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_EQ(_log.Count(LogLevel::Error), 0) << _log.Texts(LogLevel::Error).front();
}

TEST_F(BootTest, TheGameSceneOpenedFirstComesBackThroughTheApplicationScene) {
    engine::Engine engine;
    ASSERT_TRUE(engine::assets::Install(engine, (_base / "assets").string()));
    // Index 1 opens Game directly, before any application context exists.
    engine.scenes().LoadScene(1);
    engine.RunFor(1.0);
    EXPECT_TRUE(
        _log.Contains(LogLevel::Warning, "App Context scene must be initialized first! Switching scene..."));
    EXPECT_FALSE(_log.Contains(LogLevel::Error, "AppContext must be initialized as first!"));
    ASSERT_EQ(engine.scenes().GetActiveScene()->name(), "Game");
    EXPECT_TRUE(_log.Contains(LogLevel::Info, "[CONTEXT::Execute] LoadTileConfigsCommand"));
    EXPECT_EQ(engine::Snapshot::Collect()["coinsText"], "10K");
    // A fixed number, unlike the count in the test above: 1 player record plus 42 for the shipped
    // tiles and upgrades. It has to change when those configurations do.
    EXPECT_EQ(SaveCount(), 43u);
}

}  // namespace

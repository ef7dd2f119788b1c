/*
 * Checks the JSON snapshot that is put together from named contributors, and the function that
 * writes it to a file. The contributors live in a static registry shared by all tests, so each one
 * added here is removed again, by its id or when its SnapshotKey goes out of scope. Collecting
 * calls their functions at that moment and stores each result under its key.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/lib/App.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Snapshot.h"

using namespace app;

namespace {

TEST(Snapshot, AppKeysAfterFrames) {
    engine::Engine engine;
    engine.scenes().CreateScene("Game");
    auto keys = AddAppSnapshotKeys(engine);
    engine::GameObject::Create("A");
    engine::GameObject::Create("B");
    engine.RunFrames(120);
    nlohmann::json j = engine::Snapshot::Collect();
    EXPECT_EQ(j["frame"], 120);
    // 120 default steps of 1/60 s make 2.0 s.
    EXPECT_NEAR(j["time"].get<double>(), 2.0, 1e-9);
    EXPECT_NEAR(j["realTime"].get<double>(), 2.0, 1e-9);
    EXPECT_EQ(j["scene"], "Game");
    EXPECT_EQ(j["objects"], 2);
}

TEST(Snapshot, ContributorsComeAndGo) {
    engine::LogCapture log;
    int id = engine::Snapshot::AddContributor("coins", [] { return nlohmann::json(12.5); });
    {
        // A contributor that throws loses only its own key: an error is logged and the others are
        // still collected.
        engine::SnapshotKey broken("broken",
                                   []() -> nlohmann::json { throw std::runtime_error("no model"); });
        nlohmann::json j = engine::Snapshot::Collect();
        EXPECT_EQ(j["coins"], 12.5);
        EXPECT_FALSE(j.contains("broken"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Snapshot key broken failed: no model"));
    }
    engine::Snapshot::RemoveContributor(id);
    nlohmann::json j = engine::Snapshot::Collect();
    EXPECT_FALSE(j.contains("coins"));
    EXPECT_FALSE(j.contains("broken"));
}

TEST(Snapshot, CollectingSomeKeysComputesOnlyThoseAndTheLastContributorOfEachWins) {
    int hudCalls = 0;
    // Counts how often the value is computed. It stays at 0 while only other keys are asked for,
    // and the full Collect at the end makes it 1.
    engine::SnapshotKey hud("hud", [&] { return nlohmann::json(++hudCalls); });
    engine::SnapshotKey first("tiles", [] { return nlohmann::json("models"); });
    engine::SnapshotKey second("tiles", [] { return nlohmann::json("map"); });
    engine::SnapshotKey coins("coins", [] { return nlohmann::json(3); });
    nlohmann::json j = engine::Snapshot::Collect({"tiles", "coins", "absent"});
    EXPECT_EQ(j, nlohmann::json({{"tiles", "map"}, {"coins", 3}}));
    EXPECT_EQ(hudCalls, 0);
    EXPECT_EQ(engine::Snapshot::Collect()["hud"], 1);
}

TEST(Snapshot, WriteToFileAndFailureIsLogged) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "vorsk-snapshot-test";
    // Clears what an earlier run may have left, since a failed ASSERT below returns before the
    // cleanup at the end.
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::SnapshotKey key("answer", [] { return nlohmann::json(42); });
    ASSERT_TRUE(WriteSnapshot((dir / "s.json").string()));
    std::ifstream in(dir / "s.json");
    EXPECT_EQ(nlohmann::json::parse(in)["answer"], 42);

    engine::LogCapture log;
    // The folder "missing" was never created, so the file can't be opened. The function returns
    // false and logs exactly one error.
    EXPECT_FALSE(WriteSnapshot((dir / "missing" / "s.json").string()));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    fs::remove_all(dir);
}

}  // namespace

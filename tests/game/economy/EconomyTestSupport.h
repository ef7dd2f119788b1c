#pragma once
// A scratch save folder per test, read through a fresh service per simulated run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "persistence/LocalStorageSaveService.h"
#include "tests/support/ScratchDir.h"
#include "utilities/NullEventsProvider.h"

using namespace vorsk;

class SaveFolderFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        _scratch = std::make_unique<test::ScratchDir>("economy", false);
        _damaged = std::make_unique<test::ScratchDir>("economy-damaged", false);
        _root = _scratch->path();
        NewRun();
    }
    void TearDown() override {
        _saves.reset();
        _scratch.reset();
        _damaged.reset();
    }

    // The next launch: a new service over the same folder.
    std::shared_ptr<LocalStorageSaveService> NewRun() {
        _saves = std::make_shared<LocalStorageSaveService>(_root, _damaged->path());
        _saves->EventsProvider = _events;
        _saves->Initialize(BuildVersionData(VersionNumber(0, 1, 0), 3));
        return _saves;
    }

    std::string Read(const std::string& relative) const { return _scratch->Read(relative); }
    void Write(const std::string& relative, const std::string& text) const {
        _scratch->Write(relative, text);
    }
    bool Exists(const std::string& relative) const { return _scratch->Exists(relative); }
    static std::string Wrapped(const std::string& save, int saveVersion = 0) {
        return "{\"BuildVersionData\":{\"Version\":\"0.1.0\",\"BuildNumber\":3},\"SaveVersion\":" +
               std::to_string(saveVersion) + ",\"Save\":" + save + "}";
    }

    std::unique_ptr<test::ScratchDir> _scratch;
    std::unique_ptr<test::ScratchDir> _damaged;  // where unreadable records are moved
    std::string _root;
    std::shared_ptr<NullEventsProvider> _events = std::make_shared<NullEventsProvider>();
    std::shared_ptr<LocalStorageSaveService> _saves;
    engine::LogCapture _log;
};

// What a folder of tile configurations holds, read from the files themselves: one building per
// file and the upgrades of them all. Tests compare the game's models and records with it.
struct TileConfigCounts {
    size_t tiles = 0;
    size_t upgrades = 0;
};

inline TileConfigCounts CountTileConfigs(const std::filesystem::path& folder) {
    TileConfigCounts counts;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        auto config = nlohmann::json::parse(in);
        ++counts.tiles;
        counts.upgrades += config.value("upgradeConfigs", nlohmann::json::array()).size();
    }
    return counts;
}

/*
 * Gives the save tests a fixture with two scratch folders, one for saves and one for damaged
 * files, and a log capture that lives as long as the test. Tests put raw text into the save
 * folder, start a service with NewRun and then look at the files or the log. Wrapped builds the
 * file text the service expects.
 */
#pragma once
// A scratch save folder per test and a small record shaped like the player's.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/DamagedFiles.h"
#include "persistence/LocalStorageSaveService.h"
#include "persistence/RecordJson.h"
#include "tests/support/ScratchDir.h"

using namespace vorsk;

struct CoinsRecord {
    double coinsAmount = 10000;
    bool isFirstLaunch = false;
};
// The ordered JSON type keeps insertion order, so coinsAmount comes first; tests that compare file
// text depend on it.
inline void to_json(nlohmann::ordered_json& j, const CoinsRecord& r) {
    j["coinsAmount"] = r.coinsAmount;
    j["isFirstLaunch"] = r.isFirstLaunch;
}
// A field may be absent: tests load records holding coinsAmount alone.
inline void from_json(const nlohmann::json& j, CoinsRecord& r) {
    record_json::RequireObject(j, "CoinsRecord");
    record_json::Read(j, "coinsAmount", r.coinsAmount);
    record_json::Read(j, "isFirstLaunch", r.isFirstLaunch);
}

class SaveFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _scratch = std::make_unique<test::ScratchDir>("saves", false);
        _damaged = std::make_unique<test::ScratchDir>("damaged", false);
        _root = _scratch->path();
    }
    void TearDown() override {
        // The clock is shared state outside the fixture, so it is cleared here to keep one test's
        // time out of the next.
        engine::DamagedFiles::SetClock({});
        _scratch.reset();
        _damaged.reset();
    }

    // A service as a new run of the application makes it.
    std::unique_ptr<LocalStorageSaveService> NewRun(BuildVersionData build = {VersionNumber(1, 4), 7}) {
        auto service = std::make_unique<LocalStorageSaveService>(_root, _damaged->path());
        service->Initialize(build);
        return service;
    }

    std::string PathOf(const std::string& relative) const { return _scratch->File(relative); }
    std::string Read(const std::string& relative) const { return _scratch->Read(relative); }
    void Write(const std::string& relative, const std::string& text) const {
        _scratch->Write(relative, text);
    }
    bool Exists(const std::string& relative) const { return _scratch->Exists(relative); }
    // The names in the damaged files' folder (or one of its subfolders), sorted.
    std::vector<std::string> DamagedNames(const std::string& sub = "") const {
        std::vector<std::string> names;
        // With an error code, a missing folder gives an empty list instead of an exception.
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(_damaged->File(sub), ec))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::unique_ptr<test::ScratchDir> _scratch;
    std::unique_ptr<test::ScratchDir> _damaged;
    std::string _root;
    engine::LogCapture _log;
};

// The save text is inserted as it is, without escaping or checking, so it must be JSON unless the
// test wants a broken file.
inline std::string Wrapped(const std::string& save, int saveVersion = 0, const std::string& version = "1.4",
                           int buildNumber = 7) {
    return "{\"BuildVersionData\":{\"Version\":\"" + version +
           "\",\"BuildNumber\":" + std::to_string(buildNumber) +
           "},\"SaveVersion\":" + std::to_string(saveVersion) + ",\"Save\":" + save + "}";
}

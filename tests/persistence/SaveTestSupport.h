#pragma once
// A scratch save folder per test and a small record shaped like the player's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "persistence/LocalStorageSaveService.h"
#include "persistence/RecordJson.h"

struct CoinsRecord {
    double coinsAmount = 10000;
    bool isFirstLaunch = false;
};
inline void to_json(nlohmann::ordered_json& j, const CoinsRecord& r) {
    j["coinsAmount"] = r.coinsAmount;
    j["isFirstLaunch"] = r.isFirstLaunch;
}
inline void from_json(const nlohmann::json& j, CoinsRecord& r) {
    record_json::RequireObject(j, "CoinsRecord");
    record_json::Read(j, "coinsAmount", r.coinsAmount);
    record_json::Read(j, "isFirstLaunch", r.isFirstLaunch);
}

class SaveFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        root_ = (std::filesystem::temp_directory_path() / "vorsk-saves-tests" / name).string();
        std::filesystem::remove_all(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // A service as a new run of the application makes it.
    std::unique_ptr<LocalStorageSaveService> NewRun(BuildVersionData build = {VersionNumber(1, 4), 7}) {
        auto service = std::make_unique<LocalStorageSaveService>(root_);
        service->Initialize(build);
        return service;
    }

    std::string PathOf(const std::string& relative) const { return root_ + "/" + relative; }
    std::string Read(const std::string& relative) const {
        std::ifstream in(PathOf(relative), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(PathOf(relative)).parent_path());
        std::ofstream(PathOf(relative), std::ios::binary) << text;
    }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(PathOf(relative)); }

    std::string root_;
    engine::LogCapture log_;
};

inline std::string Wrapped(const std::string& save, int saveVersion = 0, const std::string& version = "1.4",
                           int buildNumber = 7) {
    return "{\"BuildVersionData\":{\"Version\":\"" + version +
           "\",\"BuildNumber\":" + std::to_string(buildNumber) +
           "},\"SaveVersion\":" + std::to_string(saveVersion) + ",\"Save\":" + save + "}";
}

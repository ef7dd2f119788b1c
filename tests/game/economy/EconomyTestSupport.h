#pragma once
// A scratch save folder per test, read through a fresh service per simulated run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "persistence/LocalStorageSaveService.h"
#include "utilities/NullEventsProvider.h"

class SaveFolderFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        root_ = (std::filesystem::temp_directory_path() / "vorsk-economy-tests" / name).string();
        std::filesystem::remove_all(root_);
        NewRun();
    }
    void TearDown() override {
        saves_.reset();
        std::filesystem::remove_all(root_);
    }

    // The next launch: a new service over the same folder.
    std::shared_ptr<LocalStorageSaveService> NewRun() {
        saves_ = std::make_shared<LocalStorageSaveService>(root_);
        saves_->EventsProvider = events_;
        saves_->Initialize(BuildVersionData(VersionNumber(0, 1, 0), 3));
        return saves_;
    }

    std::string Read(const std::string& relative) const {
        std::ifstream in(root_ + "/" + relative, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories(root_);
        std::ofstream(root_ + "/" + relative, std::ios::binary) << text;
    }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(root_ + "/" + relative); }
    static std::string Wrapped(const std::string& save, int saveVersion = 0) {
        return "{\"BuildVersionData\":{\"Version\":\"0.1.0\",\"BuildNumber\":3},\"SaveVersion\":" +
               std::to_string(saveVersion) + ",\"Save\":" + save + "}";
    }

    std::string root_;
    std::shared_ptr<NullEventsProvider> events_ = std::make_shared<NullEventsProvider>();
    std::shared_ptr<LocalStorageSaveService> saves_;
    engine::LogCapture log_;
};

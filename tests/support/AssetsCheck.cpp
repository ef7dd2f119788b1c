// Linked into every test program: a run against an assets folder that holds no game assets (a
// wrong VORSK_ASSETS, a build that never copied them) fails up front with the folder's name,
// instead of crashing in whichever fixture first loads a prefab.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TestAssets.h"

namespace {

class AssetsFolder : public ::testing::Environment {
  public:
    void SetUp() override {
        const std::string dir = test::AssetsDir();
        if (dir.empty()) return;  // a program built without a default and run without VORSK_ASSETS
        ASSERT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(dir) / "BuildSettings.json"))
            << "the assets folder '" << dir
            << "' holds no game assets (no BuildSettings.json); build the project, or point VORSK_ASSETS at "
               "the build's assets folder";
    }
};

const auto* const kAssetsFolder = ::testing::AddGlobalTestEnvironment(new AssetsFolder());

}  // namespace

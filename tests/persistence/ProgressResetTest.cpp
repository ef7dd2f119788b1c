/*
 * Checks that MoveSavesAside moves the saves into a stamped folder under Reset and leaves the
 * consent file and preferences in place. Both tests set the shared DataPaths root first, because
 * MoveSavesAside takes no path argument. The time is passed in as a constant, so folder names are
 * predictable and a name clash can be forced.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/storage/DataPaths.h"
#include "persistence/ProgressReset.h"
#include "tests/support/ScratchDir.h"

using namespace vorsk;
namespace fs = std::filesystem;

namespace {

// 2026-12-26 04:58:12 UTC.
const auto kNow = std::chrono::system_clock::time_point(std::chrono::seconds(1798261092));

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next call.
    std::ofstream(file) << text;
}

TEST(ProgressReset, MovesTheSavesUnderAStampAndLeavesTheRest) {
    test::ScratchDir data("reset");
    engine::DataPaths::SetRoot(data.path());
    const fs::path root(data.path());
    EXPECT_EQ(UtcStamp(kNow), "20261226T045812Z");

    std::string movedTo, error;
    ASSERT_TRUE(MoveSavesAside(kNow, movedTo, error)) << error;
    EXPECT_TRUE(movedTo.empty()) << "no saves, nothing moved";

    // The same time is used each round: round 0 gets the plain stamp, round 1 the suffix -2, round
    // 2 the suffix -3.
    for (int round = 0; round < 3; ++round) {
        Write(root / "Saves" / "PlayerModel.json", "{\"round\": " + std::to_string(round) + "}");
        Write(root / ".OrvikSDK" / "user_consent.save", "consent");
        Write(root / "prefs.json", "{}");
        ASSERT_TRUE(MoveSavesAside(kNow, movedTo, error)) << error;
        const std::string name =
            round == 0 ? "20261226T045812Z" : "20261226T045812Z-" + std::to_string(round + 1);
        EXPECT_EQ(fs::path(movedTo), root / "Reset" / name)
            << "a second reset in the same second gets a suffix";
        EXPECT_TRUE(fs::exists(fs::path(movedTo) / "PlayerModel.json"));
        EXPECT_FALSE(fs::exists(root / "Saves"));
        EXPECT_TRUE(fs::exists(root / ".OrvikSDK" / "user_consent.save"));
        EXPECT_TRUE(fs::exists(root / "prefs.json"));
    }
}

TEST(ProgressReset, AFailedMoveSaysWhyAndKeepsTheSaves) {
    test::ScratchDir data("reset-fail");
    engine::DataPaths::SetRoot(data.path());
    const fs::path root(data.path());
    Write(root / "Saves" / "PlayerModel.json", "{}");
    // A plain file named Reset prevents a folder of that name from being made, so the move has to
    // fail.
    Write(root / "Reset", "a file where the folder should be");
    std::string movedTo, error;
    EXPECT_FALSE(MoveSavesAside(kNow, movedTo, error));
    EXPECT_NE(error.find("Reset"), std::string::npos) << error;
    EXPECT_TRUE(fs::exists(root / "Saves" / "PlayerModel.json"));
}

}  // namespace

/*
 * Checks the outside::FB and outside::Tenjin classes, which record their calls as JSON lines in a
 * shared events file, and then the file itself. Init and Connect finish on the next engine step,
 * so the tests look at the state before and after Step. The data directory is declared before the
 * engine and so outlives it. The last test follows the file's open descriptor, its size cap and
 * its rotation.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "outside/EventsFile.h"
#include "outside/FacebookSDK.h"
#include "outside/TenjinSDK.h"
#include "sdk/DataDir.h"

namespace {

// Keeps the file's order and skips lines of other SDKs, so a test can compare one SDK's calls as a
// plain list.
std::vector<std::string> Calls(const test::DataDir& dir, const std::string& sdk) {
    std::vector<std::string> out;
    for (const auto& line : dir.Lines(outside::EventsFile::kFileName))
        if (line["sdk"] == sdk) out.push_back(line["call"]);
    return out;
}

TEST(OutsideFacebook, ReportsInitialisedAFrameLaterAndRecordsEveryCall) {
    test::DataDir dir;
    engine::Engine engine;
    int completed = 0;
    outside::FB::Init([&] { ++completed; }, [](bool) {});
    EXPECT_FALSE(outside::FB::IsInitialized());
    // The callback must not run inside Init itself; it waits for the engine step.
    EXPECT_EQ(completed, 0);
    engine.Step();
    EXPECT_TRUE(outside::FB::IsInitialized());
    EXPECT_EQ(completed, 1);
    outside::FB::ActivateApp();
    outside::FB::LogAppEvent("ad_rewarded_shown", std::nullopt, {{"placement", "shop"}});
    EXPECT_EQ(Calls(dir, "Facebook"),
              (std::vector<std::string>{"Init", "Initialized", "ActivateApp", "LogAppEvent"}));
    auto lines = dir.Lines(outside::EventsFile::kFileName);
    EXPECT_EQ(lines.back()["name"], "ad_rewarded_shown");
    EXPECT_EQ(lines.back()["parameters"]["placement"], "shop");
    // No value to sum was passed, so it reads back as null.
    EXPECT_TRUE(lines.back()["valueToSum"].is_null());
}

TEST(OutsideFacebook, StateBelongsToItsEngineAndAFailedInitStaysUninitialised) {
    test::DataDir dir;
    {
        engine::Engine engine;
        // Empty functions are accepted for both callbacks.
        outside::FB::Init({}, {});
        engine.Step();
        EXPECT_TRUE(outside::FB::IsInitialized());
    }
    engine::Engine fresh;
    EXPECT_FALSE(outside::FB::IsInitialized());
    // Has to come before Init, since it marks the next one to fail.
    outside::FB::FailNextInit();
    bool called = false;
    outside::FB::Init([&] { called = true; }, {});
    fresh.Step();
    // The callback runs after a failed init too, so it does not mean success; callers have to ask
    // IsInitialized.
    EXPECT_TRUE(called);
    EXPECT_FALSE(outside::FB::IsInitialized());
}

TEST(OutsideTenjin, KeepsOneInstancePerKeyAndRecordsItsCallsWithoutTheKey) {
    test::DataDir dir;
    engine::Engine engine;
    auto& a = outside::Tenjin::getInstance("secret-key");
    EXPECT_EQ(&a, &outside::Tenjin::getInstance("secret-key"));
    a.OptIn();
    a.Connect();
    EXPECT_FALSE(a.connected());
    engine.Step();
    EXPECT_TRUE(a.connected());
    a.SendEvent("install", "x");
    a.OptOut();
    // getInstance was called twice with the same key but appears once, because the second call
    // returned the existing object.
    EXPECT_EQ(Calls(dir, "Tenjin"), (std::vector<std::string>{"getInstance", "OptIn", "Connect", "Connected",
                                                              "SendEvent", "OptOut"}));
    // Searches the raw text instead of one member, so the key is noticed wherever it might appear
    // in a line.
    EXPECT_EQ(dir.Read(outside::EventsFile::kFileName).find("secret-key"), std::string::npos);
}

// Descriptors of this process open on `path`.
int OpenDescriptorsOn(const std::string& path) {
    // Counts the links in /proc/self/fd that lead to the path, which ties this check to Linux. If
    // the folder cannot be listed, the loop has no entries and the count is 0.
    int n = 0;
    std::error_code ec;
    // The links hold resolved paths, so the wanted path is resolved as well. The weak form also
    // works when the file does not exist.
    const auto want = std::filesystem::weakly_canonical(path, ec);
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        // A link that can no longer be read gives an empty path, which does not match.
        std::error_code linkError;
        if (std::filesystem::read_symlink(fd.path(), linkError) == want) ++n;
    }
    return n;
}

TEST(OutsideEventsFile, StaysOpenWhileTheEngineLivesAndRotatesAtItsCap) {
    // The cap is global, so the destructor sets it to 0 again, even when a failed ASSERT leaves
    // the test early.
    struct CapGuard {
        explicit CapGuard(size_t bytes) { outside::EventsFile::SetMaxBytes(bytes); }
        ~CapGuard() { outside::EventsFile::SetMaxBytes(0); }
    } cap(400);
    test::DataDir dir;
    const std::string previous =
        std::string(outside::EventsFile::kFileName) + outside::EventsFile::kPreviousSuffix;
    // A file left by an earlier run counts towards the cap.
    dir.Write(outside::EventsFile::kFileName, std::string(390, ' ') + "\n");
    {
        engine::Engine engine;
        for (int i = 0; i < 40; ++i) {
            outside::EventsFile::Append("Test", "Call", {{"n", i}});
            if (i == 0) {
                // The earlier run's file was full: it is the previous one now.
                EXPECT_EQ(dir.Read(previous), std::string(390, ' ') + "\n");
            }
            // A link in /proc follows a renamed file, so a count of 1 after a rotation means the
            // descriptor belongs to the new current file.
            ASSERT_EQ(OpenDescriptorsOn(dir.File(outside::EventsFile::kFileName)), 1) << "after event " << i;
        }
        EXPECT_LE(dir.Read(outside::EventsFile::kFileName).size(), 400u);
        EXPECT_LE(dir.Read(previous).size(), 400u);
        // The two files hold the newest events, in order, with none missing between them.
        std::vector<int> kept;
        // The previous file is read first because it holds the older events.
        for (const auto* name : {previous.c_str(), outside::EventsFile::kFileName})
            for (const auto& line : dir.Lines(name)) kept.push_back(line["n"]);
        ASSERT_FALSE(kept.empty());
        EXPECT_EQ(kept.back(), 39);
        // 40 events do not fit into two files of 400 bytes, so the oldest must be gone.
        EXPECT_GT(kept.front(), 0);
        for (size_t i = 1; i < kept.size(); ++i) EXPECT_EQ(kept[i], kept[i - 1] + 1);
        // One previous file is kept; a rotation does not build up further generations.
        EXPECT_FALSE(dir.Exists(previous + ".1"));
    }
    // The engine has gone with the block above, and the descriptor has to be closed with it.
    EXPECT_EQ(OpenDescriptorsOn(dir.File(outside::EventsFile::kFileName)), 0);
}

}  // namespace

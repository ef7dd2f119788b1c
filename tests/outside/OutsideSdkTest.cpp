#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "outside/EventsFile.h"
#include "outside/FacebookSDK.h"
#include "outside/TenjinSDK.h"
#include "sdk/DataDir.h"

namespace {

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
    EXPECT_TRUE(lines.back()["valueToSum"].is_null());
}

TEST(OutsideFacebook, StateBelongsToItsEngineAndAFailedInitStaysUninitialised) {
    test::DataDir dir;
    {
        engine::Engine engine;
        outside::FB::Init({}, {});
        engine.Step();
        EXPECT_TRUE(outside::FB::IsInitialized());
    }
    engine::Engine fresh;
    EXPECT_FALSE(outside::FB::IsInitialized());
    outside::FB::FailNextInit();
    bool called = false;
    outside::FB::Init([&] { called = true; }, {});
    fresh.Step();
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
    EXPECT_EQ(Calls(dir, "Tenjin"), (std::vector<std::string>{"getInstance", "OptIn", "Connect", "Connected",
                                                              "SendEvent", "OptOut"}));
    EXPECT_EQ(dir.Read(outside::EventsFile::kFileName).find("secret-key"), std::string::npos);
}

}  // namespace

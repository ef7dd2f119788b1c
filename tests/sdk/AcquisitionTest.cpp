/*
 * Drives the acquisition module through consent changes and tracked events, then checks what
 * reached the outside Tenjin SDK. Outgoing calls are read back from the recorded outside calls and
 * the events file, refusals and failures from the captured log. Consent is handed straight to the
 * module's ConsentUpdate, while events enter through the core, so the tests cover both ends of the
 * path.
 */
#include "SdkTestSupport.h"
#include "outside/TenjinSDK.h"

namespace sdktest {
namespace {

using engine::LogLevel;

class AcquisitionFlow : public SdkTest {};

TEST_F(AcquisitionFlow, StartsOnTheFirstGrantAndOptsOutOnEveryWithdrawal) {
    auto* core = MakeCore();
    auto* acquisition = Acquisition(core);
    ASSERT_NE(acquisition->acquisitionSDK, nullptr);
    acquisition->ConsentUpdate(false);
    EXPECT_FALSE(acquisition->isInit);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Acquisition SDK not initialize because module does not have consent"));
    acquisition->ConsentUpdate(true);
    EXPECT_TRUE(acquisition->isInit);
    EXPECT_TRUE(log.Contains("[OrvLog - INFOS] Acquisition Module is initialized"));
    // The whole sequence is refuse, grant, refuse, refuse, grant. The first refusal comes before
    // the SDK has started and only warns. The first grant opts in and connects, each of the two
    // later refusals opts out, and the last grant adds neither an opt-in nor a connect.
    acquisition->ConsentUpdate(false);
    acquisition->ConsentUpdate(false);
    acquisition->ConsentUpdate(true);
    auto calls = OutsideCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Tenjin.OptIn"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Tenjin.Connect"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Tenjin.OptOut"), 2);
}

TEST_F(AcquisitionFlow, SendsTheFirstParameterValueOnlyAndNothingWithoutConsent) {
    auto* core = MakeCore();
    auto* acquisition = Acquisition(core);
    acquisition->ConsentUpdate(true);
    // Two parameters go in, but the event carries a single value, the "x" of the first one.
    // Without parameters the "value" key is left out altogether instead of being written empty.
    core->AcquisitionTrackEvent("level_up", StringParameters{{"a", "x"}, {"b", "y"}});
    core->AcquisitionTrackEvent("plain", std::nullopt);
    acquisition->ConsentUpdate(false);
    // Cleared so that the warning found below can only come from the refused event.
    log.Clear();
    core->AcquisitionTrackEvent("refused", std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "[OrvLog - WARNING] Event not tracked because module does not have consent."));
    std::vector<nlohmann::json> sends;
    // The file records other SDK calls as well, so just the SendEvent lines are kept. The refused
    // event would show up here as a third entry.
    for (auto& line : data.Lines(outside::EventsFile::kFileName))
        if (line["call"] == "SendEvent") sends.push_back(line);
    ASSERT_EQ(sends.size(), 2u);
    EXPECT_EQ(sends[0]["name"], "level_up");
    EXPECT_EQ(sends[0]["value"], "x");
    EXPECT_EQ(sends[1]["name"], "plain");
    EXPECT_FALSE(sends[1].contains("value"));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(AcquisitionFlow, WithoutAnApiKeyTheSdkIsNotStarted) {
    auto* core = MakeCore();
    auto* acquisition = Acquisition(core);
    // The ID holder is removed from both the SDK and the core before the grant. Start, event and
    // consent update then each log one error, in that order, and no Tenjin instance is created.
    acquisition->acquisitionSDK->SetIDHolder(nullptr);
    core->iDHolder = nullptr;
    acquisition->ConsentUpdate(true);
    core->AcquisitionTrackEvent("e", std::nullopt);
    acquisition->ConsentUpdate(false);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "[OrvLog - ERROR] Tenjin API Key: (null), unable to initialize SDK",
                  "[OrvLog - ERROR] Tenjin API Key: (null), Can't send event",
                  "[OrvLog - ERROR] Tenjin API Key: (null), unable to update SDK Consent",
              }));
    EXPECT_EQ(outside::Tenjin::instanceCount(), 0);
}

TEST_F(AcquisitionFlow, WithoutAnSdkClassEventsReportTheMissingSdk) {
    // Hides TenjinSDK for the rest of the scope. This has to come before MakeCore, since the
    // lookup that logs the missing SDK has already happened when the core is returned.
    ScopedHiddenClass<AcquisitionSDK, TenjinSDK> noTenjin;
    auto* core = MakeCore();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[OrvLog - WARNING] No acquisition SDK detected"));
    Acquisition(core)->ConsentUpdate(true);
    core->AcquisitionTrackEvent("e", std::nullopt);
    EXPECT_TRUE(log.Contains("Acquisition Module initialization failed : AcquisitionSDK is null"));
    EXPECT_TRUE(log.Contains("Acquisition Module Tracking failed : AcquisitionSDK is null"));
}

}  // namespace
}  // namespace sdktest

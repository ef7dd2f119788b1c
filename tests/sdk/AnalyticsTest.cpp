/*
 * Follows a tracked event from the core through the analytics module to the Facebook network and
 * checks whether it is sent, stored or dropped. Without consent there is no network and the event
 * is lost; while a network is not up yet, the event waits in its storedEvent list; afterwards it
 * is sent. Setting the protocol brings the consent, and the network comes up on a later frame, so
 * the place of each Step call decides which case a test sees.
 */
#include "SdkTestSupport.h"
#include "engine/core/Time.h"
#include "outside/FacebookSDK.h"

namespace sdktest {
namespace {

using engine::LogLevel;

class AnalyticsFlow : public SdkTest {
  protected:
    // Returns the names in the order they were logged, so tests can check order and duplicates
    // with one comparison.
    std::vector<std::string> AppEventNames() const {
        std::vector<std::string> out;
        for (auto& line : data.Lines(outside::EventsFile::kFileName))
            if (line["call"] == "LogAppEvent") out.push_back(line["name"]);
        return out;
    }
    TestProtocol protocol;
};

TEST_F(AnalyticsFlow, AnEventBeforeConsentIsDroppedEvenOnceConsentArrives) {
    auto* core = MakeCore();
    // The network list is still empty at this point, so there is nowhere to store the event and
    // the later grant cannot bring it back.
    core->AnalyticsTrackEvent("early");
    EXPECT_TRUE(Analytics(core)->networks.empty());
    core->SetProtocol(&protocol);
    Step(3);
    ASSERT_EQ(Analytics(core)->networks.size(), 1u);
    EXPECT_TRUE(Analytics(core)->networks[0]->storedEvent.empty());
    EXPECT_TRUE(AppEventNames().empty());
    EXPECT_TRUE(Has(OutsideCalls(), "Facebook.ActivateApp"));
}

TEST_F(AnalyticsFlow, EventsBeforeTheNetworkIsUpAreStoredAndNotSent) {
    auto* core = MakeCore({.logLevel = OrvLogLevel::DEBUG});
    core->SetProtocol(&protocol);  // consent now; the network reports initialised next frame
    core->AnalyticsTrackEvent("stored", ObjectParameters{{"k", "v"}});
    auto& network = *Analytics(core)->networks.at(0);
    ASSERT_EQ(network.storedEvent.size(), 1u);
    EXPECT_EQ(network.storedEvent[0].first, "stored");
    EXPECT_TRUE(log.Contains("[OrvLog - DEBUG] [AnalyticsModule] StoreEvent stored for network Facebook"));
    // The network comes up during this step, but that alone does not send what was stored.
    Step();
    EXPECT_TRUE(AppEventNames().empty());
    core->AnalyticsTrackEvent("live");
    EXPECT_EQ(AppEventNames(), (std::vector<std::string>{"live"}));
    // Stored events leave only on this call, so "stored" lands after "live" although it was
    // tracked first. The list is empty afterwards.
    network.TrackStoreEvents();
    EXPECT_EQ(AppEventNames(), (std::vector<std::string>{"live", "stored"}));
    EXPECT_TRUE(network.storedEvent.empty());
}

TEST_F(AnalyticsFlow, ASpecificNetworkGetsTheEventAloneAndAnUnknownOneNothing) {
    auto* core = MakeCore();
    core->SetProtocol(&protocol);
    Step();
    log.Clear();
    core->AnalyticsTrackEvent("mine", std::nullopt, std::string("Facebook"));
    // An unknown network name ends in a warning; the event does not fall back to the networks that
    // do exist.
    core->AnalyticsTrackEvent("lost", std::nullopt, std::string("Nowhere"));
    EXPECT_EQ(AppEventNames(), (std::vector<std::string>{"mine"}));
    EXPECT_TRUE(log.Contains(
        LogLevel::Info,
        "[OrvLog - INFOS] [AnalyticsModule] Tracking event on specific network FacebookAnalyticsSDK"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "[OrvLog - WARNING] [AnalyticsModule] Didn't find specific network "
                             "Nowhere in the network list."));
}

TEST_F(AnalyticsFlow, ParameterTextIsOnlyBuiltAtDebugLevel) {
    auto* core = MakeCore();
    core->SetProtocol(&protocol);
    Step();
    core->AnalyticsTrackEvent("e", ObjectParameters{{"placement", "shop"}});
    EXPECT_FALSE(log.Contains("Event params:"));
    OrvLog::level = OrvLogLevel::DEBUG;
    // The level is now DEBUG, so the parameter text is built. It lists n before placement,
    // although they were passed the other way round.
    core->AnalyticsTrackEvent("e", ObjectParameters{{"placement", "shop"}, {"n", 3}});
    EXPECT_TRUE(log.Contains("[OrvLog - DEBUG] [AnalyticsModule] Event params: (n,3)  (placement,shop) "));
    core->AnalyticsTrackEvent("e");
    EXPECT_TRUE(log.Contains("[OrvLog - INFOS] [AnalyticsModule] Event without parameters"));
}

TEST_F(AnalyticsFlow, AFailedSdkStartKeepsStoringAndTheOverlayPausesTheGame) {
    // Has to be set before the protocol, because the grant that follows is what starts the SDK.
    outside::FB::FailNextInit();
    auto* core = MakeCore();
    core->SetProtocol(&protocol);
    Step(2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "[OrvLog - WARNING] [AnalyticsModule] Failed to initialize the Facebook SDK"));
    core->AnalyticsTrackEvent("kept");
    // The network stays in the list after its failed start, so new events are stored there and not
    // lost.
    EXPECT_EQ(Analytics(core)->networks.at(0)->storedEvent.size(), 1u);
    EXPECT_TRUE(AppEventNames().empty());
    // Passing false sets the time scale to 0 and passing true brings it back to 1, even though the
    // SDK failed to start.
    outside::FB::SimulateOverlay(false);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    outside::FB::SimulateOverlay(true);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(AnalyticsFlow, ASecondGrantDoesNotDuplicateTheNetworks) {
    auto* core = MakeCore();
    core->SetProtocol(&protocol);
    Step();
    // A second grant goes straight to the module. If it added the network again, "once" would be
    // logged twice.
    Analytics(core)->ConsentUpdate(true);
    EXPECT_EQ(Analytics(core)->networks.size(), 1u);
    core->AnalyticsTrackEvent("once");
    EXPECT_EQ(AppEventNames(), (std::vector<std::string>{"once"}));
}

}  // namespace
}  // namespace sdktest

/*
 * Tests the service that connects game code to the SDK core through the injection container. Boot
 * maps the package's bindings and fetches the service, which looks for an existing core when it is
 * created, so tests that need one call MakeCore first. Events sent through the service are then
 * followed to the analytics networks, to the file of outside calls or to the log.
 */
#include "SdkTestSupport.h"
#include "ioc/CommandBinder.h"
#include "ioc/InjectionBinder.h"
#include "ioc/MediationBinder.h"
#include "kit/InjectCommand.h"
#include "sdk/bundle/SDKBundleLiteService.h"
#include "sdk/bundle/SDKBundlePackageInstaller.h"

using namespace vorsk;

namespace sdktest {
namespace {

using engine::LogLevel;

// A second analytics network that records what reaches it.
class RecordingNetwork : public AnalyticsSDK {
  public:
    // Static because the SDK creates the network itself and the test has no instance to hand the
    // list to. Null drops the events.
    static inline std::vector<std::string>* sink = nullptr;
    std::string ID() const override { return "Recorder"; }
    void Init() override {}
    void LogEvent(const std::string& eventName, const OptionalObjectParameters&) override {
        if (sink) sink->push_back(eventName);
    }
    bool CheckIfNetworkAvailable() override { return true; }
};

class Provider : public SdkTest {
  protected:
    // Binds the package as the application context would and lets the boot command create the
    // service.
    std::shared_ptr<ISDKInitialization> Boot() {
        auto* go = engine::GameObject::Create("SDKBundlePackageInstaller");
        auto* installer = go->AddComponent<SDKBundlePackageInstaller>();
        ioc::MediationBinder mediation(binder);
        ioc::CommandBinder commands(binder);
        installer->MapDependencies(binder, mediation, commands);
        // Just the command's type and count are checked; it is not run here. The instance is
        // requested from the binder directly below.
        const auto* boot = installer->BootSequenceCommands();
        EXPECT_TRUE(boot && boot->size() == 1 &&
                    *(*boot)[0].type == typeid(InjectCommand<ISDKInitialization>));
        return binder.GetInstance<ISDKInitialization>();
    }
    // A member, so that tests can ask for further keys after Boot has returned.
    ioc::InjectionBinder binder;
};

TEST_F(Provider, TheBootCreatesOneServiceForBothKeysAndStartsConsentProcessing) {
    auto* core = MakeCore();
    auto service = Boot();
    ASSERT_NE(service, nullptr);
    auto analytics = binder.GetInstance<IAnalyticsAdapter>();
    // The two keys give pointers to different interfaces, so both are cast to the concrete class
    // before their addresses are compared.
    EXPECT_EQ(dynamic_cast<SDKBundleLiteService*>(service.get()),
              dynamic_cast<SDKBundleLiteService*>(analytics.get()));
    EXPECT_TRUE(binder.IsCrossContext<IAnalyticsAdapter>());
    EXPECT_EQ(static_cast<SDKBundleLiteService*>(analytics.get())->_core.get(), core);
    EXPECT_EQ(core->userConsentFeature->protocol, static_cast<SDKBundleLiteService*>(analytics.get()));
    EXPECT_TRUE(Analytics(core)->ConsentStatut());
    EXPECT_TRUE(Acquisition(core)->isInit);
    EXPECT_FALSE(log.Contains("You need to use SetProtocol"));
}

TEST_F(Provider, GameEventsGoToEveryNetworkWhateverNetworkIsNamed) {
    std::vector<std::string> recorded;
    RecordingNetwork::sink = &recorded;
    ScopedClass<AnalyticsSDK, RecordingNetwork> extra(20, "Tests.RecordingNetwork");
    MakeCore();
    Boot();
    Step();
    auto analytics = binder.GetInstance<IAnalyticsAdapter>();
    // Names one network, yet the recorder must receive the event as well as Facebook.
    analytics->TrackEvent("from_game", ObjectParameters{{"k", 1}}, std::string("Facebook"));
    EXPECT_EQ(recorded, (std::vector<std::string>{"from_game"}));
    EXPECT_TRUE(Has(OutsideCalls(), "Facebook.LogAppEvent:from_game"));
    // The list is a local of this test, so the static pointer must not outlive it.
    RecordingNetwork::sink = nullptr;
}

TEST_F(Provider, TheOtherAnalyticsOperationsOnlyWarn) {
    MakeCore();
    Boot();
    log.Clear();
    auto analytics = binder.GetInstance<IAnalyticsAdapter>();
    analytics->TrackLevelAchieved(3);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Available in Orvik SDK"));
    analytics->TrackUnitUnlocked(1);
    analytics->TrackBonusDisplayed("b");
    analytics->TrackBonusClicked("b");
    // One warning from the level call above and one from each of these three make 4.
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
}

TEST_F(Provider, AcquisitionThroughTheServiceBuildsTheOneEntryMap) {
    auto* core = MakeCore();
    // Created directly instead of through Boot, so no bindings are needed; the service still finds
    // the core by itself.
    auto service = std::static_pointer_cast<SDKBundleLiteService>(binder.Create<SDKBundleLiteService>());
    ASSERT_EQ(service->_core.get(), core);
    service->AcquisitionTrackEvent("purchase", "item", "sword");
    std::vector<nlohmann::json> sends;
    // The file holds other outside calls too, so the SendEvent lines are picked out before
    // counting.
    for (auto& line : data.Lines(outside::EventsFile::kFileName))
        if (line["call"] == "SendEvent") sends.push_back(line);
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0]["value"], "sword");
}

TEST_F(Provider, WithoutACoreTheServiceWarnsAndDoesNothing) {
    auto service = binder.Create<SDKBundleLiteService>();
    EXPECT_FALSE(service->_core);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no OrvikSDKCore"));
    // With no core, both calls must simply return.
    service->TrackEvent("e");
    service->AcquisitionTrackEvent("e", "p", "v");
}

}  // namespace
}  // namespace sdktest

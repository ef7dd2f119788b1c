/*
 * Exercises the ads path from the core down to a mediation unit and back up. TestMediationUnit is
 * registered as the unit class, so requests made on the core end in its list of calls. In the
 * other direction the tests raise ad events through the unit's callbacks pointer, and these come
 * out as analytics events in the events file and as calls on PublicCallbackSpy. Separate fixtures
 * cover a core that has no unit and the growing wait of DelayRequester.
 */
#include "SdkTestSupport.h"
#include "sdk/ads/DelayRequester.h"

using namespace vorsk;

namespace sdktest {
namespace {

using engine::LogLevel;

// A mediation unit that records what the module asks of it.
class TestMediationUnit : public AdsMediationUnit {
  public:
    // The tests never construct the unit themselves, so the constructor publishes the newest
    // instance here for them to find.
    static inline TestMediationUnit* last = nullptr;
    TestMediationUnit() { last = this; }
    ~TestMediationUnit() override {
        // Cleared only while it still points at this object; an older unit destroyed late must not
        // wipe the pointer to a newer one.
        if (last == this) last = nullptr;
    }
    int initialized = 0;
    std::vector<bool> consents;
    std::vector<std::string> calls;
    // Set by the tests alone: DisplayBanner and RemoveBanner record their call but leave this flag
    // as it is.
    bool bannerCreated = false;

    void Initialize(engine::Component* host, IAdsMediationCallbacks* unitCallbacks,
                    bool consentStatus) override {
        // This override does not store the callbacks itself, yet the tests reach them through
        // unit->callbacks, so the base call has to stay.
        AdsMediationUnit::Initialize(host, unitCallbacks, consentStatus);
        ++initialized;
    }
    void UpdateUserConsent(bool consentStatus) override { consents.push_back(consentStatus); }
    // Requests are stored as one string with the arguments joined by colons, for example
    // "rv:shop:unitA", so a single vector comparison covers both order and arguments.
    void DisplayInterstitial(const std::string& adUnit) override { calls.push_back("inter:" + adUnit); }
    void DisplayRewardedVideo(const std::string& placement, const std::string& adUnit) override {
        calls.push_back("rv:" + placement + ":" + adUnit);
    }
    // The banner position is not recorded, so no test here can tell which position was asked for.
    void DisplayBanner(BannerPosition, const std::string& adUnit) override {
        calls.push_back("banner:" + adUnit);
    }
    void RemoveBanner(const std::string& adUnit) override { calls.push_back("remove:" + adUnit); }
    // The two readiness answers are fixed and opposite, so a core that mixed up interstitial and
    // rewarded video would be noticed.
    bool IsInterstitialReady(const std::string&) override { return true; }
    bool IsRewardedVideoReady(const std::string&) override { return false; }
    bool IsBannerCreated(const std::string&) override { return bannerCreated; }
};

// Turns each public callback into a short text, such as "displayed:RV" or "inter:True", so the
// order across different callbacks can be compared as well.
struct PublicCallbackSpy : IBundlePublicCallback {
    std::vector<std::string> calls;
    void FullscreenAdDisplayed(AdFormat type) override {
        calls.push_back(std::string("displayed:") + ToString(type));
    }
    void BannerDisplayed() override { calls.push_back("bannerDisplayed"); }
    void FullscreenAdClosed(AdFormat type) override {
        calls.push_back(std::string("closed:") + ToString(type));
    }
    void BannerRemoved() override { calls.push_back("bannerRemoved"); }
    void BannerFailedToDisplay() override { calls.push_back("bannerFailed"); }
    void InterstitialStatusChanged(bool a) override { calls.push_back(std::string("inter:") + BoolText(a)); }
    void RewardedVideoStatusChanged(bool a) override { calls.push_back(std::string("rv:") + BoolText(a)); }
};

class AdsMediation : public SdkTest {
  protected:
    // A core whose modules have all been granted consent, with the analytics network up.
    OrvikSDKCore* GrantedCore() {
        auto* core = MakeCore({.logLevel = OrvLogLevel::DEBUG});
        // Setting the protocol brings the consent. The analytics network reports itself up a frame
        // later, so without the steps below the first ad events would be stored instead of sent.
        core->SetProtocol(&protocol);
        Step(2);
        return core;
    }
    std::vector<nlohmann::json> AppEvents() const {
        std::vector<nlohmann::json> out;
        // The file also holds other outside calls, such as the app activation, so only logged app
        // events are picked out.
        for (auto& line : data.Lines(outside::EventsFile::kFileName))
            if (line["call"] == "LogAppEvent") out.push_back(line);
        return out;
    }
    // Registers the test unit for as long as the fixture lives. As a member it is in place before
    // the test body calls MakeCore, which is needed for the module to find it.
    ScopedClass<AdsMediationUnit, TestMediationUnit> unitClass{10, "Tests.TestMediationUnit"};
    TestProtocol protocol;
};

TEST_F(AdsMediation, AdEventsReachEveryAnalyticsNetworkAndThePublicCallback) {
    auto* core = GrantedCore();
    auto* unit = TestMediationUnit::last;
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(unit->callbacks, nullptr);
    EXPECT_TRUE(log.Contains("Found TestMediationUnit, instantiating it"));
    PublicCallbackSpy spy;
    core->SetBundleCallback(&spy);

    // Eight callbacks are raised, but only the three displays become analytics events. The
    // placement is passed on as a parameter for the rewarded video; without one the parameters are
    // an empty object.
    unit->callbacks->AdDisplayed(AdFormat::RV, std::string("shop"));
    unit->callbacks->AdDisplayed(AdFormat::INTER);
    unit->callbacks->AdDisplayed(AdFormat::BANNER);
    unit->callbacks->AdClosed(AdFormat::RV);
    // Banners have callbacks of their own: closing one arrives as bannerRemoved, and a status of
    // false arrives as bannerFailed. With the silent true status left out, the spy ends up with
    // seven entries for eight events.
    unit->callbacks->AdClosed(AdFormat::BANNER);
    unit->callbacks->AdStatusChanged(AdFormat::INTER, true);
    unit->callbacks->AdStatusChanged(AdFormat::BANNER, true);  // informs nobody
    unit->callbacks->AdStatusChanged(AdFormat::BANNER, false);

    auto events = AppEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["name"], "ad_rewarded_shown");
    EXPECT_EQ(events[0]["parameters"], nlohmann::json({{"placement", "shop"}}));
    EXPECT_EQ(events[1]["name"], "ad_interstitial_shown");
    EXPECT_EQ(events[1]["parameters"], nlohmann::json::object());
    EXPECT_EQ(events[2]["name"], "ad_banner_shown");
    EXPECT_EQ(spy.calls,
              (std::vector<std::string>{"displayed:RV", "displayed:INTER", "bannerDisplayed", "closed:RV",
                                        "bannerRemoved", "inter:True", "bannerFailed"}));
    // The availability change that informs nobody is still logged.
    EXPECT_TRUE(log.Contains("[OrvLog - INFOS] Ad availability for BANNER (changed to True"));
    EXPECT_TRUE(log.Contains("[OrvLog - INFOS] AdFormat RV displayed"));
}

TEST_F(AdsMediation, WithoutAPublicCallbackTheEventIsStillTracked) {
    GrantedCore();
    log.Clear();
    // No public callback was set on this core. The missing receiver costs a warning, but the
    // analytics event must go out regardless.
    TestMediationUnit::last->callbacks->AdDisplayed(AdFormat::INTER);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "[OrvLog - WARNING] Can't call IBundlePublicCallback : use "
                             "SetBundleCallbacks() to get ads callbacks"));
    ASSERT_EQ(AppEvents().size(), 1u);
}

TEST_F(AdsMediation, RewardsGoToThePlacementsDelegateWithTheParametersOfItsShowOnce) {
    auto* core = GrantedCore();
    std::vector<OptionalObjectParameters> got;
    core->AddRewardDelegate("shop", [&](const OptionalObjectParameters& p) { got.push_back(p); });
    // The parameters given here are kept for the placement until its reward arrives. The first
    // reward hands them to the delegate and uses them up; the second still calls the delegate, but
    // with an empty optional.
    core->ShowRewardedVideo("shop", ObjectParameters{{"coins", 50}}, "unitA");
    EXPECT_EQ(TestMediationUnit::last->calls, (std::vector<std::string>{"rv:shop:unitA"}));
    // The recording unit plays no video, so the test raises the reward by hand.
    TestMediationUnit::last->callbacks->RewardedVideoReward("shop");
    TestMediationUnit::last->callbacks->RewardedVideoReward("shop");
    ASSERT_EQ(got.size(), 2u);
    ASSERT_TRUE(got[0]);
    EXPECT_EQ((*got[0])["coins"], 50);
    EXPECT_FALSE(got[1]);
    // A reward for a placement nobody asked about is reported, not delivered.
    TestMediationUnit::last->callbacks->RewardedVideoReward("other");
    EXPECT_EQ(got.size(), 2u);
}

TEST_F(AdsMediation, RemoveBannerOnlyReachesTheUnitWhenABannerExists) {
    auto* core = GrantedCore();
    auto* unit = TestMediationUnit::last;
    // The unit still answers that no banner exists, so the request stops in the module with a log
    // line and the call list stays empty.
    core->RemoveBanner("b");
    EXPECT_TRUE(unit->calls.empty());
    EXPECT_TRUE(log.Contains("[OrvLog - INFOS] No banner created. RemoveBanner not called"));
    unit->bannerCreated = true;
    core->RemoveBanner("b");
    EXPECT_EQ(unit->calls, (std::vector<std::string>{"remove:b"}));
    EXPECT_TRUE(core->IsInterstitialReady("x"));
    EXPECT_FALSE(core->IsRewardedVideoReady("x"));
}

TEST_F(AdsMediation, TheUnitIsInitialisedOnceAndLaterConsentOnlyUpdatesIt) {
    auto* core = GrantedCore();
    auto* unit = TestMediationUnit::last;
    EXPECT_EQ(unit->initialized, 1);
    // Compares addresses: the unit must share the core's ID holder, not hold an equal one.
    EXPECT_EQ(unit->id_holder.get(), core->iDHolder.get());
    // The grant made while setting up already sent the unit one true, in addition to Initialize.
    // These two updates add false and true, which gives {true, false, true} with the
    // initialisation count still at 1.
    Ads(core)->ConsentUpdate(false);
    Ads(core)->ConsentUpdate(true);
    EXPECT_EQ(unit->initialized, 1);
    EXPECT_EQ(unit->consents, (std::vector<bool>{true, false, true}));
}

TEST_F(AdsMediation, WithoutTheInterpreterTheModuleWarnsAndForwardsNothing) {
    auto* core = GrantedCore();
    auto* ads = Ads(core);
    // Detaches the receiver that turns ad events into analytics events and public callbacks. The
    // events are then raised on the module directly; each ends in its own warning and nothing
    // reaches the events file.
    ads->SetAdsMediationModuleCallback(nullptr);
    log.Clear();
    ads->AdDisplayed(AdFormat::INTER);
    ads->AdClosed(AdFormat::INTER);
    ads->AdStatusChanged(AdFormat::RV, true);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{
                  "[OrvLog - WARNING] IAdsMediationCallback not set. Can't notify the ad display",
                  "[OrvLog - WARNING] IAdsMediationCallback not set. Can't notify the ad closure",
                  "[OrvLog - WARNING] IAdsMediationCallback not set. Can't notify the ad availability status "
                  "changes",
              }));
    EXPECT_TRUE(AppEvents().empty());
}

// Unlike AdsMediation, this fixture registers no unit class, so the core is built without a unit.
class NoMediation : public SdkTest {};

TEST_F(NoMediation, EveryRequestEndsInTheNoUnitWarning) {
    auto* core = MakeCore();
    // The warnings are compared as an exact list, so those logged while the core was being built
    // have to go first.
    log.Clear();
    core->ShowInterstitial();
    core->ShowRewardedVideo("p");
    core->CreateBanner(BannerPosition::TOP);
    core->RemoveBanner();
    // With no unit to ask, readiness is reported as false, so callers need no special case.
    EXPECT_FALSE(core->IsInterstitialReady());
    EXPECT_FALSE(core->IsRewardedVideoReady());
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{
                  "[OrvLog - WARNING] No Ads Mediation Unit found. Can't show interstitial",
                  "[OrvLog - WARNING] No Ads Mediation Unit found. Can't show rewarded video",
                  "[OrvLog - WARNING] No Ads Mediation Unit found. Can't show banner",
                  "[OrvLog - WARNING] No Ads Mediation Unit found. Can't remove banner",
                  "[OrvLog - WARNING] No Ads Mediation Unit found. Can't check if Inter is ready",
                  "[OrvLog - WARNING] No Ads Mediation Unit found. Can't check if RV is ready",
              }));
}

class DelayRequesterTest : public SdkTest {};

TEST_F(DelayRequesterTest, WaitsTwiceAsLongAfterEachAskUntilReset) {
    // The debug lines checked at the end are written only at this level.
    OrvLog::level = OrvLogLevel::DEBUG;
    auto* host = engine::GameObject::Create("Host")->AddComponent<engine::Component>();
    DelayRequester requester(host, AdFormat::RV);
    int runs = 0;
    auto request = [&] { ++runs; };
    // Seconds until the request runs, measured on the virtual clock in 0.05 s steps.
    auto askAndMeasure = [&]() -> double {
        const int before = runs;
        requester.Ask(request);
        double waited = 0;
        // If Ask runs the request at once, the loop is skipped and the result is exactly 0. The
        // limit of 100 seconds ends the loop when a request never runs.
        while (runs == before && waited < 100) {
            engine->Step(0.05);
            waited += 0.05;
        }
        return waited;
    };
    EXPECT_EQ(askAndMeasure(), 0);
    // The first ask runs at once, and after that the waits are powers of two starting at one half:
    // 0.5, 1, 2. The exponent then stands at 2, so the next wait would be 4. The tolerance is one
    // step of 0.05 plus a little for rounding.
    EXPECT_NEAR(askAndMeasure(), 0.5, 0.051);
    EXPECT_NEAR(askAndMeasure(), 1.0, 0.051);
    EXPECT_NEAR(askAndMeasure(), 2.0, 0.051);
    EXPECT_EQ(requester.powerOfTwo(), 2);
    EXPECT_EQ(requester.CalculateWaitTime(), 4);
    // After the reset the next ask runs at once again, like the very first.
    requester.Reset();
    EXPECT_EQ(askAndMeasure(), 0);
    EXPECT_TRUE(log.Contains("[OrvLog - DEBUG] Waiting 0.5 seconds before requesting RV"));
    EXPECT_TRUE(log.Contains("[OrvLog - DEBUG] Ad request delayer reset for RV"));
}

}  // namespace
}  // namespace sdktest

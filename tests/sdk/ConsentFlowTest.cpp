/*
 * Runs the consent flow from start to finish: a saved record, an old preference, a forced law or
 * an answer from a local HTTP server decides the law, and the law decides whether a popup is shown
 * or the modules are told their flags. The fixture builds a core with a spy module among the real
 * ones, hands it the protocol and steps the engine until no geolocation request is left. Tests
 * then compare what the spy was told, the module flags, the protocol's count, the saved file and
 * the snapshot. Options and server answers have to be in place before the protocol is handed over,
 * since that call starts the processing.
 */
#include "SdkTestSupport.h"
#include "engine/core/Snapshot.h"
#include "engine/storage/PlayerPrefs.h"
#include "sdk/TestHttpServer.h"
#include "sdk/consent/ConsentPopups.h"
#include "sdk/consent/IPGeolocationRequest.h"
#include "sdk/consent/SDKSettings.h"

using namespace vorsk;

namespace sdktest {
namespace {

using engine::LogLevel;

// The settings asset is cached for the whole process; a test that changes it puts it back.
class SettingsOverride {
  public:
    SettingsOverride()
        : _settings(SDKSettings::Get()),
          _saved{_settings->geolocationTimeoutSeconds, _settings->geolocationMaxAnswerBytes,
                 _settings->privacyPolicyUrl} {}
    // Runs even when a failed ASSERT leaves the test early, so changed settings do not reach later
    // tests.
    ~SettingsOverride() {
        _settings->geolocationTimeoutSeconds = _saved.geolocationTimeoutSeconds;
        _settings->geolocationMaxAnswerBytes = _saved.geolocationMaxAnswerBytes;
        _settings->privacyPolicyUrl = _saved.privacyPolicyUrl;
    }
    // Writes go straight to the shared settings object, so other code that gets the settings sees
    // them at once.
    SDKSettings* operator->() { return _settings.get(); }

  private:
    // Must stay declared before _saved. Members are initialised in declaration order, and the
    // initialiser of _saved reads through this pointer.
    std::shared_ptr<SDKSettings> _settings;
    // Just these values are put back. A test that changes another setting needs it added here, in
    // the constructor and in the destructor, in matching order, because the constructor fills this
    // struct by position.
    struct Saved {
        float geolocationTimeoutSeconds;
        int geolocationMaxAnswerBytes;
        std::string privacyPolicyUrl;
    } _saved;
};

class ConsentFlow : public SdkTest {
  protected:
    // A core in consent-flow mode with the spy module, pointed at the test server.
    OrvikSDKCore* FlowCore(LawBehaviour law = LawBehaviour::DEFAULT) {
        SDKLaunchOptions::Current().geoUrl = server.url();
        auto* core = MakeCore({.forceGrantConsent = false, .forcedLaw = law, .logLevel = OrvLogLevel::DEBUG});
        // A test may build several cores in turn, so the pointer to the previous core's module is
        // dropped before the search.
        spy = nullptr;
        // The core keeps ownership of its modules; spy only borrows one and is valid no longer
        // than that core.
        for (auto& m : core->consentModules)
            if (auto* s = dynamic_cast<SpyModule*>(m.get())) spy = s;
        return core;
    }
    void StartServer() { server.Start(); }
    // Hands the protocol over and steps until the geolocation answer (if any) has been handled.
    void Process(OrvikSDKCore* core) {
        // When no request was started, the condition below holds at once, so this also serves
        // tests that expect no network use. A failed ASSERT here leaves just this helper, and the
        // calling test carries on.
        core->SetProtocol(&protocol);
        ASSERT_TRUE(
            StepUntil([&] { return engine->FindFirstObjectOfType<IPGeolocationRequest>() == nullptr; }));
    }
    nlohmann::json Snapshot() const { return engine::Snapshot::Collect()["consent"]; }
    GDPRConsentPopup* Popup() const { return engine->FindFirstObjectOfType<GDPRConsentPopup>(); }
    static void Click(engine::Slider* slider) { slider->GetComponent<engine::Button>()->Press(); }

    test::TestHttpServer server;
    TestProtocol protocol;
    // Lives as long as the fixture, so each core built meanwhile can pick up the spy. This is why
    // the full records in these tests end with a Spy key.
    ScopedClass<ModuleTemplate, SpyModule> spyClass{40, "Tests.SpyModule"};
    SpyModule* spy = nullptr;
};

TEST_F(ConsentFlow, FirstRunWithForceGrantAsksNobodyAndGrantsEveryModule) {
    // Takes the fixture's spy out again, so the record and the snapshot list just the three real
    // modules.
    ScopedHiddenClass<ModuleTemplate, SpyModule> noSpy;
    // The answer differs from the expected law on purpose: if the server were asked after all, the
    // record could say GDPR instead of NONE.
    server.Answer("/iploc/", 200, R"({"law":"GDPR"})");
    StartServer();
    SDKLaunchOptions::Current().geoUrl = server.url();
    auto* core = MakeCore();
    core->SetProtocol(&protocol);
    // Fixed frames rather than a wait for the request to end, which would return at once when
    // there is none. This gives an unwanted request or popup time to appear.
    Step(2);
    EXPECT_EQ(server.hits(), 0);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_TRUE(Analytics(core)->ConsentStatut());
    EXPECT_TRUE(Ads(core)->ConsentStatut());
    EXPECT_TRUE(Acquisition(core)->ConsentStatut());
    EXPECT_EQ(protocol.accepted, 1);
    EXPECT_EQ(ConsentFile(), nlohmann::json::parse(R"({"applicableLaw":"NONE","consentStatus":"OPTIN",
        "keys":["Analytics","AdsMediationModule","Acquisition"],"values":[true,true,true]})"));
    EXPECT_EQ(Snapshot(), nlohmann::json::parse(R"({"law":"NONE","status":"OPTIN","popup":null,
        "modules":{"Analytics":true,"AdsMediationModule":true,"Acquisition":true}})"));
}

TEST_F(ConsentFlow, GdprShowsThePopupAndValidatingBothSlidersGrantsEverything) {
    server.Answer("/iploc/", 200, R"({"law":"GDPR"})");
    StartServer();
    auto* core = FlowCore();
    Process(core);
    EXPECT_EQ(server.hits(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[OrvLog - INFOS] IP Geolocation request start..."));
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "[OrvLog - INFOS] IP Geolocation request succeed with law: GDPR"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[OrvLog - INFOS] Law detected with Geolocation : GDPR"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[OrvLog - INFOS] ClassName: GDPRConsentLaw"));
    EXPECT_EQ(ConsentFile()["applicableLaw"], "GDPR");
    // The law is saved as soon as it is known, while the status stays UNKNOWN until the player
    // decides. Until then the modules are told nothing.
    EXPECT_EQ(ConsentFile()["consentStatus"], "UNKNOWN");
    ASSERT_NE(spy, nullptr);
    EXPECT_TRUE(spy->told.empty());
    auto* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Snapshot()["popup"], "GDPRConsentPopup");
    Step();  // the popup's first frame binds its button

    Click(popup->confirmSlider.get());
    // Pressing with one slider set must neither close the popup nor report a decision.
    popup->validateBtn->Press();  // one slider is not enough
    EXPECT_NE(Popup(), nullptr);
    EXPECT_TRUE(spy->told.empty());
    Click(popup->consentSlider.get());
    EXPECT_TRUE(popup->CanValidate());
    popup->validateBtn->Press();
    // Exactly one entry: the decision reaches a module once, and the earlier press left no trace.
    EXPECT_EQ(spy->told, (std::vector<bool>{true}));
    EXPECT_TRUE(Analytics(core)->ConsentStatut());
    EXPECT_TRUE(Acquisition(core)->isInit);
    EXPECT_EQ(protocol.accepted, 1);
    EXPECT_EQ(ConsentFile(), nlohmann::json::parse(R"({"applicableLaw":"GDPR","consentStatus":"OPTIN",
        "keys":["Analytics","AdsMediationModule","Acquisition","Spy"],"values":[true,true,true,true]})"));
    // The popup is looked up again after another frame, once its removal has taken effect.
    Step();
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_TRUE(Snapshot()["popup"].is_null());
}

TEST_F(ConsentFlow, CcpaUndecidedShowsNothingAndTellsNobody) {
    server.Answer("/iploc/", 200, R"({"law":"CCPA"})");
    StartServer();
    auto* core = FlowCore();
    Process(core);
    EXPECT_EQ(Popup(), nullptr);
    // CCPA has a law class, so an undecided player leaves the modules waiting. Compare the next
    // test, where a law without a class releases them at once.
    EXPECT_TRUE(spy->told.empty());
    EXPECT_FALSE(Acquisition(core)->isInit);
    EXPECT_EQ(protocol.accepted, 0);
    EXPECT_EQ(ConsentFile()["applicableLaw"], "CCPA");
    EXPECT_EQ(ConsentFile()["consentStatus"], "UNKNOWN");
}

TEST_F(ConsentFlow, ALawWithoutAClassTellsTheModulesTheirFlagsAtOnce) {
    server.Answer("/iploc/", 200, R"({"law":"LGPD"})");
    StartServer();
    auto* core = FlowCore();
    Process(core);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(spy->told, (std::vector<bool>{false}));
    EXPECT_FALSE(Analytics(core)->ConsentStatut());
    // Counts calls to the protocol, not grants: it is 1 here although the flags are false.
    EXPECT_EQ(protocol.accepted, 1);
    EXPECT_EQ(ConsentFile()["applicableLaw"], "LGPD");
}

TEST_F(ConsentFlow, EveryGeolocationFailureIsLoggedAndThePlayGoesOnWithoutALaw) {
    server.Answer("/error/iploc/", 500, "oops", "text/plain");
    server.Answer("/html/iploc/", 200, "<html>not json</html>", "text/html");
    server.Answer("/nolaw/iploc/", 200, R"({"country":"FR"})");
    server.Answer("/lawnottext/iploc/", 200, R"({"law":42})");
    // Well-formed JSON with a text law, so its length is the one thing that can make it fail.
    server.Answer("/huge/iploc/", 200, "{\"law\":\"" + std::string(100000, 'G') + "\"}");
    server.AnswerSlowly("/slow/iploc/", 5000, 10);
    StartServer();
    SettingsOverride settings;
    // Kept short so that the slow answer runs into the timeout without holding up the test.
    settings->geolocationTimeoutSeconds = 0.3f;
    const std::string unreachable = "http://127.0.0.1:" + std::to_string(test::TestHttpServer::ClosedPort());
    // Each base leads to one kind of failure. The request adds /iploc/ to it, so the base ending
    // in /error reaches the answer registered as /error/iploc/.
    const std::vector<std::string> bases = {unreachable,
                                            server.url() + "/error",
                                            server.url() + "/html",
                                            server.url() + "/nolaw",
                                            server.url() + "/lawnottext",
                                            server.url() + "/huge",
                                            server.url() + "/slow",
                                            "not a url"};
    for (const auto& base : bases) {
        SCOPED_TRACE(base);
        engine.reset();
        engine = std::make_unique<engine::Engine>();
        // A record left by the previous base could settle the law or status before the new request
        // is tried.
        std::filesystem::remove(ConsentFilePath());
        log.Clear();
        auto* core = FlowCore();
        // Has to come after FlowCore, which sets the address to the working server, and before
        // Process, which starts the request.
        SDKLaunchOptions::Current().geoUrl = base;
        Process(core);
        EXPECT_TRUE(log.Contains(LogLevel::Info, "[OrvLog - INFOS] IP Geolocation request failed: "));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "[OrvLog - WARNING] Can't get Geolocation from server"));
        EXPECT_EQ(Popup(), nullptr);
        EXPECT_EQ(spy->told, (std::vector<bool>{false}));
        // Empty is not the same as NONE: NONE is a settled answer, as in the force-granted run.
        EXPECT_EQ(ConsentFile()["applicableLaw"], "");  // the next run asks again
        EXPECT_EQ(ConsentFile()["consentStatus"], "UNKNOWN");
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

TEST_F(ConsentFlow, AModuleRemovedSinceTheLastRunIsDroppedFromTheRecord) {
    StartServer();
    WriteConsentFile(R"({"applicableLaw":"GDPR","consentStatus":"OPTIN",
        "keys":["Analytics","Retired","AdsMediationModule","Acquisition","Spy"],"values":[true,true,false,true,true]})");
    auto* core = FlowCore();
    Process(core);
    // The saved law is reused, so the server is not asked again.
    EXPECT_EQ(server.hits(), 0);
    EXPECT_TRUE(log.Contains(
        "[OrvLog - DEBUG] Module Retired got removed. Need to delete it from SaveFile and userData"));
    EXPECT_TRUE(log.Contains(
        "[OrvLog - INFOS] Module list changed. Need to update UserData with updated Dictionary"));
    EXPECT_EQ(ConsentFile()["keys"],
              nlohmann::json::parse(R"(["Analytics","AdsMediationModule","Acquisition","Spy"])"));
    // Retired is second in keys, so the second value goes with it: true, true, false, true, true
    // becomes true, false, true, true. Ads must keep its own false, not take over a neighbour's
    // flag.
    EXPECT_EQ(ConsentFile()["values"], nlohmann::json::parse("[true,false,true,true]"));
    EXPECT_FALSE(Ads(core)->ConsentStatut());
    EXPECT_TRUE(Analytics(core)->ConsentStatut());
}

TEST_F(ConsentFlow, TheSavedDecisionIsUsedEvenWhenTheProtocolArrivesBeforeTheFirstFrame) {
    StartServer();
    WriteConsentFile(R"({"applicableLaw":"GDPR","consentStatus":"OPTOUT",
        "keys":["Analytics","AdsMediationModule","Acquisition","Spy"],"values":[false,true,true,true]})");
    auto* core = FlowCore();
    // Called directly instead of through Process, which could step the engine. The checks below
    // therefore need loading and telling the modules to finish inside this call.
    core->SetProtocol(&protocol);  // no frame has run yet
    EXPECT_EQ(engine->FindFirstObjectOfType<IPGeolocationRequest>(), nullptr);
    EXPECT_EQ(Popup(), nullptr);
    // The modules follow their own flags and not the overall status: the record says OPTOUT, yet
    // Spy is stored as true.
    EXPECT_EQ(spy->told, (std::vector<bool>{true}));
    EXPECT_FALSE(Analytics(core)->ConsentStatut());
    EXPECT_EQ(ConsentFile()["consentStatus"], "OPTOUT");
}

TEST_F(ConsentFlow, TheOldAgreementFlagGrantsWithoutAsking) {
    StartServer();
    // Set before the core is built, with no consent file present, so this preference is the one
    // sign of an earlier agreement.
    engine::PlayerPrefs::SetInt("sdkbundle_gdpr_agreement", 1);
    auto* core = FlowCore();
    Process(core);
    EXPECT_EQ(server.hits(), 0);
    EXPECT_EQ(spy->told, (std::vector<bool>{true}));
    EXPECT_EQ(ConsentFile()["applicableLaw"], "NONE");
    EXPECT_EQ(ConsentFile()["consentStatus"], "OPTIN");
    EXPECT_TRUE(log.Contains("[OrvLog - DEBUG] UserConsentModule initialize with full Consent"));
}

TEST_F(ConsentFlow, AForcedLawShowsItsPopupWithoutAService) {
    StartServer();
    auto* core = FlowCore(LawBehaviour::GDPR);
    Process(core);
    EXPECT_EQ(server.hits(), 0);
    EXPECT_NE(Popup(), nullptr);
}

TEST_F(ConsentFlow, TheRunOptionsSwitchTheCoreIntoTheConsentFlow) {
    StartServer();
    SDKLaunchOptions::Current().consentFlow = true;
    SDKLaunchOptions::Current().forcedLaw = "GDPR";
    auto* core = MakeCore();
    // MakeCore is called without arguments here, so both values come from the run options, with
    // the law's text turned into the enum value.
    EXPECT_FALSE(core->forceGrantConsent);
    EXPECT_EQ(core->forcedLaw, LawBehaviour::GDPR);
    core->SetProtocol(&protocol);
    EXPECT_NE(Popup(), nullptr);
}

TEST_F(ConsentFlow, TheOptOutPopupWithdrawsOnlyTheModulesSwitchedOff) {
    StartServer();
    WriteConsentFile(R"({"applicableLaw":"GDPR","consentStatus":"OPTIN",
        "keys":["Analytics","AdsMediationModule","Acquisition","Spy"],"values":[true,true,true,true]})");
    auto* core = FlowCore();
    Process(core);
    // Fixes the starting point, so that the second entry checked later can only come from the
    // opt-out.
    ASSERT_EQ(spy->told, (std::vector<bool>{true}));
    core->TriggerOptOut();
    auto* popup = engine->FindFirstObjectOfType<GDPROptOutPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Snapshot()["popup"], "GDPROptOutPopup");
    Step();  // rows are made on the popup's first frame
    ASSERT_EQ(popup->sliderList.size(), 4u);
    auto* analyticsRow = popup->sliderList["Analytics"].get();
    ASSERT_NE(analyticsRow, nullptr);
    EXPECT_EQ(analyticsRow->moduleName->text(), "Analytics");
    EXPECT_EQ(analyticsRow->GetSliderValue(), 1);
    // One press flips the row from 1 to 0; the other three rows are left alone.
    analyticsRow->consentSlider->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(analyticsRow->GetSliderValue(), 0);
    popup->validateBtn->Press();
    // The spy is told again although its flag did not change: validating reports to the modules
    // whether or not they were switched off.
    EXPECT_EQ(spy->told, (std::vector<bool>{true, true}));
    EXPECT_FALSE(Analytics(core)->ConsentStatut());
    EXPECT_TRUE(Ads(core)->ConsentStatut());
    EXPECT_TRUE(Acquisition(core)->ConsentStatut());
    // One withdrawn module is enough for OPTOUT, even with the other three still granted.
    EXPECT_EQ(ConsentFile()["consentStatus"], "OPTOUT");
    EXPECT_EQ(ConsentFile()["values"], nlohmann::json::parse("[false,true,true,true]"));
    EXPECT_TRUE(Has(OutsideCalls(), "Tenjin.OptIn"));
    Step();
    EXPECT_EQ(engine->FindFirstObjectOfType<GDPROptOutPopup>(), nullptr);
}

TEST_F(ConsentFlow, NoOptOutPopupWithoutALawThatHasOne) {
    StartServer();
    auto* core = MakeCore();  // force-granted: law "NONE"
    core->SetProtocol(&protocol);
    core->TriggerOptOut();
    // Searches for the base popup type, so a consent popup would count as well as an opt-out one.
    EXPECT_EQ(engine->FindFirstObjectOfType<ConsentLawPopup>(), nullptr);
    // Changes the record in memory directly, to cover an empty law as well as NONE.
    core->userConsentFeature->userData->ApplicableLaw = "";
    core->TriggerOptOut();
    EXPECT_EQ(engine->FindFirstObjectOfType<ConsentLawPopup>(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "opt-out popup not shown"));
}

}  // namespace
}  // namespace sdktest

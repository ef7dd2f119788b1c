/*
 * Checks how the SDK core starts, sorts its modules, turns down a duplicate of itself and answers
 * when parts are absent, along with the log filter and the id lookup it relies on. Tests on the
 * SdkCore fixture first arrange which module classes exist, then call MakeCore, which has run the
 * core's start-up by the time it returns. They then read the core's fields and the captured log,
 * so exact message texts and their order are part of what is pinned. The log level is static
 * state, which is why it is set before anything is logged.
 */
#include "SdkTestSupport.h"

namespace sdktest {
namespace {

using engine::LogLevel;

TEST(OrvLog, FormatsByLevelAndDropsWhatIsAboveTheCurrentLevel) {
    engine::LogCapture log;
    struct Case {
        OrvLogLevel current, message;
        bool written;
        // For rows with written set to false, this field and the text are fillers: the loop moves
        // on before comparing them. DEBUG messages expect engine level Info, so only the prefix in
        // the text tells them from INFOS.
        LogLevel engineLevel;
        const char* text;
    } cases[] = {
        {OrvLogLevel::INFOS, OrvLogLevel::ERROR, true, LogLevel::Error, "[OrvLog - ERROR] m"},
        {OrvLogLevel::INFOS, OrvLogLevel::WARNING, true, LogLevel::Warning, "[OrvLog - WARNING] m"},
        {OrvLogLevel::INFOS, OrvLogLevel::INFOS, true, LogLevel::Info, "[OrvLog - INFOS] m"},
        {OrvLogLevel::INFOS, OrvLogLevel::DEBUG, false, LogLevel::Info, ""},
        {OrvLogLevel::DEBUG, OrvLogLevel::DEBUG, true, LogLevel::Info, "[OrvLog - DEBUG] m"},
        {OrvLogLevel::ERROR, OrvLogLevel::WARNING, false, LogLevel::Info, ""},
        {OrvLogLevel::ERROR, OrvLogLevel::ERROR, true, LogLevel::Error, "[OrvLog - ERROR] m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.current)) + " / " + ToString(c.message));
        log.Clear();
        // A message passes when it is at least as severe as the current level: with INFOS current,
        // WARNING is written and DEBUG is dropped.
        OrvLog::level = c.current;
        OrvLog::Log("m", c.message);
        if (!c.written) {
            EXPECT_TRUE(log.lines().empty());
            continue;
        }
        // Fatal on purpose of the next two lines, which index element 0 and would read past the
        // end of an empty list.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, c.engineLevel);
        EXPECT_EQ(log.lines()[0].text, c.text);
    }
    // This plain TEST has no fixture to restore the static level, so it puts back the value that
    // SdkTest also starts from.
    OrvLog::level = OrvLogLevel::INFOS;
}

class SdkCore : public SdkTest {};

TEST_F(SdkCore, StartsTheThreeModulesInDeclarationOrderAndLogsAtItsLevel) {
    auto* core = MakeCore();
    EXPECT_EQ(OrvikSDKCore::Instance(), core);
    // MakeCore parents the ID holder object before it adds the core component, so that child leads
    // and the module objects created by the core follow it.
    std::vector<std::string> children;
    for (auto* child : core->transform().children()) children.push_back(child->gameObject().name());
    EXPECT_EQ(children,
              (std::vector<std::string>{"IDHolderManager", "OrvikSDK.AnalyticsModule.AnalyticsModule",
                                        "OrvikSDK.AdsMediationModule.AdsMediationModule",
                                        "OrvikSDK.AcquisitionModule.AcquisitionModule"}));
    ASSERT_NE(Analytics(core), nullptr);
    ASSERT_NE(Ads(core), nullptr);
    ASSERT_NE(Acquisition(core), nullptr);
    // The interpreter itself receives the ads module's callbacks.
    EXPECT_EQ(Ads(core)->callbacks, core->moduleInterpreter.get());
    EXPECT_TRUE(core->optionalModules.empty());
    EXPECT_TRUE(core->userConsentFeature);
    EXPECT_TRUE(core->idfaTrackingFeature);

    EXPECT_TRUE(log.Contains(LogLevel::Info, "[OrvLog - INFOS] Core initialisation"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[OrvLog - INFOS] ModuleInterpreter initialization"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[OrvLog - INFOS] Number of ConsentModule ? 3"));
    // The same line does appear in the test that runs at DEBUG; here the INFOS level drops it.
    EXPECT_FALSE(log.Contains("number of optional module"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[OrvLog - WARNING] No ads mediation SDK detected"));
    // MakeCore sets no protocol, so start-up can only announce that consent processing is put off.
    EXPECT_TRUE(log.Contains(
        LogLevel::Warning,
        "[OrvLog - WARNING] Protocol not set yet. ProcessConsent will be called when SetProtocol "
        "is called"));
}

TEST_F(SdkCore, ListsOtherModulesAsOptionalAtDebugLevel) {
    // Declared before the main modules: the sorting stops once all three are found.
    ScopedClass<ModuleTemplate, SpyModule> spy(5, "Tests.SpyModule");
    auto* core = MakeCore({.logLevel = OrvLogLevel::DEBUG});
    // The key is the identifier that SpyModule sets in Awake, not its class name or the name it is
    // registered under. The assertion is fatal, so the log checks are skipped if the module was
    // not sorted.
    ASSERT_EQ(core->optionalModules.count("Spy"), 1u);
    EXPECT_TRUE(log.Contains("[OrvLog - DEBUG] Optional module = Spy"));
    EXPECT_TRUE(log.Contains("[OrvLog - DEBUG] Module class = SpyModule"));
    EXPECT_TRUE(log.Contains("[OrvLog - DEBUG] number of optional module = 1"));
    // The count takes in optional modules too: three main ones plus the spy make 4.
    EXPECT_TRUE(log.Contains("[OrvLog - INFOS] Number of ConsentModule ? 4"));
}

TEST_F(SdkCore, ModulesAfterTheThreeMainOnesAreNotSorted) {
    // Position 40 places the spy behind the main modules, where 5 in the previous test placed it
    // ahead of them.
    ScopedClass<ModuleTemplate, SpyModule> spy(40, "Tests.SpyModule");
    auto* core = MakeCore();
    EXPECT_TRUE(core->optionalModules.empty());
    // The spy is still created and counted as a consent module; being left out of the sorting only
    // keeps it from optionalModules.
    EXPECT_EQ(core->consentModules.size(), 4u);
}

TEST_F(SdkCore, ASecondCoreRemovesItselfAndLeavesTheFirstAlone) {
    auto* first = MakeCore();
    // A Ref turns false once its object is destroyed, so the check after Step can tell whether the
    // first core's module outlived the second core.
    engine::Ref<AnalyticsModule> analytics(Analytics(first));
    // The first core has logged its own initialisation, which would defeat the check below that
    // the second one logs none.
    log.Clear();
    engine::Ref<OrvikSDKCore> second(MakeCore());
    EXPECT_FALSE(log.Contains("Core initialisation"));
    EXPECT_EQ(OrvikSDKCore::Instance(), first);
    ASSERT_TRUE(second);
    // With no interpreter here, the fixture's Analytics, Ads and Acquisition helpers must not be
    // called on this core, as they dereference it.
    EXPECT_FALSE(second->moduleInterpreter);
    // Every operation of a core without an interpreter reports and does nothing.
    second->ShowInterstitial("u");
    second->ShowRewardedVideo("p");
    second->CreateBanner(BannerPosition::TOP);
    second->RemoveBanner();
    second->AddRewardDelegate("p", [](const OptionalObjectParameters&) {});
    second->AnalyticsTrackEvent("e");
    second->AcquisitionTrackEvent("e", std::nullopt);
    second->SetProtocol(nullptr);
    second->TriggerOptOut();
    second->SetBundleCallback(nullptr);
    EXPECT_FALSE(second->IsInterstitialReady());
    EXPECT_FALSE(second->IsRewardedVideoReady());
    // Ten calls give ten errors in call order. The two readiness queries answer false and add no
    // error.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "[OrvLog - ERROR] Can't ShowInterstitial : ModuleInterpretor is null",
                  "[OrvLog - ERROR] Can't ShowRewardedVideo : ModuleInterpretor is null",
                  "[OrvLog - ERROR] Can't ShowBanner : ModuleInterpretor is null",
                  "[OrvLog - ERROR] Can't RemoveBanner : ModuleInterpretor is null",
                  "[OrvLog - ERROR] Can't AddRewardDelegate : ModuleInterpretor is null",
                  "[OrvLog - ERROR] Can't TrackEvent : ModuleInterpretor is null",
                  "[OrvLog - ERROR] Can't TrackEvent with acquisition : ModuleInterpretor is null",
                  "[OrvLog - ERROR] Can't SetProtocol : UserConsentFeature is null",
                  "[OrvLog - ERROR] Can't OptOut : UserConsentFeature is null",
                  "[OrvLog - ERROR] Can't SetBundleCallback : Module Interpreter is null",
              }));
    // Removal needs a frame: the Ref was still true right after MakeCore and turns false only once
    // the engine has stepped.
    Step();
    EXPECT_FALSE(second);
    EXPECT_TRUE(analytics);
    EXPECT_EQ(OrvikSDKCore::Instance(), first);
}

TEST_F(SdkCore, WithoutModuleClassesShowCallsReportTheMissingAdsModule) {
    // The classes have to be hidden before MakeCore, since the core creates its modules during
    // that call. Unlike the second core above, this one does have an interpreter, so the errors
    // name the ads module instead.
    ScopedHiddenClass<ModuleTemplate, AnalyticsModule> noAnalytics;
    ScopedHiddenClass<ModuleTemplate, AdsMediationModule> noAds;
    ScopedHiddenClass<ModuleTemplate, AcquisitionModule> noAcquisition;
    auto* core = MakeCore();
    EXPECT_TRUE(core->modules.empty());
    EXPECT_TRUE(log.Contains("[OrvLog - INFOS] Number of ConsentModule ? 0"));
    log.Clear();
    core->ShowInterstitial("u");
    core->ShowRewardedVideo("p", std::nullopt, "u");
    core->CreateBanner(BannerPosition::BOTTOM, "u");
    core->RemoveBanner("u");
    core->AddRewardDelegate("p", [](const OptionalObjectParameters&) {});
    EXPECT_FALSE(core->IsInterstitialReady("u"));
    EXPECT_FALSE(core->IsRewardedVideoReady("u"));
    core->AnalyticsTrackEvent("e");
    core->AcquisitionTrackEvent("e", StringParameters{{"a", "b"}});
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "[OrvLog - ERROR] Can't ShowIntersitital : Ads Mediation Module is null",
                  "[OrvLog - ERROR] Can't ShowRewardedVideo : Ads Mediation Module is null",
                  "[OrvLog - ERROR] Can't Banner : Ads Mediation Module is null",
                  "[OrvLog - ERROR] Can't remove Banner : Ads Mediation Module is null",
                  "[OrvLog - ERROR] Can't AddRewardedDelegate : Ads Mediation Module is null",
              }));
    // Counts lines of all levels, so five means that the readiness queries and both track calls
    // logged nothing here, whereas a core without an interpreter reports the track calls as
    // errors.
    EXPECT_EQ(log.lines().size(), 5u);
}

TEST_F(SdkCore, IdHoldersServeTheAssetsValuesByCategoryAndKey) {
    auto* core = MakeCore();
    InternalIDHolder* holder = core->iDHolder.get();
    ASSERT_NE(holder, nullptr);
    auto key = holder->GetID<std::string>("TenjinSDK", "API Key");
    ASSERT_TRUE(key);
    EXPECT_FALSE(key->empty());
    EXPECT_TRUE(holder->GetID<std::string>("GeneralBundleID", "Android Bundle ID"));
    // An unknown key in a known category and an unknown category both give an empty result.
    EXPECT_FALSE(holder->GetID<std::string>("GeneralBundleID", "no such key"));
    EXPECT_FALSE(holder->GetID<std::string>("NoSuchSDK", "API Key"));

    // A hand-made asset pins the values, independent of what the assets folder holds.
    auto asset = engine::ConfigAsset::Create<OrvIDHolder>();
    asset->bundleIds.AppleID = "1234";
    GeneralIDHolder general(asset);
    // The id is stored as text, and GetId converts it to the requested type: "1234" becomes 1234.
    EXPECT_EQ(general.GetId<int>("AppStore App ID"), 1234);
    EXPECT_FALSE(general.GetId<std::string>("Android Bundle ID"));  // empty yields none
    TenjinIDHolder tenjin(asset);
    EXPECT_EQ(tenjin.GetModuleIdentifier(), "TenjinSDK");
    EXPECT_FALSE(tenjin.GetId<std::string>("API Key"));
}

}  // namespace
}  // namespace sdktest

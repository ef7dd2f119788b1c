/*
 * Supplies the fixture and helpers with which SDK tests drive a core frame by frame. SetUp
 * prepares static state and then the engine, MakeCore builds the core inside one batch, and Step
 * or StepUntil advance it. Results are read back through the interpreter's module references, the
 * captured log, and the consent and event files in the test's data folder. Launch options and the
 * log level are static, so they are reset both before and after a test.
 */
#pragma once
// Shared set-up of the SDK bundle tests: a fresh engine, a throw-away data folder, the shipped
// assets, the bundle's static state reset, and a core built as the application scene builds it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/DamagedFiles.h"
#include "outside/EventsFile.h"
#include "sdk/DataDir.h"
#include "sdk/acquisition/AcquisitionModule.h"
#include "sdk/ads/AdsMediationModule.h"
#include "sdk/analytics/AnalyticsModule.h"
#include "sdk/api/SDKLaunchOptions.h"
#include "sdk/bundle/OrvikSDKCore.h"
#include "sdk/consent/ConsentData.h"
#include "sdk/consent/UserConsentFeature.h"
#include "sdk/core/OrvLog.h"
#include "tests/support/TestAssets.h"

using namespace vorsk;

namespace sdktest {

using namespace OrvikSDK;
using Status = ConsentData::Status;

struct TestProtocol : ConsentLawProtocol {
    int accepted = 0;
    void ConsentLawAccepted() override { ++accepted; }
};

// An optional consent-aware module that records every consent it is told.
class SpyModule : public ModuleWithConsent {
  public:
    // Keeps values in arrival order with repeats, so a test can also see how often consent was
    // passed on.
    std::vector<bool> told;
    void Awake() override { SetIdentifier("Spy"); }
    void ConsentUpdate(bool status) override {
        SetConsentStatut(status);
        told.push_back(status);
    }
};

class SdkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string assets = test::AssetsDir();
        // A fatal failure in SetUp makes GoogleTest skip the test body, which would otherwise run
        // with a null engine; TearDown still runs, and resetting the null pointer there is
        // harmless.
        ASSERT_TRUE(std::filesystem::is_directory(assets))
            << "no assets folder at '" << assets << "' (VORSK_ASSETS)";
        engine::Resources::SetRoot(assets);
        OrvLog::level = OrvLogLevel::INFOS;
        SDKLaunchOptions::Current() = SDKLaunchOptions{};
        engine = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        // Passes an empty clock so that one installed by a test does not carry over to the next.
        engine::DamagedFiles::SetClock({});
        engine.reset();
        SDKLaunchOptions::Current() = SDKLaunchOptions{};
        OrvLog::level = OrvLogLevel::INFOS;
    }

    struct CoreSettings {
        bool forceGrantConsent = true;
        LawBehaviour forcedLaw = LawBehaviour::DEFAULT;
        OrvLogLevel logLevel = OrvLogLevel::INFOS;
    };
    // The core and its ID holder, with the fields set before the core's creation step runs.
    OrvikSDKCore* MakeCore(CoreSettings settings) {
        // Creation steps are held back until EndBatch; without the batch the core would start
        // before its holder and settings are assigned.
        engine->BeginBatch();
        auto* go = engine::GameObject::Create("OrvikSDK");
        auto* holderObject = engine::GameObject::Create("IDHolderManager", &go->transform());
        auto* holder = holderObject->AddComponent<IDHolderManager>();
        auto* core = go->AddComponent<OrvikSDKCore>();
        core->iDHolder = holder;
        core->forceGrantConsent = settings.forceGrantConsent;
        core->forcedLaw = settings.forcedLaw;
        core->logLevel = settings.logLevel;
        // The core's start-up runs here, so callers can inspect modules and log lines at once,
        // without stepping a frame.
        engine->EndBatch();
        return core;
    }
    // An overload instead of a default argument, because common compilers reject CoreSettings{} as
    // a default inside the enclosing class, where the nested struct's member initializers are not
    // usable yet.
    OrvikSDKCore* MakeCore() { return MakeCore(CoreSettings{}); }

    void Step(int frames = 1) { engine->RunFrames(frames); }
    // Steps frames (bounded) until `done`; a worker thread's answer needs real time to arrive.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 5000) {
        // The condition is tested before stepping, so one that already holds costs no frame. At
        // 5000 frames with a sleep of at least 1 ms each, giving up takes five seconds or more.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Catches a condition that became true during the last step.
        return done();
    }

    // This and the two helpers below need a core that has an interpreter; the pointer they return
    // may be null when that module was not created.
    static AnalyticsModule* Analytics(OrvikSDKCore* core) {
        return core->moduleInterpreter->analyticsRef.get();
    }
    static AdsMediationModule* Ads(OrvikSDKCore* core) {
        return core->moduleInterpreter->adsMediationRef.get();
    }
    static AcquisitionModule* Acquisition(OrvikSDKCore* core) {
        return core->moduleInterpreter->acquisitionRef.get();
    }

    std::string ConsentFilePath() const { return data.File(".OrvikSDK/user_consent.save"); }
    // With exceptions turned off, malformed text gives a discarded JSON value, which a test can
    // check with is_discarded().
    nlohmann::json ConsentFile() const {
        return nlohmann::json::parse(data.Read(".OrvikSDK/user_consent.save"), nullptr, false);
    }
    void WriteConsentFile(const std::string& text) const { data.Write(".OrvikSDK/user_consent.save", text); }
    // Calls the outside SDK stand-ins received, as "<sdk>.<call>[:<name>]".
    std::vector<std::string> OutsideCalls() const {
        std::vector<std::string> out;
        for (const auto& line : data.Lines(outside::EventsFile::kFileName)) {
            // A line with sdk "a", call "init" and name "x" becomes "a.init:x"; without a name it
            // stays "a.init".
            std::string s = line["sdk"].get<std::string>() + "." + line["call"].get<std::string>();
            if (line.contains("name")) s += ":" + line["name"].get<std::string>();
            out.push_back(s);
        }
        return out;
    }

    // Members are destroyed in reverse order, and TearDown has already ended the engine, so the
    // engine shuts down while the data folder and the log capture still exist.
    test::DataDir data;
    engine::LogCapture log;
    std::unique_ptr<engine::Engine> engine;
};

inline bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace sdktest

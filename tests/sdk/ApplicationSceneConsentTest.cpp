/*
 * Boots the application scene under two consent settings and checks the outcome both in the engine
 * snapshot and in the saved consent file. With default launch options consent is granted without a
 * popup. With a forced GDPR flow the status stays UNKNOWN until both sliders and the validate
 * button of the popup have been tapped. Launch options and input are static state, so they are set
 * up before the scene loads and cleared when the test ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Snapshot.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "ioc/Context.h"
#include "kit/LazyInjectEngine.h"
#include "sdk/DataDir.h"
#include "sdk/api/SDKLaunchOptions.h"
#include "sdk/consent/ConsentPopups.h"
#include "tests/support/TestAssets.h"

using namespace vorsk;

namespace {

// Declared first in each test and therefore destroyed last, after the engine is gone. Doing the
// cleanup in the destructor means that a forced law does not leak into the next test, even when an
// ASSERT leaves the body early.
struct SceneRun {
    SceneRun() {
        ioc::Context::ResetFirstContext();
        LazyInjectEngine::Reset();
        OrvikSDK::SDKLaunchOptions::Current() = {};
    }
    ~SceneRun() {
        OrvikSDK::SDKLaunchOptions::Current() = {};
        LazyInjectEngine::Reset();
    }
};

// Touches the centre of the target's rectangle. Began and Ended are queued on separate frames, so
// the UI sees a press and then a release. A failed ASSERT returns from this helper alone, and the
// calling test goes on.
void Tap(engine::Engine& engine, engine::GameObject& target) {
    auto* rect = dynamic_cast<engine::RectTransform*>(&target.transform());
    ASSERT_NE(rect, nullptr);
    const engine::Vector2 at = rect->worldRect().center();
    engine::Input::QueueTouch(0, at, engine::TouchPhase::Began);
    engine.Step();
    engine::Input::QueueTouch(0, at, engine::TouchPhase::Ended);
    engine.Step();
}

TEST(ApplicationSceneConsent, ByDefaultTheBootGrantsConsentWithoutAPopup) {
    SceneRun run;
    test::DataDir data;
    engine::Engine engine;
    const std::string assets = test::AssetsDir();
    ASSERT_TRUE(std::filesystem::is_directory(assets))
        << "no assets folder at '" << assets << "' (VORSK_ASSETS)";
    ASSERT_TRUE(engine::assets::Install(engine, assets));
    ASSERT_TRUE(engine.scenes().LoadScene(0));
    engine.RunFor(3);
    auto consent = engine::Snapshot::Collect()["consent"];
    EXPECT_EQ(consent["law"], "NONE");
    EXPECT_EQ(consent["status"], "OPTIN");
    EXPECT_TRUE(consent["popup"].is_null());
    // The name is searched for with its quotes, so the saved text has to contain it as a complete
    // string.
    EXPECT_NE(data.Read(".OrvikSDK/user_consent.save").find("\"OPTIN\""), std::string::npos);
}

TEST(ApplicationSceneConsent, AForcedGdprFlowShowsThePopupOverTheGameAndTapsValidateIt) {
    SceneRun run;
    test::DataDir data;
    engine::Engine engine;
    engine::Input::Install(engine);
    // These options have to be in place before the scene is loaded, since the consent flow starts
    // during the boot.
    OrvikSDK::SDKLaunchOptions::Current().consentFlow = true;
    OrvikSDK::SDKLaunchOptions::Current().forcedLaw = "GDPR";
    const std::string assets = test::AssetsDir();
    ASSERT_TRUE(std::filesystem::is_directory(assets))
        << "no assets folder at '" << assets << "' (VORSK_ASSETS)";
    ASSERT_TRUE(engine::assets::Install(engine, assets));
    ASSERT_TRUE(engine.scenes().LoadScene(0));
    engine.RunFor(3);
    ASSERT_NE(engine.scenes().GetActiveScene(), nullptr);
    EXPECT_EQ(engine.scenes().GetActiveScene()->name(), "Game");
    auto consent = engine::Snapshot::Collect()["consent"];
    EXPECT_EQ(consent["popup"], "GDPRConsentPopup");
    EXPECT_EQ(consent["law"], "GDPR");
    EXPECT_EQ(consent["status"], "UNKNOWN");

    auto* popup = engine.FindFirstObjectOfType<OrvikSDK::GDPRConsentPopup>();
    ASSERT_NE(popup, nullptr);
    // What a script taps must be on the screen and findable by name.
    for (auto* go : {&popup->confirmSlider->gameObject(), &popup->consentSlider->gameObject(),
                     &popup->validateBtn->gameObject()}) {
        SCOPED_TRACE(go->name());
        const auto at = dynamic_cast<engine::RectTransform&>(go->transform()).worldRect().center();
        // The centre must lie strictly inside an area of 1280 by 720, otherwise a tap sent there
        // could not land on the control.
        EXPECT_TRUE(at.x > 0 && at.x < 1280 && at.y > 0 && at.y < 720) << at.x << ", " << at.y;
        // Finding the object by name must give this very object, so another one with the same name
        // that is found first would fail the check.
        EXPECT_EQ(engine.Find(go->name()), go);
    }
    Tap(engine, popup->confirmSlider->gameObject());
    Tap(engine, popup->consentSlider->gameObject());
    Tap(engine, popup->validateBtn->gameObject());
    engine.Step();
    // Collected again, because the earlier snapshot describes the state before the taps.
    consent = engine::Snapshot::Collect()["consent"];
    EXPECT_TRUE(consent["popup"].is_null());
    EXPECT_EQ(consent["status"], "OPTIN");
    const auto file = nlohmann::json::parse(data.Read(".OrvikSDK/user_consent.save"));
    EXPECT_EQ(file["applicableLaw"], "GDPR");
    EXPECT_EQ(file["consentStatus"], "OPTIN");
    // SceneRun does not cover the input state, so the test clears it here.
    engine::Input::Reset();
}

}  // namespace

/*
 * Tests the GDPR popup on its own, without a core. The fixture has the law display it over a small
 * map of modules and records what comes back through the callback. Tests then work the controls
 * directly or with queued touches, and check the button state, the reported map, the layout and
 * the privacy link. The sliders and the validate button are used after one engine step, since the
 * popup finishes setting itself up on its first frame.
 */
#include "SdkTestSupport.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "sdk/consent/ConsentLaw.h"
#include "sdk/consent/ConsentPopups.h"
#include "sdk/consent/SDKSettings.h"

using namespace vorsk;

namespace sdktest {
namespace {

class ConsentPopup : public SdkTest {
  protected:
    // The GDPR popup from its template, as the law shows it, recording what it reports.
    GDPRConsentPopup* Show() {
        // The fixture keeps a share of the map, so a test can see changes the popup makes to it.
        // Both flags start false, so a grant is visible.
        consents = std::make_shared<ConsentsMap>(ConsentsMap{{"Analytics", false}, {"Acquisition", false}});
        GDPRConsentLaw law;
        // The law is a local and is gone when Show returns, while the popup reports later. The
        // callback therefore captures the fixture, which outlives both.
        law.SetCallback([this](const ConsentsMap& c, Status s) {
            reported = c;
            status = s;
            ++calls;
        });
        law.DisplayConsentPopup(consents);
        return engine->FindFirstObjectOfType<GDPRConsentPopup>();
    }
    static void Tap(engine::Engine& engine, engine::GameObject& target) {
        auto* rect = dynamic_cast<engine::RectTransform*>(&target.transform());
        ASSERT_NE(rect, nullptr);
        // Taken anew for each tap, so the touch lands where the control is at that moment.
        const engine::Vector2 at = rect->worldRect().center();
        // Press and release are queued for separate frames at the same point, so the event system
        // sees a touch begin and then end on one control.
        engine::Input::QueueTouch(0, at, engine::TouchPhase::Began);
        engine.Step();
        engine::Input::QueueTouch(0, at, engine::TouchPhase::Ended);
        engine.Step();
    }

    std::shared_ptr<ConsentsMap> consents;
    ConsentsMap reported;
    Status status = Status::UNKNOWN;
    int calls = 0;
};

TEST_F(ConsentPopup, ValidationNeedsBothSlidersAndTheButtonShowsIt) {
    auto* popup = Show();
    ASSERT_NE(popup, nullptr);
    Step();
    auto* button = popup->validateBtn.get();
    auto image = [&] { return button->GetComponent<engine::Image>()->sprite->texture; };
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(image(), GDPRConsentPopup::kGreyImage);
    EXPECT_EQ(popup->warningText->color.a, 1);
    EXPECT_EQ(popup->confirmSliderFill->fillAmount(), 0);

    popup->OnSliderClick(popup->confirmSlider.get());
    EXPECT_EQ(popup->confirmSlider->value(), 1);
    EXPECT_EQ(popup->confirmSliderFill->fillAmount(), 1);
    EXPECT_FALSE(button->interactable());
    popup->OnSliderClick(popup->consentSlider.get());
    EXPECT_TRUE(button->interactable());
    EXPECT_EQ(image(), GDPRConsentPopup::kOkImage);
    EXPECT_EQ(popup->warningText->color.a, 0);
    // A second click switches the slider back, and the button must lock again although the other
    // slider is still at 1.
    popup->OnSliderClick(popup->consentSlider.get());  // back to 0
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(popup->consentSliderFill->fillAmount(), 0);
}

TEST_F(ConsentPopup, TapsOnTheSlidersAndTheButtonValidateThroughTheEventSystem) {
    // Touches go through the global input state, which is why the test resets it at the end.
    engine::Input::Install(*engine);
    auto* popup = Show();
    ASSERT_NE(popup, nullptr);
    Step();
    Tap(*engine, popup->confirmSlider->gameObject());
    Tap(*engine, popup->consentSlider->gameObject());
    EXPECT_EQ(popup->confirmSlider->value(), 1);
    EXPECT_EQ(popup->consentSlider->value(), 1);
    Tap(*engine, popup->validateBtn->gameObject());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(status, Status::OPTIN);
    EXPECT_EQ(reported, (ConsentsMap{{"Analytics", true}, {"Acquisition", true}}));
    EXPECT_EQ(*consents, reported);  // the record's own map was edited
    EXPECT_EQ(engine->FindFirstObjectOfType<GDPRConsentPopup>(), nullptr);
    engine::Input::Reset();
}

TEST_F(ConsentPopup, ANarrowPopupGetsATallerReferenceResolution) {
    auto* popup = Show();
    ASSERT_NE(popup, nullptr);
    auto* rect = popup->popupTransform.get();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // Set before the first step, so the popup already measures 900 by 1500 when that frame picks
    // the reference resolution.
    rect->SetSizeDelta({900, 1500});
    Step();
    EXPECT_EQ(popup->canvasScaler->referenceResolution, engine::Vector2(1125, 2500));
}

TEST_F(ConsentPopup, ThePrivacyLinkOpensOnlyWebAddresses) {
    auto* popup = Show();
    ASSERT_NE(popup, nullptr);
    auto settings = SDKSettings::Get();
    const std::string saved = settings->privacyPolicyUrl;
    struct Case {
        std::string url;
        bool opens;
    } cases[] = {{"https://vorsk.example.org/privacy", true},
                 {"http://vorsk.example.org/p", true},
                 {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},
                 {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Leaves a known last address, so a refused link shows up as this marker still being in
        // place.
        engine->application().OpenURL("about:none");
        // Changed while the popup is already open, so the link has to read the setting when it is
        // pressed.
        settings->privacyPolicyUrl = c.url;
        popup->privatePolicyLink->Press();
        EXPECT_EQ(engine->application().lastOpenedUrl(), c.opens ? c.url : "about:none");
    }
    // The settings object is shared by the whole process. The loop has just EXPECT checks, so a
    // failed case still gets here.
    settings->privacyPolicyUrl = saved;
}

}  // namespace
}  // namespace sdktest

/*
 * Tests how windows show and hide over time: scale tweens, the instant variants, the close button,
 * options and the shading backdrop. A request goes through the service to a window, which counts
 * as open only when its show has completed and is disabled when its hide has. The tests attach to
 * the completion events and advance the engine by hand, so durations are measured in simulated
 * frames. Because a tween takes about 0.35 seconds, `RunFor(0.5)` is used where one show or hide
 * has to be over.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "tween/Shortcuts.h"
#include "ui/windows/WindowTestSupport.h"

using namespace windows_test;

namespace {
float ScaleX(BaseWindow* w) {
    return w->transform().localScale().x;
}
}  // namespace

TEST_F(WindowsFixture, InstantShowIsAtFullScaleAndCompleteBeforeShowWindowReturns) {
    auto* a = AddTemplate<WindowA>();  // a template of its own is fine: the first one wins
    (void)a;
    Open(Request<WindowA>());
    BaseWindow* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    // Full scale is 1 on x and y but 0 on z, as it is after an animated show too.
    EXPECT_EQ(w->transform().localScale(), engine::Vector3(1, 1, 0));
    int shown = 0;
    // Added after the first show has completed, so the counter sees only the reopening.
    w->CompleteShowEvent()->Add([&] { ++shown; });
    // Reopen through Force with Instant: shown synchronously.
    Close(WindowLayers::Popup);
    engine.RunFor(0.5);
    Open(Request<WindowA>());
    // No frame runs between `Open` and this check, so the show must have completed inside the
    // call.
    EXPECT_EQ(shown, 1);
}

TEST_F(WindowsFixture, AnimatedShowGrowsWithAnOvershootInTheTweenDuration) {
    Open(Request<WindowA>(AnimationOptions::None));
    auto* w = Instance<WindowA>();
    ASSERT_NE(w, nullptr);
    int shown = 0;
    w->CompleteShowEvent()->Add([&] { ++shown; });
    EXPECT_EQ(ScaleX(w), 0.0f);
    EXPECT_EQ(OpenWindow(), nullptr);  // registered only when the show completes
    float peak = 0;
    double t = 0;
    // The time limit ends the loop if the completion event fails to come; the count check after it
    // then fails instead of the test hanging.
    while (shown == 0 && t < 2.0) {
        engine.Step();
        // Counts the frame length that one `Step` stands for, so 0.35 seconds is 21 frames and the
        // tolerance of 0.05 is 3 frames either way.
        t += 1.0 / 60.0;
        peak = std::max(peak, ScaleX(w));
    }
    EXPECT_EQ(shown, 1);
    EXPECT_GT(peak, 1.05f);  // out-back overshoots before settling
    EXPECT_NEAR(t, 0.35, 0.05);
    EXPECT_FLOAT_EQ(ScaleX(w), 1.0f);
    EXPECT_EQ(w->transform().localScale().z, 0.0f);
    EXPECT_EQ(OpenWindow(), w);
}

TEST_F(WindowsFixture, AnimatedHideShrinksWithABackInEaseAndThenDisables) {
    Open(Request<WindowA>());
    auto* w = dynamic_cast<WindowA*>(OpenWindow());
    ASSERT_NE(w, nullptr);
    int hidden = 0;
    w->CompleteHideEvent()->Add([&] { ++hidden; });
    Close(WindowLayers::Popup);
    // The hide starts from scale 1, so a peak above 1.05 can come only from the pull-back and not
    // from the resting size.
    float peak = 0;
    double t = 0;
    while (hidden == 0 && t < 2.0) {
        engine.Step();
        t += 1.0 / 60.0;
        peak = std::max(peak, ScaleX(w));
    }
    EXPECT_EQ(hidden, 1);
    EXPECT_GT(peak, 1.05f);  // in-back first pulls away from the end
    EXPECT_NEAR(t, 0.35, 0.05);
    EXPECT_FALSE(w->gameObject().activeSelf());
    // Hiding also takes back the initialized state, not just the visibility.
    EXPECT_FALSE(w->IsWindowInitialized());
}

TEST_F(WindowsFixture, HideBeforeTheNextInstantRequestIsImmediate) {
    Open(Request<WindowA>());
    auto* a = dynamic_cast<WindowA*>(OpenWindow());
    ASSERT_NE(a, nullptr);
    // WindowA is open, so this request waits in the queue, and its Instant option decides how
    // WindowA is hidden.
    Open(Request<WindowB>(AnimationOptions::Instant, QueueOptions::Queued));
    int hidden = 0;
    a->CompleteHideEvent()->Add([&] { ++hidden; });
    Close(WindowLayers::Popup);
    // Checked without a frame in between: the hide, the disabling and the opening of WindowB all
    // happen inside `Close`.
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(a->transform().localScale(), engine::Vector3(0, 0, 0));
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_NE(dynamic_cast<WindowB*>(OpenWindow()), nullptr);
}

TEST_F(WindowsFixture, CloseButtonBeforeTheShowHasCompletedDoesNothing) {
    auto* tmpl = Instance<WindowA>();
    EXPECT_EQ(tmpl, nullptr);  // no instance before the first request
    // A template with a close button.
    auto* rect = engine::RectTransform::CreateUIObject("WindowWithButton");
    // Inactive while it is being put together, so the window does not start before its button is
    // assigned.
    rect->gameObject().SetActive(false);
    // A local class that is not registered, so it is not meant to be copied from a template; the
    // finished object goes straight into the cache.
    class Closable : public BaseWindow {
      public:
        WindowLayers WindowLayer() const override { return WindowLayers::Popup; }
    };
    auto* window = rect->gameObject().AddComponent<Closable>();
    auto* button =
        engine::RectTransform::CreateUIObject("Close", rect)->gameObject().AddComponent<engine::Button>();
    window->CloseButton = button;
    // Opened in place: it is its own instance.
    cache->AddWindowToCache(window);
    rect->SetParent(&manager->transform(), false);

    Open(Request<Closable>(AnimationOptions::None));
    // One frame into a show of about 21, so the click lands in the middle of it.
    engine.Step();
    button->onClick.Invoke();
    engine.RunFor(0.5);
    EXPECT_EQ(OpenWindow(), window);  // the early click was ignored
    EXPECT_TRUE(window->gameObject().activeSelf());
    // The same button now works, which shows that the early click was ignored because of its
    // timing and not because of missing wiring.
    button->onClick.Invoke();
    engine.RunFor(0.5);
    EXPECT_EQ(OpenWindow(), nullptr);
    EXPECT_FALSE(window->gameObject().activeSelf());
}

// Options are accepted once per opening and only in the window's own type. Closing clears them,
// which is what lets a reopened window take new ones.
TEST_F(WindowsFixture, OptionsAreTypedAndCannotBeRewrittenUntilTheWindowCloses) {
    auto request = Request<OptionsWindow>();
    auto options = std::make_shared<PanelOptions>();
    options->value = 7;
    request->WindowOptions = options;
    Open(request);
    auto* w = dynamic_cast<OptionsWindow*>(OpenWindow());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->TypedOptions(), options);

    log.Clear();
    // The right type but a second object, so it is refused as a rewrite and the first options
    // stay.
    w->SetOptions(std::make_shared<PanelOptions>());
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
              std::vector<std::string>{"Warning! You mustn't rewrite the options"});
    EXPECT_EQ(w->TypedOptions(), options);
    log.Clear();
    w->SetOptions(std::make_shared<OtherOptions>());
    // A null has no type name, so the warning ends after "Got ".
    w->SetOptions(nullptr);
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
              (std::vector<std::string>{"Unexpected type of option. Expected PanelOptions Got OtherOptions",
                                        "Unexpected type of option. Expected PanelOptions Got "}));
    EXPECT_EQ(w->TypedOptions(), options);

    Close(WindowLayers::Popup);
    engine.RunFor(0.5);
    EXPECT_EQ(w->TypedOptions(), nullptr);
    auto reopen = Request<OptionsWindow>();
    auto fresh = std::make_shared<PanelOptions>();
    reopen->WindowOptions = fresh;
    log.Clear();
    Open(reopen);
    // The instance is the same as before, but it holds the new options without a warning, because
    // the close cleared the old ones.
    EXPECT_EQ(w->TypedOptions(), fresh);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

class ShadingFixture : public WindowsFixture {
  protected:
    ShadingUI* shading = nullptr;
    engine::Image* image = nullptr;
    // Replaces the fixture's manager with one that has a backdrop. The new one stays inactive
    // until `_shading` is set, so that it starts with the backdrop already assigned.
    void SetUp() override {
        WindowsFixture::SetUp();
        // A manager whose backdrop is set in the scene.
        engine.DestroyImmediate(&manager->gameObject());
        auto* mrect = engine::RectTransform::CreateUIObject("Popups2", &root->transform());
        mrect->gameObject().SetActive(false);
        manager = mrect->gameObject().AddComponent<PopupLayerManager>();
        auto* srect = engine::RectTransform::CreateUIObject("Backdrop", mrect);
        engine::RectTransform::CreateUIObject("Other", mrect);
        image = srect->gameObject().AddComponent<engine::Image>();
        image->SetAlpha(0);
        shading = srect->gameObject().AddComponent<ShadingUI>();
        // Placed behind "Other" on purpose: the first test expects index 0, which then holds only
        // if the code moves the backdrop to the front of the list.
        srect->SetSiblingIndex(1);
        manager->_shading = shading;
        mrect->gameObject().SetActive(true);
        engine.Step();
    }
};

TEST_F(ShadingFixture, BackdropStartsHiddenFirstAndFadesWithTheWindow) {
    EXPECT_EQ(shading->transform().GetSiblingIndex(), 0);
    EXPECT_FALSE(shading->gameObject().activeSelf());
    Open(Request<WindowA>());
    EXPECT_TRUE(shading->gameObject().activeSelf());
    engine.RunFor(0.6);
    // The fade runs from the alpha 0 set in the fixture to 0.5, and 0.6 seconds is enough for it
    // to end.
    EXPECT_NEAR(image->color.a, 0.5f, 1e-4);
    Close(WindowLayers::Popup);
    engine.RunFor(0.6);
    EXPECT_NEAR(image->color.a, 0.0f, 1e-4);
    EXPECT_FALSE(shading->gameObject().activeSelf());

    // Without shading the backdrop stays hidden.
    auto plain = Request<WindowA>();
    plain->IsShadingEnabled = false;
    Open(plain);
    EXPECT_FALSE(shading->gameObject().activeSelf());
}

// Force starts the hide of the old window and the show of the new one together. The end of the
// hide must not switch off a backdrop that the new window needs.
TEST_F(ShadingFixture, AShowDuringAHideKeepsTheBackdrop) {
    Open(Request<WindowA>());
    engine.RunFor(0.6);
    Open(Request<WindowB>(AnimationOptions::Instant, QueueOptions::Force));
    engine.RunFor(0.6);
    EXPECT_TRUE(shading->gameObject().activeSelf());
    EXPECT_NEAR(image->color.a, 0.5f, 1e-4);
}

TEST_F(ShadingFixture, TwoTapsWithinTheClickDelayCloseTheWindowOnce) {
    int clicks = 0;
    shading->clickEvent.Add([&] { ++clicks; });
    Open(Request<WindowA>());
    engine::Time::SetTimeScale(0);  // the delay runs on real time
    shading->Click();
    shading->Click();
    // The second tap falls within the delay, so it raises no event.
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(shading->isClickable);
    // Brackets the delay: after 0.9 seconds the tap is still ignored, and after 1.1 in total the
    // backdrop takes clicks again.
    engine.RunFor(0.9);
    shading->Click();
    EXPECT_EQ(clicks, 1);
    engine.RunFor(0.2);
    EXPECT_TRUE(shading->isClickable);
    // The time scale is static, so it has to be put back for later tests. The half second after it
    // gives the hide time to finish.
    engine::Time::SetTimeScale(1);
    engine.RunFor(0.5);
    EXPECT_EQ(OpenWindow(), nullptr);  // closed by the first tap
    EXPECT_TRUE(log.Contains("Layer: Popup is closed. Total windows open: 0 WindowsModel"));
    // A second close would have reached a layer without a window and logged this text.
    EXPECT_EQ(CountOf(log, "Window is null. WindowService"), 0);
}

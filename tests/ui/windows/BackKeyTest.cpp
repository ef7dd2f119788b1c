// Escape, the phone's back button: it presses the close button of the window on top, and of
// nothing else.
#include <functional>

#include "WindowTestSupport.h"
#include "engine/assets/Registry.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Widgets.h"

using namespace windows_test;

namespace {

class ClosableWindow : public BaseWindow {
  public:
    WindowLayers WindowLayer() const override { return WindowLayers::Popup; }
    // Counts calls, not finished hides, so a press shows up even before the hide animation has
    // run.
    void Hide() override {
        ++hides;
        BaseWindow::Hide();
    }
    int hides = 0;
};
// Copies of a window template are made through the component registry.
const auto kRegistration =
    engine::RegisterComponent<ClosableWindow, BaseWindow>("Tests.Windows.ClosableWindow");

class BackKeyTest : public WindowsFixture {
  protected:
    // The canvas order 20 lies between the overlay orders used below, 10 under it and 14000 and
    // 30000 over it. The close button is built on the template before the first request, because
    // the window that opens is made from that template.
    void SetUp() override {
        WindowsFixture::SetUp();
        engine::Input::Install(engine);
        auto* canvas = manager->gameObject().AddComponent<engine::Canvas>();
        canvas->sortingOrder = 20;
        manager->gameObject().AddComponent<engine::GraphicRaycaster>();
        ClosableWindow* window = AddTemplate<ClosableWindow>();
        auto* close = engine::RectTransform::CreateUIObject("CloseButton", &window->transform());
        window->CloseButton = close->gameObject().AddComponent<engine::Button>();
    }
    // The input is static and was installed with this test's engine, so it is reset before that
    // engine goes away.
    void TearDown() override { engine::Input::Reset(); }

    // Press and release get a frame each. Without the release the key would still be down in the
    // next case, and its press would not be a new one.
    void Escape() {
        engine::Input::QueueKey("escape", true);
        engine.Step();
        engine::Input::QueueKey("escape", false);
        engine.Step();
    }

  public:
    // A root surface, as the consent canvases (order 30000) are.
    static engine::GameObject* Overlay(int order, bool takesTouches) {
        auto* rect = engine::RectTransform::CreateUIObject("Overlay");
        rect->gameObject().AddComponent<engine::Canvas>()->sortingOrder = order;
        if (takesTouches) rect->gameObject().AddComponent<engine::GraphicRaycaster>();
        return &rect->gameObject();
    }
};

}  // namespace

// All cases share one window instance, because the cache reuses it, so each pass has to undo what
// its `arrange` changed. An overlay blocks the key only when it is both above the window and takes
// touches: order 30000 with a raycaster does, 14000 without one and 10 with one do not.
TEST_F(BackKeyTest, PressesTheCloseButtonOfTheWindowOnTopOnly) {
    struct Case {
        const char* what;
        std::function<void(ClosableWindow&)> arrange;
        bool closes;
    } cases[] = {
        {"the open window", [](ClosableWindow&) {}, true},
        {"a consent canvas over it", [](ClosableWindow&) { Overlay(30000, true); }, false},
        {"a surface over it that takes no touches", [](ClosableWindow&) { Overlay(14000, false); }, true},
        {"a surface under it", [](ClosableWindow&) { Overlay(10, true); }, true},
        {"its close button not interactable",
         [](ClosableWindow& w) { w.CloseButton->SetInteractable(false); }, false},
        {"its close button hidden", [](ClosableWindow& w) { w.CloseButton->gameObject().SetActive(false); },
         false},
        {"no close button", [](ClosableWindow& w) { w.CloseButton.reset(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(Request<ClosableWindow>());
        auto* window = Instance<ClosableWindow>();
        ASSERT_TRUE(window);
        ASSERT_EQ(OpenWindow(), window);
        // Held separately because one case clears the window's own reference, which is put back at
        // the end of the pass.
        engine::Ref<engine::Button> close = window->CloseButton;
        // The instance keeps its count from earlier passes, including the hides made by the
        // clean-up below.
        window->hides = 0;
        c.arrange(*window);
        // `arrange` returns nothing, so the overlay is found again by name. The pointers are
        // gathered first and destroyed later, which keeps the canvas list unchanged while it is
        // being walked.
        std::vector<engine::GameObject*> overlays;
        for (engine::Canvas* canvas : engine::Canvas::all())
            if (canvas->gameObject().name() == "Overlay") overlays.push_back(&canvas->gameObject());

        Escape();
        engine.RunFor(0.5);  // the hide animation
        EXPECT_EQ(window->hides, c.closes ? 1 : 0);
        EXPECT_EQ(OpenWindow() == nullptr, c.closes);
        // Whatever is over the window stays.
        for (engine::GameObject* overlay : overlays) EXPECT_TRUE(overlay->activeSelf());

        for (engine::GameObject* overlay : overlays) engine.Destroy(overlay);
        window->CloseButton = close;
        close->SetInteractable(true);
        close->gameObject().SetActive(true);
        // The cases where Escape must not close leave the window open, so it is closed here
        // through the service.
        if (OpenWindow()) Close(WindowLayers::Popup);
        engine.RunFor(0.5);
        // An assert, because a window left open would make the following cases fail for the wrong
        // reason.
        ASSERT_EQ(OpenWindow(), nullptr);
    }
}

TEST_F(BackKeyTest, WithNoWindowOpenItDoesNothing) {
    log.Clear();
    Escape();
    EXPECT_EQ(OpenWindow(), nullptr);
    // The message is evaluated only when the check fails, so index 0 is not read from an empty
    // list.
    EXPECT_TRUE(log.lines().empty()) << log.AllTexts()[0];
}

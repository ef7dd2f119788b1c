/*
 * Tests the tutorial views that show copies of templates (pulse, pointer, dialogue) and the
 * simpler ones that switch objects or a sprite. A view makes a copy of the template it is given,
 * keeps it while shown and destroys it on `Hide`, after which the next set call makes a new one.
 * The small subclasses below supply the abstract parts and count calls in globals, since the
 * copies are created inside the views. The fixture zeroes those counters before each test.
 */
#include <gtest/gtest.h>

#include "engine/assets/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "ui/tutorial/BaseTutorialView.h"
#include "ui/tutorial/NullTutorialUtilitiesService.h"

using namespace vorsk;

namespace {

// Global because the calls land on copies made by the view, not on the template the test holds.
int g_pulsePlays = 0;
int g_presets = 0;

class Pulse : public BasePulseView {
  public:
    void PlayAnimation() override { ++g_pulsePlays; }
};
class Pointer : public BasePointerView {
  public:
    void PlayAnimation() override {}
};
class Dialogue : public BaseTextDialogueView {
  public:
    void Preset() override { ++g_presets; }
    // Calls back at once, so nothing that waits for the text animation has to wait for frames.
    void PlayAnimation(std::function<void()> onAnimatedEvent) override {
        if (onAnimatedEvent) onAnimatedEvent();
    }
    void TextPrinted() override {}
};
class Utility : public BaseTutorialUtilityView {};

// The variables exist for their initializers, which register the classes before any test runs. The
// views need this to make copies of the templates.
const auto regPulse = engine::RegisterComponent<Pulse, BasePulseView>("Tests.Tutorial.Pulse");
const auto regPointer = engine::RegisterComponent<Pointer, BasePointerView>("Tests.Tutorial.Pointer");
const auto regDialogue = engine::RegisterComponent<Dialogue, BaseTextDialogueView>("Tests.Tutorial.Dialogue");

template <class T>
T* Make(const char* name, engine::Transform* parent = nullptr) {
    return engine::GameObject::Create(name, parent)->AddComponent<T>();
}

class TutorialViews : public ::testing::Test {
  protected:
    engine::Engine engine;
    void SetUp() override {
        g_pulsePlays = 0;
        g_presets = 0;
    }
};

// The counter tells reuse from replacement: it stays at 1 through a repeated `SetPulseView` and
// reaches 2 only after a hide.
TEST_F(TutorialViews, PointerKeepsOnePulseUntilHiddenThenMakesANewOne) {
    auto* view = Make<TutorialPointerView>("Pointer");
    auto* pulseTemplate = Make<Pulse>("PulseTemplate");
    auto* pointerTemplate = Make<Pointer>("PointerTemplate");
    view->SetPulseView(*pulseTemplate);
    BasePulseView* first = view->PulseView.get();
    ASSERT_NE(first, nullptr);
    // The view holds a copy under its own transform, so destroying it on hide leaves the template
    // usable for the second `SetPulseView` below.
    EXPECT_NE(first, pulseTemplate);
    EXPECT_EQ(first->transform().parent(), &view->transform());
    view->SetPulseView(*pulseTemplate);
    EXPECT_EQ(view->PulseView.get(), first);
    EXPECT_EQ(g_pulsePlays, 1);
    view->SetPointerView(*pointerTemplate);
    ASSERT_NE(view->PointerView.get(), nullptr);

    // A `Ref` turns false once its object is destroyed, while the raw `first` would dangle and
    // must not be used after the hide.
    engine::Ref<BasePulseView> firstRef(first);
    view->Hide();
    EXPECT_FALSE(view->gameObject().activeSelf());
    EXPECT_FALSE(firstRef);  // destroyed at once
    EXPECT_EQ(view->PulseView.get(), nullptr);
    EXPECT_EQ(view->PointerView.get(), nullptr);
    view->Show();
    view->SetPulseView(*pulseTemplate);
    // Not compared with `first`, since a new object may be given the freed address; the play count
    // proves that it is new.
    EXPECT_NE(view->PulseView.get(), nullptr);
    EXPECT_EQ(g_pulsePlays, 2);
}

TEST_F(TutorialViews, DialogueReplacesItsInstanceAndPresetsIt) {
    auto* view = Make<TutorialTextDialogView>("Dialog");
    auto* rect = engine::RectTransform::CreateUIObject("DialogueRect", &view->transform());
    view->DialogueRect = rect;
    auto* tmpl = Make<Dialogue>("DialogueTemplate");
    view->SetTextDialogueView(*tmpl);
    ASSERT_NE(view->TextDialogueView.get(), nullptr);
    // The copy goes under `DialogueRect`, not directly under the view as the pulse does.
    EXPECT_EQ(view->TextDialogueView->transform().parent(), rect);
    // One set call gives one `Preset`, made on the copy.
    EXPECT_EQ(g_presets, 1);
    engine::Ref<BaseTextDialogueView> shown = view->TextDialogueView;
    view->Hide();
    EXPECT_FALSE(shown);
    EXPECT_EQ(view->TextDialogueView.get(), nullptr);
}

// The blocker is the inverse of the flag: interactable means blocker off, so touches pass through
// to what lies below.
TEST_F(TutorialViews, UnmaskBlocksTouchesExactlyWhenNotInteractable) {
    auto* view = Make<TutorialUnmaskView>("Unmask");
    auto* blocker = engine::GameObject::Create("Blocker", &view->transform());
    view->RaycastBlocker = blocker;
    view->SetInteractable(true);
    EXPECT_FALSE(blocker->activeSelf());
    view->SetInteractable(false);
    EXPECT_TRUE(blocker->activeSelf());
}

// The image object itself stays; just its sprite reference is dropped, so the old character cannot
// reappear on the next `Show`.
TEST_F(TutorialViews, CharacterHideClearsItsSprite) {
    auto* view = Make<TutorialCharacterView>("Character");
    auto* image = engine::GameObject::Create("Image", &view->transform())->AddComponent<engine::Image>();
    image->sprite = std::make_shared<engine::Sprite>();
    view->CharacterImage = image;
    view->Hide();
    EXPECT_FALSE(view->gameObject().activeSelf());
    EXPECT_EQ(image->sprite, nullptr);
    view->Show();
    EXPECT_TRUE(view->gameObject().activeSelf());
}

TEST_F(TutorialViews, UtilityViewRegistersWithTheServiceWhenItStarts) {
    engine::LogCapture log;
    auto* view = Make<Utility>("Utility");
    // Set before the `Step` in which the view starts, because that is when it registers. The null
    // service answers with a warning, which is the visible proof that the call was made.
    view->TutorialUtilitiesService = std::make_shared<NullTutorialUtilitiesService>();
    engine.Step();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "NullTutorialUtilitiesService is null class"));
    view->Deactivate();
    EXPECT_FALSE(view->gameObject().activeSelf());
    view->Activate();
    EXPECT_TRUE(view->gameObject().activeSelf());
}

}  // namespace

/*
 * Draws the current tutorial step on an overlay: a hand stroking towards a target, pulsing rings
 * and a line of text. Update asks the service for the step, calls Show when it has changed, then
 * lets StepAside make room for popups and Place move the hand and rings. Progress belongs to the
 * service; the director remembers just the step shown, the buy button it found and the times of
 * its next scene lookups.
 */
#include "ui/guide/TutorialDirector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "sdk/consent/ConsentPopups.h"

namespace vorsk {

namespace {
// How often a waiting tutorial looks again for its start conditions, and the step for the buy
// button: both walk the scene, so not every frame.
constexpr double kLookupPeriod = 0.25;

void SetScreenPosition(engine::Transform& t, engine::Vector2 p) {
    t.SetPosition({p.x, p.y, 0});
}
}  // namespace

void TutorialLineView::Preset() {
    if (engine::Text* text = DialogueText.get()) text->SetText("");
}

// There is no animation, so the callback fires at once and a caller waiting for the end can go on.
void TutorialLineView::PlayAnimation(std::function<void()> onAnimatedEvent) {
    if (onAnimatedEvent) onAnimatedEvent();
}

void TutorialHighlightView::Show() {
    gameObject().SetActive(true);
}

void TutorialHighlightView::Hide() {
    gameObject().SetActive(false);
}

void TutorialDirector::OnViewStart() {
    if (!Service()) return;  // the package is left out: nothing to show
    if (TutorialComponentsService) {
        // The overlay views live under this object. They are hidden right away so that none left
        // active in the scene shows before a step is known.
        TutorialComponentsService->SetParentTransform(&transform());
        TutorialComponentsService->HideAllComponents();
    }
    Service()->InitializeTutorials();
    if (engine::Button* b = skipButton.get())
        _skipListener = b->onClick.AddListener([this] {
            if (GameTutorialService* service = Service()) service->Skip();
        });
}

void TutorialDirector::OnViewDestroy() {
    if (engine::Button* b = skipButton.get(); b && _skipListener) b->onClick.RemoveListener(_skipListener);
    _skipListener = 0;
}

bool TutorialDirector::ConsentPopupOpen() const {
    return engine::FindFirstObjectOfType<OrvikSDK::ConsentLawPopup>() != nullptr;
}

void TutorialDirector::Update() {
    GameTutorialService* service = Service();
    if (!service) return;
    const double now = engine::Time::unscaledTime();
    // A start that isn't possible yet is tried again after the lookup period; once the tutorial
    // runs or has ended, the scene search for the consent popup stops.
    if (!service->IsRunning() && !service->IsEnded() && now >= _nextStartCheck) {
        _nextStartCheck = now + kLookupPeriod;
        if (!ConsentPopupOpen()) service->TryStartTutorial(kFirstMinuteTutorial, false);
    }
    // Read after the start attempt, so a tutorial started in this frame is shown in the same
    // frame.
    auto step = service->CurrentStep();
    // _shownAny forces one Show on the first update, even if the step equals the initial value of
    // _shown.
    if (!_shownAny || step != _shown) Show(step);
    // The canvas takes touches (its skip button) only while its line shows: with a popup open, or
    // no step, the popup is the top surface, for a tap as for Escape.
    const bool popup = WindowsModel && WindowsModel->GetOpenWindows(WindowLayers::Popup) != nullptr;
    if (auto* raycaster = GetComponent<engine::GraphicRaycaster>();
        raycaster && raycaster->enabled() != (step && !popup))
        raycaster->SetEnabled(step && !popup);
    if (step) {
        // StepAside must come after Show, which activates the views without regard to an open
        // popup.
        StepAside(*step);
        Place(*step);
    }
}

void TutorialDirector::StepAside(TutorialStep step) {
    const bool popup = WindowsModel && WindowsModel->GetOpenWindows(WindowLayers::Popup) != nullptr;
    auto show = [](BaseTutorialView* view, bool on) {
        if (view && view->gameObject().activeSelf() != on) view->gameObject().SetActive(on);
    };
    TutorialTextDialogView* dialog = nullptr;
    if (TutorialComponentsService->TryGetComponent(dialog)) show(dialog, !popup);
    // During BuyUpgrade the hand and the rings stay visible over the popup, because the button
    // they point at is inside it; the text line still gives way.
    const bool hand = !popup || step == TutorialStep::BuyUpgrade;
    TutorialPointerView* pointer = nullptr;
    if (TutorialComponentsService->TryGetComponent(pointer)) show(pointer, hand);
    TutorialHighlightView* highlight = nullptr;
    if (TutorialComponentsService->TryGetComponent(highlight)) show(highlight, hand);
}

void TutorialDirector::Show(std::optional<TutorialStep> step) {
    _shownAny = true;
    _shown = step;
    // Forgets the button of an earlier step, so Place has to find it afresh.
    _buyButton.reset();
    if (!TutorialComponentsService) return;
    // Hiding everything first clears the previous step's views, and with no step this is all that
    // happens.
    TutorialComponentsService->HideAllComponents();
    if (!step) return;
    const size_t index = static_cast<size_t>(*step);
    TutorialPointerView* pointer = nullptr;
    if (TutorialComponentsService->TryGetComponent(pointer) && handTemplate) {
        pointer->Show();
        pointer->SetPointerView(*handTemplate);
        if (pointer->PointerView) pointer->PointerView->gameObject().SetActive(true);
    }
    TutorialHighlightView* highlight = nullptr;
    if (TutorialComponentsService->TryGetComponent(highlight)) highlight->Show();
    TutorialTextDialogView* dialog = nullptr;
    if (TutorialComponentsService->TryGetComponent(dialog) && lineTemplate) {
        dialog->Show();
        dialog->SetTextDialogueView(*lineTemplate);
        if (BaseTextDialogueView* line = dialog->TextDialogueView.get()) {
            line->gameObject().SetActive(true);
            // A step with no entry in the scene's list gets an empty line and not an out-of-range
            // read.
            if (engine::Text* text = line->DialogueText.get())
                text->SetText(index < steps.size() ? steps[index].text : std::string());
            line->PlayAnimation(nullptr);
        }
    }
}

engine::Vector2 TutorialDirector::ScreenPoint(engine::Transform* t) const {
    engine::Camera* camera = engine::Camera::main();
    // With no target or camera the point lies far outside the screen, which keeps the hand and
    // rings out of sight.
    if (!t || !camera) return {-1000, -1000};
    engine::Vector3 p = camera->WorldToScreenPoint(t->position());
    return {p.x, p.y};
}

void TutorialDirector::Place(TutorialStep step) {
    const size_t index = static_cast<size_t>(step);
    if (index >= steps.size() || !TutorialComponentsService) return;
    const TutorialStepGuide& guide = steps[index];
    engine::Vector2 to = ScreenPoint(guide.to.get());
    // Without a start point both ends coincide, so the hand stays in place and only its press is
    // seen.
    engine::Vector2 from = guide.from ? ScreenPoint(guide.from.get()) : to;
    const double now = engine::Time::unscaledTime();
    // Buying: once the upgrade popup is open the hand moves on to its buy button.
    if (step == TutorialStep::BuyUpgrade) {
        if (now >= _nextButtonLookup) {
            _nextButtonLookup = now + kLookupPeriod;
            engine::GameObject* go = engine::Engine::Get().Find(buyButtonName);
            _buyButton = go ? dynamic_cast<engine::RectTransform*>(&go->transform()) : nullptr;
            // A button that exists but is inactive in the hierarchy counts as a closed popup, and
            // the hand keeps to the scene's own target.
            if (_buyButton && !_buyButton->gameObject().activeInHierarchy()) _buyButton.reset();
        }
        // The former target becomes the start of the stroke. The button is a UI element, so its
        // position is used directly, without the camera projection the scene targets need.
        if (engine::RectTransform* button = _buyButton.get()) {
            engine::Vector3 c = button->position();
            from = to;
            to = {c.x, c.y};
        }
    }
    // A stroke: travel for 70 % of it with an ease-out, then rest on the target.
    const float stroke = std::max(0.1f, strokeSeconds);
    // phase runs from 0 to 1 within each stroke. With strokeSeconds = 2 and now = 10.5 it is 0.25,
    // travel is about 0.36 and eased about 0.59, so the hand has covered 59 % of the way. The
    // remainder is taken in double, as a float would lose precision when now grows large.
    const float phase = static_cast<float>(std::fmod(now, static_cast<double>(stroke))) / stroke;
    const float travel = std::min(1.0f, phase / 0.7f);
    const float eased = 1 - (1 - travel) * (1 - travel);
    engine::Vector2 hand = from + (to - from) * eased;
    TutorialPointerView* pointer = nullptr;
    if (TutorialComponentsService->TryGetComponent(pointer) && pointer->PointerView) {
        engine::Transform& t = pointer->PointerView->transform();
        SetScreenPosition(t, hand);
        // A tap when there is no way to go: the hand presses down at the end of the stroke.
        const float press = phase > 0.7f ? 0.85f : 1.0f;
        t.SetLocalScale({press, press, 1});
    }
    TutorialHighlightView* highlight = nullptr;
    if (TutorialComponentsService->TryGetComponent(highlight)) {
        // The rings swing between 0.88 and 1.12 of their size, about once a second.
        const float pulse = 1.0f + 0.12f * std::sin(static_cast<float>(now) * 6.0f);
        if (engine::RectTransform* ring = highlight->fromRing.get()) {
            // In BuyUpgrade the start ring stays off, even after the stroke has moved on to the
            // button.
            ring->gameObject().SetActive(guide.from != nullptr && step != TutorialStep::BuyUpgrade);
            SetScreenPosition(*ring, from);
            ring->SetLocalScale({pulse, pulse, 1});
        }
        // This ring is only moved and scaled here; it appears and vanishes with the highlight
        // object that StepAside switches.
        if (engine::RectTransform* ring = highlight->toRing.get()) {
            SetScreenPosition(*ring, to);
            ring->SetLocalScale({pulse, pulse, 1});
        }
    }
}

}  // namespace vorsk

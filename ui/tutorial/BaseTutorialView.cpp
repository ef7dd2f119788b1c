/*
 * Switches tutorial overlays on and off by activating their game objects, and registers the view
 * classes with the engine. The pointer and dialogue overlays also host content: a Set call
 * instantiates a template under the overlay and starts or presets it, and Hide destroys that copy.
 * Content therefore has to be set again after each Hide. Utility views work differently: they hand
 * themselves to the utilities service when they start and are then toggled through Activate and
 * Deactivate.
 */
#include "ui/tutorial/BaseTutorialView.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace vorsk {

namespace {
// Destroys the component's whole game object, not just the component. Null is accepted, so Hide
// may run when no content was ever set.
void DestroyNow(engine::Component* c) {
    if (c) engine::Engine::Get().DestroyImmediate(&c->gameObject());
}
}  // namespace

void TutorialCharacterView::Show() {
    gameObject().SetActive(true);
}
void TutorialCharacterView::Hide() {
    gameObject().SetActive(false);
    // The sprite is dropped as well, so a later Show has no picture until a new one is assigned.
    if (CharacterImage) CharacterImage->sprite.reset();
}

void TutorialPointerView::Show() {
    gameObject().SetActive(true);
}
void TutorialPointerView::Hide() {
    gameObject().SetActive(false);
    DestroyNow(PulseView.get());
    DestroyNow(PointerView.get());
    // The setters return early while these refs are set, so they are cleared to let the next call
    // make new copies.
    PulseView.reset();
    PointerView.reset();
}
// The copy's animation starts here, whether or not Show has been called yet.
void TutorialPointerView::SetPulseView(BasePulseView& pulseTemplate) {
    if (PulseView) return;
    PulseView = engine::Instantiate(pulseTemplate, &transform());
    if (PulseView) PulseView->PlayAnimation();
}
void TutorialPointerView::SetPointerView(BasePointerView& pointerTemplate) {
    if (PointerView) return;
    PointerView = engine::Instantiate(pointerTemplate, &transform());
    if (PointerView) PointerView->PlayAnimation();
}

void TutorialScreenShadingView::Show() {
    gameObject().SetActive(true);
}
void TutorialScreenShadingView::Hide() {
    gameObject().SetActive(false);
}

void TutorialTextDialogView::Show() {
    gameObject().SetActive(true);
}
void TutorialTextDialogView::Hide() {
    gameObject().SetActive(false);
    DestroyNow(TextDialogueView.get());
    TextDialogueView.reset();
}
// The copy goes under DialogueRect when that is set, otherwise directly under this view. Only
// Preset runs here; starting PlayAnimation is left to the caller.
void TutorialTextDialogView::SetTextDialogueView(BaseTextDialogueView& dialogueTemplate) {
    engine::Transform* parent =
        DialogueRect ? static_cast<engine::Transform*>(DialogueRect.get()) : &transform();
    TextDialogueView = engine::Instantiate(dialogueTemplate, parent);
    if (TextDialogueView) TextDialogueView->Preset();
}

void TutorialUnmaskView::Show() {
    gameObject().SetActive(true);
}
void TutorialUnmaskView::Hide() {
    gameObject().SetActive(false);
}
// The blocker is the inverse of the flag: true switches it off and lets touches through, false
// switches it on. Without a blocker the call does nothing.
void TutorialUnmaskView::SetInteractable(bool isInteractable) {
    if (RaycastBlocker) RaycastBlocker->SetActive(!isInteractable);
}

// _current is filled before the view is handed to the service, so the service can already call
// Activate or Deactivate on it. Before this has run, both do nothing.
void BaseTutorialUtilityView::OnViewStart() {
    _current = &gameObject();
    if (TutorialUtilitiesService) TutorialUtilitiesService->AddComponent(this);
}
void BaseTutorialUtilityView::Activate() {
    if (_current) _current->SetActive(true);
}
void BaseTutorialUtilityView::Deactivate() {
    if (_current) _current->SetActive(false);
}

namespace {
// The registrations run during static initialisation. The strings are separate from the C++
// identifiers, so renaming a class or member does not change the registered name. BaseTutorialView
// has pure virtual methods and cannot be instantiated itself; its three fields are listed here
// once, and the overlays below name it as their base and list only their own.
const auto regBase =
    engine::RegisterComponent<BaseTutorialView>("OrvikCore.Tutorial.BaseTutorialView", [](auto& f) {
        f.Field("Order", &BaseTutorialView::Order);
        f.Field("NeedSafeArea", &BaseTutorialView::NeedSafeArea);
        f.Field("NeedCanvasHeight", &BaseTutorialView::NeedCanvasHeight);
    });
const auto regPointerContent =
    engine::RegisterComponent<BasePointerView>("OrvikCore.Tutorial.BasePointerView", [](auto& f) {
        f.Field("PointerImage", &BasePointerView::PointerImage);
        f.Field("PointerSprite", &BasePointerView::PointerSprite);
    });
const auto regPulseContent =
    engine::RegisterComponent<BasePulseView>("OrvikCore.Tutorial.BasePulseView", [](auto& f) {
        f.Field("PulseImage", &BasePulseView::PulseImage);
        f.Field("PulseSprite", &BasePulseView::PulseSprite);
    });
const auto regDialogueContent =
    engine::RegisterComponent<BaseTextDialogueView>("OrvikCore.Tutorial.BaseTextDialogueView", [](auto& f) {
        f.Field("DialogueImage", &BaseTextDialogueView::DialogueImage);
        f.Field("DialogueSprite", &BaseTextDialogueView::DialogueSprite);
        f.Field("DialogueText", &BaseTextDialogueView::DialogueText);
    });
const auto regCharacter = engine::RegisterComponent<TutorialCharacterView, BaseTutorialView>(
    "OrvikCore.Tutorial.TutorialCharacterView", [](auto& f) {
        f.Field("CharacterRect", &TutorialCharacterView::CharacterRect);
        f.Field("CharacterImage", &TutorialCharacterView::CharacterImage);
    });
// No fields are listed, because PulseView and PointerView are filled at run time by the setters.
const auto regPointer = engine::RegisterComponent<TutorialPointerView, BaseTutorialView>(
    "OrvikCore.Tutorial.TutorialPointerView");
const auto regShading = engine::RegisterComponent<TutorialScreenShadingView, BaseTutorialView>(
    "OrvikCore.Tutorial.TutorialScreenShadingView",
    [](auto& f) { f.Field("BackgroundImage", &TutorialScreenShadingView::BackgroundImage); });
// TextDialogueView is left out for the same reason: SetTextDialogueView fills it.
const auto regDialog = engine::RegisterComponent<TutorialTextDialogView, BaseTutorialView>(
    "OrvikCore.Tutorial.TutorialTextDialogView",
    [](auto& f) { f.Field("DialogueRect", &TutorialTextDialogView::DialogueRect); });
const auto regUnmask = engine::RegisterComponent<TutorialUnmaskView, BaseTutorialView>(
    "OrvikCore.Tutorial.TutorialUnmaskView", [](auto& f) {
        f.Field("BackgroundMaskImage", &TutorialUnmaskView::BackgroundMaskImage);
        f.Field("RaycastBlocker", &TutorialUnmaskView::RaycastBlocker);
        f.Field("MaskTexture", &TutorialUnmaskView::MaskTexture);
    });
// _current is not registered either, as OnViewStart sets it.
const auto regUtility =
    engine::RegisterComponent<BaseTutorialUtilityView>("OrvikCore.Tutorial.BaseTutorialUtilityView");
}  // namespace

}  // namespace vorsk

/*
 * Fades the backdrop in and out and passes its clicks on at a limited rate. Show and Hide each
 * build a new tween with Fade, kill the previous one and keep the new one in _fade, so the latest
 * call wins. A click shuts the isClickable gate, and a timer opens it again.
 */
#include "ui/windows/ShadingUI.h"

#include "engine/assets/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tween/Shortcuts.h"

namespace vorsk {

ShadingUI::~ShadingUI() {
    // A nonzero id means the timer is still pending. The engine may already be gone at shutdown,
    // hence the null test.
    if (_clickTimer != 0)
        if (auto* e = engine::Engine::Current()) e->CancelTimer(_clickTimer);
}

void ShadingUI::Start() {
    if (!image) image = GetComponent<engine::Image>();
}

engine::Image* ShadingUI::Backdrop() {
    if (!image) image = GetComponent<engine::Image>();
    return image.get();
}

tween::Tween ShadingUI::Fade(float to) {
    engine::Image* img = Backdrop();
    if (!img) {
        // Nothing to fade: a zero-length tween keeps the timing of the completion callbacks.
        float dummy = 0;
        return tween::Tween::To([dummy] { return dummy; }, [](float) {}, to, duration).SetTarget(this);
    }
    engine::Ref<engine::Image> ref(img);
    // The fade starts from the present alpha, so reversing at 0.3 carries on from 0.3 without a
    // jump.
    return tween::Fade([ref] { return ref ? ref->color.a : 0.0f; },
                       [ref](float a) {
                           if (ref) ref->SetAlpha(a);
                       },
                       to, duration, tween::TargetId(img));
}

void ShadingUI::Show() {
    gameObject().SetActive(true);
    tween::Tween next = Fade(fadeTarget);
    if (_fade) _fade->Kill(false);
    _fade = next;
}

void ShadingUI::Hide() {
    if (!gameObject().activeSelf()) return;
    engine::Ref<engine::GameObject> go(&gameObject());
    // Deactivation waits for the end of the fade, so the backdrop stays visible while it fades
    // out.
    tween::Tween next = Fade(0.0f).OnComplete([go] {
        if (go) go->SetActive(false);
    });
    if (_fade) _fade->Kill(false);
    _fade = next;
}

void ShadingUI::OnPointerClick(engine::PointerEventData&) {
    Click();
}

void ShadingUI::Click() {
    if (!isClickable) return;
    isClickable = false;
    engine::Ref<ShadingUI> self(this);
    _clickTimer = engine::Engine::Get().AfterRealtime(clickDelaySec, [self] {
        if (!self) return;
        // Tells the destructor that there is no timer left to cancel.
        self->_clickTimer = 0;
        self->isClickable = true;
    });
    // Raised last, with the gate already shut, so a handler that causes another click does not
    // raise the event again.
    clickEvent.Invoke();
}

namespace {
const auto regShading =
    engine::RegisterComponent<ShadingUI>("OrvikCore.WindowsManager.ShadingUI", [](auto& f) {
        f.Field("image", &ShadingUI::image);
        f.Field("duration", &ShadingUI::duration);
        f.Field("fadeTarget", &ShadingUI::fadeTarget);
        f.Field("clickDelaySec", &ShadingUI::clickDelaySec);
        f.Field("isClickable", &ShadingUI::isClickable);
    });
}  // namespace

}  // namespace vorsk

/*
 * Runs the windows of one layer: it registers with the manager service once the windows model is
 * ready, plays the show and hide tweens, and turns backdrop clicks and the escape key into closes.
 * Showing or hiding sets the backdrop first and then starts the window's animation. The caller's
 * callback and then the window's completion event run when the tween ends, or at once when there
 * is no tween. Windows can be destroyed while a tween runs, so the callbacks hold a WindowRef and
 * test it before use.
 */
#include "ui/windows/BaseWindowManager.h"

#include <vector>

#include "engine/assets/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "tween/Shortcuts.h"
#include "ui/windows/BaseWindow.h"

namespace vorsk {

namespace {
// Runs `fn` once when the tween completes, or when it is killed before (its window went with its
// scene), so the services never wait for a show or hide that cannot finish.
void OnEnd(tween::Tween& tw, std::function<void()> fn) {
    // Shared because the complete and kill handlers each hold their own copy of the lambda; a
    // plain bool would be copied too, and a tween that completes and is then killed would run fn
    // twice.
    auto done = std::make_shared<bool>(false);
    auto once = [done, fn = std::move(fn)] {
        if (*done) return;
        *done = true;
        // The flag is already set here, so a kill caused by fn itself does not run fn again.
        fn();
    };
    tw.OnComplete(once);
    tw.OnKill(once);
}

void SetScale(IBaseWindow* window, engine::Vector3 scale) {
    if (engine::RectTransform* rect = window->WindowRect()) rect->SetLocalScale(scale);
}
}  // namespace

engine::Transform* BaseWindowManager::Container() {
    if (!_container) _container = &transform();
    return _container.get();
}

void BaseWindowManager::OnViewStart() {
    if (ShadingUI* shading = _shading.get()) {
        // The first sibling is drawn first, which keeps the backdrop behind its siblings. It then
        // stays inactive until a window asks for shading.
        shading->transform().SetAsFirstSibling();
        shading->gameObject().SetActive(false);
        // Remembers which backdrop got the listener, so OnViewDestroy removes it from that one
        // even if _shading has changed.
        _listenedShading = shading;
        _shadingClickId = shading->clickEvent.Add([this] { ShadingClickHandler(); });
    }
    // With the model ready the manager registers now; otherwise it waits for the signal.
    if (WindowsModel && WindowsModel->IsInitialized())
        RegisterManager();
    else if (Signal)
        Signal->AddListener(this, &BaseWindowManager::RegisterManager);
}

void BaseWindowManager::RegisterManager() {
    // Unsubscribes first, so a later dispatch of the signal does not register this manager a
    // second time.
    if (Signal) Signal->RemoveListener(this, &BaseWindowManager::RegisterManager);
    if (WindowManagerService) WindowManagerService->RegisterWindowManager(this);
}

void BaseWindowManager::OnViewDestroy() {
    if (ShadingUI* shading = _listenedShading.get(); shading && _shadingClickId != 0)
        shading->clickEvent.Remove(_shadingClickId);
    _shadingClickId = 0;
    // The manager may go before the signal has fired, so the waiting subscription is dropped as
    // well.
    if (Signal) Signal->RemoveListener(this, &BaseWindowManager::RegisterManager);
    if (WindowManagerService) WindowManagerService->RemoveWindowManager(this);
}

void BaseWindowManager::ShowWindow(IBaseWindow* window, std::function<void()> onShowEvent, bool isShading) {
    // The fade and the window's animation start together, but onShowEvent waits for the window's
    // animation only.
    Shading(isShading);
    ShowAnimation(window, std::move(onShowEvent));
}

void BaseWindowManager::HideWindow(IBaseWindow* window, AnimationOptions nextWindowAnimation,
                                   std::function<void()> onHideEvent) {
    Shading(false);
    HideAnimation(window, nextWindowAnimation, std::move(onHideEvent));
}

void BaseWindowManager::Shading(bool isShading) {
    ShadingUI* shading = _shading.get();
    if (!shading) return;
    if (isShading)
        shading->Show();
    else
        shading->Hide();
}

void BaseWindowManager::ShadingClickHandler() {
    // Only asks for the layer to be closed; the window is not looked up and its IsClosable is not
    // tested here.
    if (CloseWindowSignal) CloseWindowSignal->Dispatch(WindowLayer());
}

void BaseWindowManager::Update() {
    if (engine::Input::GetKeyDown("escape")) PressBack();
}

void BaseWindowManager::PressBack() {
    IBaseWindow* window = WindowsModel ? WindowsModel->GetOpenWindows(WindowLayer()) : nullptr;
    // CloseButton is not part of IBaseWindow, so a window of another base class ignores the back
    // button. A null window also ends here, since the cast of null is null.
    auto* base = dynamic_cast<BaseWindow*>(window);
    if (!base || !base->IsWindowInitialized() || !base->IsClosable()) return;
    engine::Button* close = base->CloseButton.get();
    if (!close || !close->IsInteractable() || !IsTopSurface(window)) return;
    close->Press();
}

bool BaseWindowManager::IsTopSurface(IBaseWindow* window) const {
    engine::RectTransform* rect = window->WindowRect();
    engine::Canvas* own = rect ? rect->gameObject().GetComponentInParent<engine::Canvas>() : nullptr;
    if (!own) return false;
    // The window may sit on a nested canvas, so the comparison is made between root canvases on
    // both sides.
    own = own->rootCanvas();
    std::vector<engine::Canvas*> surfaces;
    engine::Canvas::SurfacesInDrawOrder(false, surfaces);
    // The last surface drawn that takes touches is the one a tap would reach first.
    for (auto it = surfaces.rbegin(); it != surfaces.rend(); ++it) {
        // Surfaces without an enabled raycaster are passed over, and the first one left decides.
        // With the window's canvas drawn first, a touchable one second and a plain one third, the
        // third is skipped, the second belongs to another root, and the answer is false.
        auto* raycaster = (*it)->gameObject().GetComponent<engine::GraphicRaycaster>();
        if (raycaster && raycaster->isActiveAndEnabled()) return (*it)->rootCanvas() == own;
    }
    return false;
}

void BaseWindowManager::OnCloseHandler(IBaseWindow* window) {
    if (window && window->CompleteHideEvent()) window->CompleteHideEvent()->Invoke();
}

void BaseWindowManager::ShowAnimation(IBaseWindow* window, std::function<void()> onShowAnimationEvent) {
    // A null window ends here without running the callback.
    if (!window) return;
    WindowRef ref(window);
    auto finish = [ref, onShowAnimationEvent = std::move(onShowAnimationEvent)] {
        // The callback may destroy the window, so the reference is read only after it has run.
        if (onShowAnimationEvent) onShowAnimationEvent();
        if (IBaseWindow* w = ref.get(); w && w->CompleteShowEvent()) w->CompleteShowEvent()->Invoke();
    };
    const auto& options = window->OpenOptions();
    engine::RectTransform* rect = window->WindowRect();
    // None is the value that plays an animation. A window with no request, or with another value,
    // goes straight to full size below.
    if (options && options->AnimationOptions == AnimationOptions::None) {
        std::optional<tween::Tween> tw = window->ShowAnimation();
        if (!tw && rect) {
            // Starting at zero matters because the tween runs from the current scale; OutBack then
            // grows slightly past full size before it settles at 1.
            rect->SetLocalScale({0, 0, 0});
            tw = tween::Scale(*rect, engine::Vector3(1, 1, 0), _tweenDuration).SetEase(tween::Ease::OutBack);
        }
        if (tw) {
            OnEnd(*tw, finish);
            return;
        }
    }
    // The default hide leaves the scale at zero, so it has to be restored even when nothing is
    // animated.
    SetScale(window, {1, 1, 0});
    finish();
}

void BaseWindowManager::HideAnimation(IBaseWindow* window, AnimationOptions nextWindowAnimation,
                                      std::function<void()> onHideAnimationEvent) {
    if (!window) {
        engine::Log::Warning(std::string("Window is null, ") +
                             OrvikCore::WindowsManager::ToString(WindowLayer()));
        return;
    }
    WindowRef ref(window);
    // Guards the virtual OnCloseHandler call, which needs a living manager. The caller's callback
    // does not depend on it and runs even when the manager has gone.
    engine::Ref<engine::Component> self(this);
    auto finish = [this, self, ref, onHideAnimationEvent = std::move(onHideAnimationEvent)] {
        if (onHideAnimationEvent) onHideAnimationEvent();
        if (IBaseWindow* w = ref.get(); w && self) OnCloseHandler(w);
    };
    // This value belongs to the window that comes next: anything but None collapses the current
    // one in a single step, with no tween to wait for.
    if (nextWindowAnimation != AnimationOptions::None) {
        SetScale(window, {0, 0, 0});
        finish();
        return;
    }
    std::optional<tween::Tween> tw = window->HideAnimation();
    // The window's own tween wins. Without one and without a rect, tw stays empty and the hide
    // finishes at once.
    if (!tw) {
        if (engine::RectTransform* rect = window->WindowRect())
            tw = tween::Scale(*rect, engine::Vector3(0, 0, 0), _tweenDuration).SetEase(tween::Ease::InBack);
    }
    if (!tw) {
        finish();
        return;
    }
    OnEnd(*tw, finish);
}

namespace {
const auto regManager =
    engine::RegisterComponent<BaseWindowManager>("OrvikCore.WindowsManager.BaseWindowManager", [](auto& f) {
        f.Field("_container", &BaseWindowManager::_container);
        f.Field("_tweenDuration", &BaseWindowManager::_tweenDuration);
        f.Field("_shading", &BaseWindowManager::_shading);
    });
}  // namespace

}  // namespace vorsk

/*
 * Plays a sound as a window starts to open or close, then leaves the animation itself to the base
 * window manager. The layer it reports comes from a field, so scene data can change it.
 */
#pragma once
// The game scene's window manager; the Popup layer unless the scene says otherwise.
#include "services/Sounds.h"
#include "ui/windows/BaseWindowManager.h"

namespace vorsk {

class PopupManagerCanvas : public BaseWindowManager {
  public:
    WindowLayers _windowLayer = WindowLayers::Popup;
    WindowLayers WindowLayer() const override { return _windowLayer; }

    // The callback is moved on to the base and must not be used here afterwards.
    void ShowAnimation(IBaseWindow* window, std::function<void()> onShowAnimationEvent) override {
        Sounds::Play("PopupOpen");
        BaseWindowManager::ShowAnimation(window, std::move(onShowAnimationEvent));
    }
    void HideAnimation(IBaseWindow* window, AnimationOptions nextWindowAnimation,
                       std::function<void()> onHideAnimationEvent) override {
        Sounds::Play("PopupClose");
        BaseWindowManager::HideAnimation(window, nextWindowAnimation, std::move(onHideAnimationEvent));
    }
};

}  // namespace vorsk

#pragma once
// Base of window managers: owns one layer of one scene, parents that layer's windows, runs the
// default show and hide animations and shows the backdrop behind the open window.
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "ioc/Inject.h"
#include "ioc/View.h"
#include "ui/windows/IWindowManager.h"
#include "ui/windows/IWindowManagerService.h"
#include "ui/windows/IWindowsModel.h"
#include "ui/windows/ShadingUI.h"
#include "ui/windows/WindowSignals.h"

namespace vorsk {

class BaseWindowManager : public ioc::View, public IWindowManager {
  public:
    ioc::Inject<IWindowsModel> WindowsModel{"WindowsModel"};
    ioc::Inject<IWindowManagerService> WindowManagerService{"WindowManagerService"};
    ioc::Inject<WindowServiceInitializedSignal> Signal{"Signal"};
    ioc::Inject<vorsk::CloseWindowSignal> CloseWindowSignal{"CloseWindowSignal"};

    // Scene data.
    engine::Ref<engine::Transform> _container;
    float _tweenDuration = 0.35f;
    engine::Ref<ShadingUI> _shading;

    engine::Transform* Container() final;
    void ShowWindow(IBaseWindow* window, std::function<void()> onShowEvent, bool isShading) final;
    void HideWindow(IBaseWindow* window, AnimationOptions nextWindowAnimation,
                    std::function<void()> onHideEvent) final;
    WindowLayers WindowLayer() const override = 0;

    virtual void OnCloseHandler(IBaseWindow* window);
    virtual void ShowAnimation(IBaseWindow* window, std::function<void()> onShowAnimationEvent);
    virtual void HideAnimation(IBaseWindow* window, AnimationOptions nextWindowAnimation,
                               std::function<void()> onHideAnimationEvent);
    virtual void Shading(bool isShading);
    virtual void ShadingClickHandler();
    // The phone's back button (Escape on a desktop): presses the close button of this layer's open
    // window when that window is on top of every surface that takes touches. A window without an
    // active, interactable close button stays, and so does anything drawn over it (a consent
    // canvas is not a window and is never closed by it).
    void PressBack();

    void Update() override;

  protected:
    void OnViewStart() override;
    void OnViewDestroy() override;

  private:
    void RegisterManager();
    bool IsTopSurface(IBaseWindow* window) const;
    int _shadingClickId = 0;
    engine::Ref<ShadingUI> _listenedShading;
};

}  // namespace vorsk

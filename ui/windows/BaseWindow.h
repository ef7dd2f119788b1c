/*
 * Holds the state that one opening of a window shares with the code that shows and hides it: the
 * request, the show and hide events, and the initialized and closable flags. A concrete window has
 * to supply its layer and may replace the tweens, while the close button's wiring stays private
 * here.
 */
#pragma once
// Base of every window: knows its layer, carries the request that opened it, can close itself
// (through StartHideEvent, answered by the window service) and may bring its own tweens.
#include <memory>
#include <optional>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "ioc/View.h"
#include "ui/windows/IBaseWindow.h"

namespace vorsk {

class BaseWindow : public ioc::View, public IBaseWindow {
  public:
    BaseWindow();
    ~BaseWindow() override;

    WindowLayers WindowLayer() const override = 0;
    void Hide() override;
    // While this returns nothing, BaseWindowManager scales the window's rect up from zero itself,
    // and likewise scales it down for an empty HideAnimation.
    std::optional<tween::Tween> ShowAnimation() override { return std::nullopt; }
    std::optional<tween::Tween> HideAnimation() override { return std::nullopt; }

    const OpenWindowRequestPtr& OpenOptions() const override { return _openOptions; }
    void SetOpenOptions(OpenWindowRequestPtr request) override { _openOptions = std::move(request); }
    const std::shared_ptr<engine::Event<>>& CompleteShowEvent() const override { return _completeShowEvent; }
    // Replaces the event object itself, so listeners added to the former one are not carried over.
    void SetCompleteShowEvent(std::shared_ptr<engine::Event<>> e) override {
        _completeShowEvent = std::move(e);
    }
    const std::shared_ptr<HideWindowEvent>& StartHideEvent() const override { return _startHideEvent; }
    void SetStartHideEvent(std::shared_ptr<HideWindowEvent> e) override { _startHideEvent = std::move(e); }
    const std::shared_ptr<engine::Event<>>& CompleteHideEvent() const override { return _completeHideEvent; }
    void SetCompleteHideEvent(std::shared_ptr<engine::Event<>> e) override {
        _completeHideEvent = std::move(e);
    }
    // Falls back to the window's own transform and keeps the result; null when that is not a
    // RectTransform.
    engine::RectTransform* WindowRect() override;
    void SetWindowRect(engine::RectTransform* rect) override { _windowRect = rect; }
    // While this is false, both Hide and the manager's back button do nothing.
    void SetWindowInitialized(bool value) override { _isWindowInitialized = value; }
    bool IsWindowInitialized() const override { return _isWindowInitialized; }
    bool IsClosable() const override { return _isClosable; }
    void SetIsClosable(bool value) override { _isClosable = value; }
    void EnableWindow() override;
    void DisableWindow() override;

    // Template data: optional; a click closes the window.
    engine::Ref<engine::Button> CloseButton;
    // Tested by the manager's back button; Hide itself does not look at it.
    bool _isClosable = true;

  protected:
    // The close button's listener is added each time the object becomes active.
    void OnEnable() override;

  private:
    void AddCloseListener();
    void RemoveCloseListener();

    std::shared_ptr<engine::Event<>> _completeShowEvent = std::make_shared<engine::Event<>>();
    std::shared_ptr<HideWindowEvent> _startHideEvent = std::make_shared<HideWindowEvent>();
    std::shared_ptr<engine::Event<>> _completeHideEvent = std::make_shared<engine::Event<>>();
    engine::Ref<engine::RectTransform> _windowRect;
    OpenWindowRequestPtr _openOptions;
    bool _isWindowInitialized = false;
    // The button that actually holds the listener, which can differ from CloseButton after a
    // reassignment.
    engine::Ref<engine::Button> _listenedButton;
    // Zero stands for no listener attached.
    int _closeListenerId = 0;
};

}  // namespace vorsk

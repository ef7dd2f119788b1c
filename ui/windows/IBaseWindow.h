#pragma once
// What the window services see of a window, and of a window that takes typed options.
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "ioc/Signal.h"
#include "tween/Tween.h"
#include "ui/windows/WindowTypes.h"

namespace engine {
class RectTransform;
}

namespace vorsk {

// Raised with the window's layer when a window asks to be closed. Listeners are delegates, so the
// same handler of the same object is held once and removed by the same identity.
class HideWindowEvent : public ioc::Signal<WindowLayers> {
  public:
    void Invoke(WindowLayers layer) { Dispatch(layer); }
};

class IBaseWindow {
  public:
    virtual ~IBaseWindow() = default;

    virtual WindowLayers WindowLayer() const = 0;
    virtual const OpenWindowRequestPtr& OpenOptions() const = 0;
    virtual void SetOpenOptions(OpenWindowRequestPtr request) = 0;
    virtual const std::shared_ptr<engine::Event<>>& CompleteShowEvent() const = 0;
    virtual void SetCompleteShowEvent(std::shared_ptr<engine::Event<>> e) = 0;
    virtual const std::shared_ptr<HideWindowEvent>& StartHideEvent() const = 0;
    virtual void SetStartHideEvent(std::shared_ptr<HideWindowEvent> e) = 0;
    virtual const std::shared_ptr<engine::Event<>>& CompleteHideEvent() const = 0;
    virtual void SetCompleteHideEvent(std::shared_ptr<engine::Event<>> e) = 0;
    // The window's screen rectangle.
    virtual engine::RectTransform* WindowRect() = 0;
    virtual void SetWindowRect(engine::RectTransform* rect) = 0;
    virtual void SetWindowInitialized(bool value) = 0;
    virtual bool IsWindowInitialized() const = 0;
    virtual bool IsClosable() const = 0;
    virtual void SetIsClosable(bool value) = 0;
    virtual void EnableWindow() = 0;
    virtual void DisableWindow() = 0;
    virtual void Hide() = 0;
    // The window's own tweens; none means the manager's default animation.
    virtual std::optional<tween::Tween> ShowAnimation() = 0;
    virtual std::optional<tween::Tween> HideAnimation() = 0;
};

class IOptionWindow {
  public:
    virtual ~IOptionWindow() = default;
    virtual std::shared_ptr<vorsk::WindowOptions> Options() const = 0;
    virtual void SetOptions(std::shared_ptr<vorsk::WindowOptions> options) = 0;
};

// A window pointer that reads as null once the window's object has been destroyed (windows go
// with their manager's scene while the services, which outlive it, may still hold them).
class WindowRef {
  public:
    WindowRef() = default;
    WindowRef(IBaseWindow* window);  // NOLINT: converts like a pointer
    IBaseWindow* get() const;
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const WindowRef& o) const { return get() == o.get(); }

  private:
    IBaseWindow* _window = nullptr;
    std::shared_ptr<engine::detail::Liveness> _life;  // set when the window is an engine object
};

}  // namespace vorsk

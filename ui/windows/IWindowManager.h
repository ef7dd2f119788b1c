#pragma once
// What the window services see of a window manager: one layer of one scene.
#include <functional>

#include "ui/windows/IBaseWindow.h"

namespace engine {
class Transform;
}

namespace vorsk {

class IWindowManager {
  public:
    virtual ~IWindowManager() = default;
    virtual WindowLayers WindowLayer() const = 0;
    // Parent of the layer's window instances.
    virtual engine::Transform* Container() = 0;
    virtual void ShowWindow(IBaseWindow* window, std::function<void()> onShowEvent, bool isShading) = 0;
    virtual void HideWindow(IBaseWindow* window, AnimationOptions nextWindowAnimation,
                            std::function<void()> onHideEvent) = 0;
};

}  // namespace vorsk

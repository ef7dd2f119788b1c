#pragma once
// Types shared by window requesters, the window services, windows and window managers.
#include <cstdint>
#include <memory>
#include <optional>
#include <typeindex>

#include "ui/windows/WindowLayers.h"

namespace vorsk {

using OrvikCore::WindowsManager::WindowLayers;

// What to do when the window's layer already holds an open window.
enum class QueueOptions : int32_t {
    None = 0,         // dropped
    Queued = 1,       // appended to the layer's queue
    Force = 2,        // queue cleared, current window closed, new one opens at once
    ForceQueued = 3,  // new one opens now, the current one after it closes
};

enum class AnimationOptions : int32_t {
    None = 0,     // animated show
    Instant = 1,  // no show animation
};

// Empty base of per-window options.
class WindowOptions {
  public:
    virtual ~WindowOptions() = default;
};

// One request to open a window. Requests are compared by identity, so they travel as shared_ptr.
class OpenWindowRequest {
  public:
    // The window class to open; matched by exact class.
    std::optional<std::type_index> Type;
    std::shared_ptr<vorsk::WindowOptions> WindowOptions = std::make_shared<vorsk::WindowOptions>();
    vorsk::AnimationOptions AnimationOptions = vorsk::AnimationOptions::None;
    // While a window opened with this set is open, every other open request is refused.
    bool IsBlacklistEnabled = false;
    vorsk::QueueOptions QueueOptions = vorsk::QueueOptions::None;
    bool IsShadingEnabled = true;

    OpenWindowRequest() = default;
    explicit OpenWindowRequest(std::type_index type) : Type(type) {}
    template <class TWindow>
    static std::shared_ptr<OpenWindowRequest> For() {
        return std::make_shared<OpenWindowRequest>(std::type_index(typeid(TWindow)));
    }

    // 0 for this very request, 1 for any other (even one with equal fields).
    int CompareTo(const OpenWindowRequest* other) const { return other == this ? 0 : 1; }
};

using OpenWindowRequestPtr = std::shared_ptr<OpenWindowRequest>;

// What the services see of a window and of a window manager (ui/windows/IBaseWindow.h, IWindowManager.h).
class IBaseWindow;
class IWindowManager;

}  // namespace vorsk

#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context. Its events feed the input queue and
// the application's focus and quit notifications.
#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace app {

class Window {
  public:
    // Null, with `problem` saying why, when there is no display or no usable GL context.
    static std::unique_ptr<Window> Open(int width, int height, std::string& problem);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles pending events; false once the window was closed.
    bool PumpEvents(engine::Engine& engine);
    // Shows the frame the renderer drew (clears it first when nothing draws pixels).
    void Present();
    // The SDL_Window, for the renderer.
    void* nativeWindow() const;

  private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

// True when the environment names a display to open a window on.
bool HasDisplay();

}  // namespace app

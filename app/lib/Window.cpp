/*
 * Opens an SDL window with an OpenGL context and turns its events into engine input. Open sets
 * everything up in a fixed order and returns a Window only when each step has worked; Impl owns
 * the SDL objects and frees them on failure as well. After that PumpEvents drains the event queue
 * into the engine and Present shows the drawn frame. Both share Impl: the height kept there lets
 * PumpEvents turn SDL's downward y into the engine's upward one, and has to follow each resize.
 */
#include "app/lib/Window.h"

#include <GL/glew.h>
#include <SDL.h>

#include <cctype>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"

namespace app {

// Made only after the video subsystem has started, so the destructor's quit always pairs with a
// successful init. The null checks let it clean up a half-finished Open, and the context goes
// before the window it was created for.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int height = 0;
    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {

// A variable that is set but empty counts as not set.
bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// The drivers that can show a window on the display the environment names. Left to itself, SDL
// falls back to its off-screen driver when the display cannot be reached, and the run then waits
// for a window close that never comes. A driver chosen in SDL_VIDEODRIVER is left alone.
void ChooseVideoDrivers() {
    // The hint would otherwise compete with the driver the user picked.
    if (EnvSet("SDL_VIDEODRIVER")) return;
    std::string drivers;
    if (EnvSet("DISPLAY")) drivers = "x11";
    // With both displays named the list is "x11,wayland", which SDL tries in that order. Open has
    // already checked HasDisplay, so at least one name is in it.
    if (EnvSet("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// Lists the variables that are set, for the error message, for example "DISPLAY=:0,
// WAYLAND_DISPLAY=wayland-0".
std::string DisplayNames() {
    std::string names;
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (EnvSet(var)) names += (names.empty() ? "" : ", ") + std::string(var) + "=" + std::getenv(var);
    return names;
}

}  // namespace

bool HasDisplay() {
    return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY");
}

Window::Window(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
Window::~Window() = default;

std::unique_ptr<Window> Window::Open(int width, int height, std::string& problem) {
    if (!HasDisplay()) {
        problem = "no display";
        return nullptr;
    }
    ChooseVideoDrivers();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        problem = "cannot reach the display " + DisplayNames() + ": " + SDL_GetError();
        return nullptr;
    }
    // From here on each early return destroys impl, which undoes the steps done so far.
    auto impl = std::make_unique<Impl>();
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    impl->window = SDL_CreateWindow("Vorsk", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!impl->window) {
        problem = std::string("cannot create the window: ") + SDL_GetError();
        return nullptr;
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        problem = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    // In a core profile GLEW may otherwise leave entry points unloaded. glewInit also needs a
    // current context, which SDL_GL_CreateContext has just provided.
    glewExperimental = GL_TRUE;
    GLenum glew = glewInit();
    // GLEW may report a missing GLX on Wayland although the context works; only fail on others.
    if (glew != GLEW_OK && glew != GLEW_ERROR_NO_GLX_DISPLAY) {
        problem =
            std::string("cannot load OpenGL: ") + reinterpret_cast<const char*>(glewGetErrorString(glew));
        return nullptr;
    }
    // The loop paces itself to the target frame rate.
    SDL_GL_SetSwapInterval(0);
    impl->height = height;
    glViewport(0, 0, width, height);
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    engine::Log::Info(std::string("OpenGL ") + (version ? version : "?") + " on " +
                      (renderer ? renderer : "?"));
    // The constructor is private, so make_unique cannot call it.
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

namespace {

// SDL numbers buttons 1 left, 2 middle, 3 right; the engine 0 left, 1 right, 2 middle.
int EngineButton(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        // Extra buttons keep their order after the three main ones: SDL's 4 becomes 3 and 5
        // becomes 4.
        default:
            return sdlButton - 1;
    }
}

std::string KeyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    // Names come out in lower case, so "Left Shift" is queued as "left shift". The cast to
    // unsigned char is needed because tolower is undefined for negative values, which bytes of
    // non-ASCII names can have.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace

// A close does not end the loop: the remaining events are still handled, and false is returned
// only by the call that saw the close.
bool Window::PumpEvents(engine::Engine& engine) {
    bool open = true;
    // SDL counts y down from the top and the engine up from the bottom: at height 600, y = 0
    // becomes 599 and y = 599 becomes 0.
    auto flip = [&](int y) { return static_cast<float>(_impl->height - 1 - y); };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        open = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        engine.application().NotifyFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        engine.application().NotifyFocus(false);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // Updated at once, so mouse events later in the same queue are flipped
                        // with the new height.
                        _impl->height = e.window.data2;
                        engine::Screen::SetSize(e.window.data1, e.window.data2);
                        glViewport(0, 0, e.window.data1, e.window.data2);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // The move is queued before the button, so the press or release takes effect where
                // the click happened.
                engine::Input::QueueMouseMove({static_cast<float>(e.button.x), flip(e.button.y)});
                engine::Input::QueueMouseButton(EngineButton(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_MOUSEMOTION:
                engine::Input::QueueMouseMove({static_cast<float>(e.motion.x), flip(e.motion.y)});
                break;
            case SDL_MOUSEWHEEL: {
                float dy = static_cast<float>(e.wheel.y);
                // With a flipped wheel SDL reports the opposite sign, so negating it restores the
                // usual direction.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
                engine::Input::QueueWheel(dy * engine::Input::kWheelAxisPerNotch);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // A held key sends repeated key-downs; dropping them leaves one down and one up
                // per press.
                if (e.key.repeat) break;
                engine::Input::QueueKey(KeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                break;
            default:
                break;
        }
    }
    return open;
}

void Window::Present() {
    engine::RenderSystem* render = engine::RenderSystem::Get();
    // Without a renderer that draws pixels, nothing else fills the back buffer, and its contents
    // are undefined after a swap.
    if (!render || !render->backend().drawsPixels()) {
        glClearColor(0.12f, 0.14f, 0.12f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    SDL_GL_SwapWindow(_impl->window);
}

// The pointer is borrowed: Impl still owns the window and destroys it together with this object.
void* Window::nativeWindow() const {
    return _impl->window;
}

}  // namespace app

#include "app/lib/Platform.h"

#include <filesystem>

#include "app/lib/CheatHooks.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPoint.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/storage/Storage.h"

namespace app {

namespace fs = std::filesystem;

std::string ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path().string();
}

std::string ResolveAssetsDir(const std::string& option, std::string& tried) {
    fs::path dir;
    if (!option.empty()) {
        dir = option;
    } else {
        std::string exeDir = ExecutableDir();
        dir = fs::path(exeDir.empty() ? "." : exeDir) / "assets";
    }
    tried = dir.string();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return {};
    fs::path abs = fs::absolute(dir, ec);
    return ec ? dir.string() : abs.lexically_normal().string();
}

void InstallColliderAimPoint() {
    // Scripts aim at what a tap would hit: the first enabled solid collider's bounds centre; a
    // trigger volume (often larger than the object) only when there is nothing solid.
    engine::SetObjectPointResolver([](const engine::GameObject& go) -> std::optional<engine::Vector3> {
        std::optional<engine::Vector3> trigger;
        for (engine::Collider* c : go.GetComponents<engine::Collider>()) {
            if (!c->enabled()) continue;
            if (!c->isTrigger()) return c->bounds().center;
            if (!trigger) trigger = c->bounds().center;
        }
        return trigger;
    });
}

void InstallModules(engine::Engine& engine, const AppOptions& options, const std::string& assetsDir,
                    const std::string& dataDir, bool window) {
    engine::Storage::SetPersistentDataPath(dataDir);
    engine::Screen::SetSize(options.width, options.height);
    engine::Input::Install(engine);
    // In a window the mouse is the finger; headless the script's touches are the device's.
    engine::Input::SetMouseIsTouch(window);
    engine::Input::SetTouchSupported(!window);
    InstallColliderAimPoint();
    // A broken assets folder is logged by the assets layer; the run goes on without scenes.
    engine::assets::Install(engine, assetsDir);
}

void EngineScriptTarget::Touch(int id, engine::Vector2 position, ScriptTouch phase) {
    engine::TouchPhase p = phase == ScriptTouch::Down   ? engine::TouchPhase::Began
                           : phase == ScriptTouch::Move ? engine::TouchPhase::Moved
                                                        : engine::TouchPhase::Ended;
    engine::Input::QueueTouch(id, position, p);
}

void EngineScriptTarget::Wheel(float delta) {
    engine::Input::QueueWheel(delta);
}
void EngineScriptTarget::Key(const std::string& name, bool down) {
    engine::Input::QueueKey(name, down);
}
void EngineScriptTarget::Focus(bool focused) {
    engine_.application().NotifyFocus(focused);
}
void EngineScriptTarget::Pause(bool paused) {
    engine_.application().NotifyPause(paused);
}

bool EngineScriptTarget::Cheat(const std::string& id, const std::vector<std::string>& args,
                               std::string& error) {
    if (!cheats_) return IScriptTarget::Cheat(id, args, error);
    if (!Cheats().invoke) {
        error = "this build has no cheat system";
        return false;
    }
    return Cheats().invoke(id, args, error);
}

std::optional<engine::Vector2> EngineScriptTarget::ObjectScreenPoint(const std::string& name,
                                                                     std::string& problem) {
    engine::GameObject* go = engine_.Find(name);
    if (!go) {
        problem = "no active object \"" + name + "\"";
        return std::nullopt;
    }
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        problem = "no main camera to find \"" + name + "\" on the screen";
        return std::nullopt;
    }
    engine::Vector3 p = camera->WorldToScreenPoint(engine::ObjectAimPoint(*go));
    if (p.z <= 0) {
        problem = "\"" + name + "\" is behind the main camera";
        return std::nullopt;
    }
    return engine::Vector2(p.x, p.y);
}

}  // namespace app

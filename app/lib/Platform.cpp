/*
 * Connects the app to the engine: it finds and checks the assets folder, installs the input,
 * screen and asset modules for a run, and carries out script commands on the running engine.
 * Touches, wheel and keys are put in the engine's input queue, while focus and pause go to the
 * application object at once. Commands that name an object are resolved to a screen point when
 * they are asked for, so the point fits the layout and camera of that moment. Failed look-ups give
 * an empty result and a text in `problem`.
 */
#include "app/lib/Platform.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/lib/CheatHooks.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPoint.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/storage/DataPaths.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace app {

namespace fs = std::filesystem;

// Relies on Linux's /proc; where the link cannot be read the result is empty and nothing is
// thrown.
std::string ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path().string();
}

// A given option is final: when that folder is missing the result is empty, with no second try
// next to the binary.
std::string ResolveAssetsDir(const std::string& option, std::string& tried) {
    fs::path dir;
    if (!option.empty()) {
        dir = option;
    } else {
        std::string exeDir = ExecutableDir();
        // With the binary's folder unknown, the current directory stands in for it.
        dir = fs::path(exeDir.empty() ? "." : exeDir) / "assets";
    }
    // Set before the folder is tested, so a caller can name it in its message after a failure.
    tried = dir.string();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return {};
    // Made absolute and tidied, so a later change of working directory does not matter:
    // "../assets" seen from /opt/game/bin becomes /opt/game/assets.
    fs::path abs = fs::absolute(dir, ec);
    return ec ? dir.string() : abs.lexically_normal().string();
}

std::string AssetsProblem(const std::string& dir) {
    const fs::path root(dir);
    std::error_code ec;
    if (!fs::is_regular_file(root / "BuildSettings.json", ec)) return "no BuildSettings.json";
    // A build list that cannot be read is the scene loader's to report, with its details.
    std::ifstream in(root / "BuildSettings.json", std::ios::binary);
    // The last argument turns exceptions off. Broken JSON then gives a discarded value, which is
    // not an object, and the next line returns no problem.
    const nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
    if (!settings.is_object() || !settings.contains("scenes") || !settings["scenes"].is_array()) return {};
    // One file found is enough. Malformed entries are skipped, and an empty list ends in the
    // message below.
    for (const nlohmann::json& scene : settings["scenes"]) {
        if (!scene.is_object() || !scene.contains("path") || !scene["path"].is_string()) continue;
        const std::string path = scene["path"].get<std::string>();
        // A scene may lie under its listed path or with ".json" added: "Scenes/Main" is also
        // looked for as "Scenes/Main.json".
        if (fs::is_regular_file(root / path, ec) || fs::is_regular_file(root / (path + ".json"), ec))
            return {};
    }
    return "none of the scene files BuildSettings.json lists is there";
}

void InstallColliderAimPoint() {
    // Scripts aim at what a tap would hit: the first enabled solid collider's bounds centre; a
    // trigger volume (often larger than the object) only when there is nothing solid.
    engine::SetObjectPointResolver([](const engine::GameObject& go) -> std::optional<engine::Vector3> {
        // The first enabled trigger is only remembered while the search goes on, so a solid
        // collider listed after it still wins. With neither, the empty result leaves the choice of
        // point to the caller.
        std::optional<engine::Vector3> trigger;
        for (engine::Collider* c : go.GetComponents<engine::Collider>()) {
            if (!c->enabled()) continue;
            if (!c->isTrigger()) return c->bounds().center;
            if (!trigger) trigger = c->bounds().center;
        }
        return trigger;
    });
}

// The two folders come from the arguments; `options.dataDir` and `options.assetsDir` are not read
// here, so the caller must pass the folders already resolved.
void InstallModules(engine::Engine& engine, const AppOptions& options, const std::string& assetsDir,
                    const std::string& dataDir, bool window) {
    engine::DataPaths::SetRoot(dataDir);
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
    // A phase other than Down or Move is queued as the end of the touch.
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
    _engine->application().NotifyFocus(focused);
}
void EngineScriptTarget::Pause(bool paused) {
    _engine->application().NotifyPause(paused);
}

bool EngineScriptTarget::Cheat(const std::string& id, const std::vector<std::string>& args,
                               std::string& error) {
    // Without `--cheats` the base class answers. With it, the registered hook runs if there is
    // one, and its result and error text are passed on unchanged.
    if (!_cheats) return IScriptTarget::Cheat(id, args, error);
    if (!Cheats().invoke) {
        error = "this build has no cheat system";
        return false;
    }
    return Cheats().invoke(id, args, error);
}

namespace {

// A UI element's centre on the screen: its rectangle on a screen-space surface, projected through
// the surface's camera otherwise. Nothing for an object that is not laid out as a rectangle.
std::optional<engine::Vector2> RectScreenPoint(const engine::GameObject& go) {
    // An object counts as user interface when its transform is a RectTransform.
    auto* rt = dynamic_cast<const engine::RectTransform*>(&go.transform());
    if (!rt) return std::nullopt;
    engine::Canvas* canvas = nullptr;
    // Climbs from the element to the nearest enabled canvas and takes that canvas's root, whose
    // render mode and camera decide the projection. Disabled canvases on the way are passed over.
    for (const engine::Transform* t = rt; t && !canvas; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<engine::Canvas>(); c && c->enabled())
            canvas = c->rootCanvas();
    if (!canvas) return std::nullopt;
    if (canvas->renderMode == engine::RenderMode::ScreenSpaceOverlay) return rt->worldRect().center();
    // The surface's own camera comes first, then the main one; with neither there is no point to
    // give.
    engine::Camera* cam = canvas->worldCamera ? canvas->worldCamera.get() : engine::Camera::main();
    if (!cam) return std::nullopt;
    engine::Vector3 corners[4];
    rt->GetWorldCorners(corners);
    // Corners 0 and 2 are opposite, so half their sum is the centre: (0,0,0) and (4,2,0) give
    // (2,1,0).
    engine::Vector3 p = cam->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f);
    return engine::Vector2(p.x, p.y);
}

// Splits "NAME[i]" into the name and the index (0 without brackets); false for a bad index.
bool SplitIndex(const std::string& text, std::string& name, size_t& index) {
    // "Row[2]" gives "Row" and 2, plain "Row" gives index 0. `name` is set before the checks, so
    // it means nothing after a false return.
    name = text;
    index = 0;
    if (text.empty() || text.back() != ']') return true;
    // The last bracket is used, so "A[1][2]" is the name "A[1]" with index 2.
    size_t open = text.rfind('[');
    if (open == std::string::npos) return true;  // a name that merely ends in ']'
    std::string digits = text.substr(open + 1, text.size() - open - 2);
    // Six digits at most keep the conversion below from overflowing; "Row[]" and "Row[-1]" are
    // refused here.
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    name = text.substr(0, open);
    index = static_cast<size_t>(std::stoul(digits));
    return !name.empty();
}

// Whether `go` is named by the path's last part and its parents by the parts before it.
bool MatchesPath(const engine::GameObject& go, const std::vector<std::string>& parts) {
    // Compares from the last part upwards and ignores what lies above the first part:
    // "Panel/Close" also matches an object at "Root/Panel/Close". Running out of parents before
    // the parts are used up is a mismatch.
    const engine::Transform* t = &go.transform();
    for (size_t i = parts.size(); i-- > 0;) {
        if (!t || t->gameObject().name() != parts[i]) return false;
        t = t->parent();
    }
    return true;
}

}  // namespace

engine::GameObject* EngineScriptTarget::FindUIElement(const std::string& text, std::string& problem) {
    std::string path;
    size_t index = 0;
    if (!SplitIndex(text, path, index)) {
        problem = "bad element index in \"" + text + "\"";
        return nullptr;
    }
    std::vector<std::string> parts;
    // Cuts the path at each slash and keeps empty parts, so a leading slash asks for a parent with
    // an empty name.
    for (size_t start = 0;;) {
        size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    size_t seen = 0;
    for (engine::GameObject* go : _engine->ObjectsInHierarchyOrder(false)) {
        if (!go->activeInHierarchy() || !dynamic_cast<engine::RectTransform*>(&go->transform())) continue;
        if (!MatchesPath(*go, parts)) continue;
        // The index counts full path matches in hierarchy order, not siblings: for "List/Row[2]"
        // two matches are skipped and the third is returned.
        if (seen++ < index) continue;
        return go;
    }
    problem = "no active user-interface element \"" + text + "\"";
    return nullptr;
}

std::optional<engine::Vector2> EngineScriptTarget::UIScreenPoint(const std::string& text,
                                                                 std::string& problem) {
    engine::GameObject* go = FindUIElement(text, problem);
    if (!go) return std::nullopt;
    if (auto p = RectScreenPoint(*go)) return p;
    // Also the outcome when the surface has to be projected and no camera is available.
    problem = "\"" + text + "\" is not on a user-interface surface";
    return std::nullopt;
}

bool EngineScriptTarget::SetSlider(const std::string& text, float value, std::string& problem) {
    engine::GameObject* go = FindUIElement(text, problem);
    if (!go) return false;
    auto* slider = go->GetComponent<engine::Slider>();
    if (!slider) {
        problem = "\"" + text + "\" is not a slider";
        return false;
    }
    // A script may not move a slider that is closed to input at this moment. The value is then set
    // directly, without queueing a drag.
    if (!slider->IsInteractable()) {
        problem = "slider \"" + text + "\" does not take input now";
        return false;
    }
    slider->SetValue(value);
    return true;
}

std::optional<engine::Vector2> EngineScriptTarget::ObjectScreenPoint(const std::string& name,
                                                                     std::string& problem) {
    engine::GameObject* go = _engine->Find(name);
    if (!go) {
        problem = "no active object \"" + name + "\"";
        return std::nullopt;
    }
    // Interface elements are tried first, because their place depends on their canvas and not on
    // the main camera's view of the world.
    if (auto ui = RectScreenPoint(*go)) return ui;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        problem = "no main camera to find \"" + name + "\" on the screen";
        return std::nullopt;
    }
    engine::Vector3 p = camera->WorldToScreenPoint(engine::ObjectAimPoint(*go));
    // A depth of zero or less means the point is not in front of the camera, where x and y would
    // not mark a visible place. A point beyond the screen's edges is still returned.
    if (p.z <= 0) {
        problem = "\"" + name + "\" is behind the main camera";
        return std::nullopt;
    }
    return engine::Vector2(p.x, p.y);
}

}  // namespace app

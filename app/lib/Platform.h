#pragma once
// The app's glue to the engine modules: installing them for a run, and the script target that
// feeds the input queue and the application's notifications.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/lib/Options.h"
#include "app/lib/ScriptPlayer.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

// The folder holding the running binary (from /proc/self/exe); empty when unknown.
std::string ExecutableDir();
// The assets folder: the option when given, else "assets" next to the binary. Empty when that
// folder does not exist; `tried` names the folder looked for.
std::string ResolveAssetsDir(const std::string& option, std::string& tried);
// Empty when the assets folder holds a build list and at least one of the scene files it lists;
// else what is missing.
std::string AssetsProblem(const std::string& dir);

// Makes scripted taps on an object aim at its first enabled collider's bounds centre, solid ones
// before triggers (else its position).
void InstallColliderAimPoint();

// Sets the data folder, screen size and input, and installs the assets (build list, scene
// loader) so the first scene can load.
void InstallModules(engine::Engine& engine, const AppOptions& options, const std::string& assetsDir,
                    const std::string& dataDir, bool window);

// Sends a script's input to the engine's input queue (as touches: headless is a device).
class EngineScriptTarget : public IScriptTarget {
  public:
    explicit EngineScriptTarget(engine::Engine& engine) : _engine(&engine) {}
    // After a restart the script goes on driving the new engine.
    void Rebind(engine::Engine& engine) { _engine = &engine; }
    void Touch(int id, engine::Vector2 position, ScriptTouch phase) override;
    void Wheel(float delta) override;
    void Key(const std::string& name, bool down) override;
    void Focus(bool focused) override;
    void Pause(bool paused) override;
    void Dump(const std::string& file) override { _dumps.push_back(file); }
    void Quit() override { _quit = true; }
    std::optional<engine::Vector2> ObjectScreenPoint(const std::string& name, std::string& problem) override;
    std::optional<engine::Vector2> UIScreenPoint(const std::string& name, std::string& problem) override;
    bool SetSlider(const std::string& name, float value, std::string& problem) override;
    bool Cheat(const std::string& id, const std::vector<std::string>& args, std::string& error) override;
    // With `--cheats`: the script's cheat command goes to the registry.
    void SetCheatsEnabled(bool enabled) { _cheats = enabled; }

    bool quitRequested() const { return _quit; }
    // Dumps asked for since the last call; the loop writes them once the frame has run.
    std::vector<std::string> TakeDumps() { return std::exchange(_dumps, {}); }

  private:
    // The first active UI element matching a name, path or NAME[i]; null with `problem` set.
    engine::GameObject* FindUIElement(const std::string& text, std::string& problem);

    engine::Engine* _engine;
    bool _quit = false;
    bool _cheats = false;
    std::vector<std::string> _dumps;
};

}  // namespace app

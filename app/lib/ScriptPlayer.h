#pragma once
// Plays a parsed script frame by frame: each frame it runs what is due by the frame's unscaled
// time and expands taps and drags into touch events spread over frames.
#include <optional>
#include <string>
#include <vector>

#include "app/lib/Script.h"
#include "engine/core/Math.h"
#include "engine/input/DropReport.h"

namespace app {

enum class ScriptTouch { Down, Move, Up };

// What a script drives; the app wires it to the input queue, the application and the snapshot.
class IScriptTarget {
  public:
    virtual ~IScriptTarget() = default;
    virtual void Touch(int id, engine::Vector2 position, ScriptTouch phase) = 0;
    virtual void Wheel(float delta) = 0;
    virtual void Key(const std::string& name, bool down) = 0;
    virtual void Focus(bool focused) = 0;
    virtual void Pause(bool paused) = 0;
    virtual void Dump(const std::string& file) = 0;
    virtual void Quit() = 0;
    // Screen point of the first active object matching a name or path; nothing, with `problem`
    // saying why, when there is none.
    virtual std::optional<engine::Vector2> ObjectScreenPoint(const std::string& name,
                                                             std::string& problem) = 0;
    // Screen point (the centre) of the first active UI element matching a name, a path "A/B", or
    // "NAME[i]" for the i-th match in hierarchy order; nothing, with `problem` set, when none.
    virtual std::optional<engine::Vector2> UIScreenPoint(const std::string& name, std::string& problem) {
        problem = "no user interface to find \"" + name + "\" in";
        return std::nullopt;
    }
    // Runs a registered cheat; false with `error` set when it cannot (no cheats, unknown id, a
    // failing call).
    // Moves the first active slider matching a name (as UIScreenPoint finds elements) to a value
    // within its range, raising its change event; false with `problem` set when there is none.
    virtual bool SetSlider(const std::string& name, float value, std::string& problem) {
        (void)value;
        problem = "no user interface to find \"" + name + "\" in";
        return false;
    }
    virtual bool Cheat(const std::string& id, const std::vector<std::string>& args, std::string& error) {
        (void)id;
        (void)args;
        error = "cheats are off (run with --cheats)";
        return false;
    }
};

class ScriptPlayer {
  public:
    ScriptPlayer(Script script, IScriptTarget& target);

    // Runs everything due by unscaled time `now`; call once per frame before the frame's updates.
    void Tick(double now);
    // A drop the game decided. One that nothing took, let go by a touch this script just lifted,
    // is a warning naming the script line.
    void Dropped(const engine::DropResult& result);
    // Every command has run and no tap, drag or key press is still going.
    bool finished() const { return _next >= _script.commands.size() && _gestures.empty(); }
    const Script& script() const { return _script; }

  private:
    struct Gesture {
        enum class Kind { Tap, Drag, Key } kind;
        int line = 0;
        engine::Vector2 from{0, 0};
        engine::Vector2 to{0, 0};
        double start = 0;
        double duration = 0;
        std::string key;
        bool arrived = false;
        ScriptCommandKind command = ScriptCommandKind::Tap;
    };
    bool AdvanceGesture(Gesture& g, double now);  // true when it has ended
    void Run(const ScriptCommand& c);
    void Warn(int line, const std::string& what) const;
    void Lifted(int touchId, const ScriptCommand& command);
    void Lifted(int touchId, const Gesture& gesture);

    // A touch the script lifted, with the line and command that lifted it; kept for the frame it
    // lands on and the next, as the game decides the drop while the frame runs.
    struct Release {
        int touchId = 0;
        int line = 0;
        std::string command;
        int ticks = 0;
    };

    Script _script;
    IScriptTarget& _target;
    size_t _next = 0;
    std::vector<Gesture> _gestures;
    std::vector<Release> _releases;
};

}  // namespace app

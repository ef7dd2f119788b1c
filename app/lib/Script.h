#pragma once
// Input scripts: text files of `TIME COMMAND ARGS...` lines that drive a run (touches, taps,
// drags, wheel, keys, focus, pause, dumps, quit). Times are unscaled seconds.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace app {

enum class ScriptCommandKind {
    TouchDown,
    TouchMove,
    TouchUp,
    Tap,
    Drag,
    TapObject,
    DragObject,
    Wheel,
    Key,
    Focus,
    Pause,
    Dump,
    Quit,
    Cheat,
    Click,
    SetSlider,
};

const char* ScriptCommandName(ScriptCommandKind kind);

struct ScriptCommand {
    double time = 0;
    int line = 0;
    ScriptCommandKind kind = ScriptCommandKind::Quit;
    int touchId = 0;
    engine::Vector2 from{0, 0};     // touch position, tap point, drag start
    engine::Vector2 to{0, 0};       // drag end
    double duration = 0;            // drags
    std::string name;               // object (tap-object, drag-object, click), key name, dump file
    std::string toName;             // drag-object's target
    float delta = 0;                // wheel, slider value
    bool flag = false;              // focus, pause
    std::vector<std::string> args;  // cheat arguments (the id is `name`)
};

struct Script {
    std::string file;
    std::vector<ScriptCommand> commands;  // by time; lines of equal time keep their order

    bool hasQuit() const;
    // Unscaled time by which every command has started and every tap or drag has ended.
    double endTime() const;
};

struct ScriptParseResult {
    Script script;
    std::vector<std::string> errors;  // "<file>:<line>: <what is wrong>"
    bool ok() const { return errors.empty(); }
};

// Seconds between a tap's down and up.
constexpr double kTapSeconds = 0.1;

ScriptParseResult ParseScript(std::string_view text, const std::string& file);
// Reads and parses a file; an unreadable file is one error naming it.
ScriptParseResult LoadScript(const std::string& path);

}  // namespace app

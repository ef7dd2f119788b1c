/*
 * Reads an input script, one timed command a line, into a list sorted by time plus a list of
 * errors. ParseScript cuts the text into lines, Tokenize cuts a line into words, and ParseCommand
 * checks the words against the command table and fills one ScriptCommand. A bad line adds an error
 * and reading goes on, so one pass reports the bad lines together. The good lines stay in the
 * result even then, so a caller has to look at the errors before playing it.
 */
#include "app/lib/Script.h"

#include <SDL_keyboard.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace app {

namespace {

// The quoted mark outlives the quotes themselves: times, numbers and command words must be bare,
// while names may be quoted to hold blanks.
struct Token {
    std::string text;
    bool quoted = false;
};

// Splits on blanks; a double-quoted run is one token (it may hold blanks and '#'); an unquoted
// token starting with '#' begins a comment.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
    // `1.5 tap-object "Box #1" # go` gives three tokens: 1.5, tap-object and Box #1. A carriage
    // return counts as a blank, so files with Windows line ends read the same.
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Reached at the start of a token, so the '#' in `a#b` stays part of the word.
        if (c == '#') break;
        Token t;
        if (c == '"') {
            // There is no escape sign, so a quoted token cannot contain a quote. Two quotes in a
            // row give an empty token.
            size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) {
                error = "unterminated quote";
                return false;
            }
            t.text = std::string(line.substr(i + 1, end - i - 1));
            t.quoted = true;
            i = end + 1;
            // Refuses `"a"b`, which would otherwise fall apart into two tokens without a blank.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                error = "expected a blank after the closing quote";
                return false;
            }
        } else {
            size_t end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') {
                if (line[end] == '"') {
                    error = "a quote inside a word";
                    return false;
                }
                ++end;
            }
            t.text = std::string(line.substr(i, end - i));
            i = end;
        }
        out.push_back(std::move(t));
    }
    return true;
}

bool ParseNumber(const std::string& s, double& v) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    // from_chars takes no leading '+', so it is stepped over first.
    if (*b == '+') ++b;
    auto r = std::from_chars(b, e, v);
    return r.ec == std::errc() && r.ptr == e && std::isfinite(v);
}

// Whole numbers only: "1.5" stops at the point and fails, and a number beyond int's range fails
// too.
bool ParseInt(const std::string& s, int& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// `args` is the exact number of arguments, except for the cheat command, where it is the least.
struct CommandForm {
    const char* name;
    ScriptCommandKind kind;
    const char* usage;  // argument names, shown when the count is wrong
    size_t args;
};

// The one place that ties a command's word to its kind and argument count. A new command needs a
// row here and a case in ParseCommand's switch; without the case its arguments would be counted
// but not read.
constexpr CommandForm kCommandForms[] = {
    {"touch-down", ScriptCommandKind::TouchDown, "ID X Y", 3},
    {"touch-move", ScriptCommandKind::TouchMove, "ID X Y", 3},
    {"touch-up", ScriptCommandKind::TouchUp, "ID X Y", 3},
    {"tap", ScriptCommandKind::Tap, "X Y", 2},
    {"drag", ScriptCommandKind::Drag, "X1 Y1 X2 Y2 DURATION", 5},
    {"tap-object", ScriptCommandKind::TapObject, "NAME", 1},
    {"drag-object", ScriptCommandKind::DragObject, "NAME TO_NAME DURATION", 3},
    {"wheel", ScriptCommandKind::Wheel, "DELTA", 1},
    {"key", ScriptCommandKind::Key, "NAME", 1},
    {"focus", ScriptCommandKind::Focus, "true|false", 1},
    {"pause", ScriptCommandKind::Pause, "true|false", 1},
    {"dump", ScriptCommandKind::Dump, "FILE", 1},
    {"quit", ScriptCommandKind::Quit, "", 0},
    {"cheat", ScriptCommandKind::Cheat, "ID ARGS...", 1},  // at least the id
    {"click", ScriptCommandKind::Click, "NAME", 1},
    {"set-slider", ScriptCommandKind::SetSlider, "NAME VALUE", 2},
};

// Parses one line's tokens; returns the error text, empty when the line is good.
std::string ParseCommand(const std::vector<Token>& tokens, ScriptCommand& cmd) {
    // The caller must pass at least one token; ParseScript skips lines without any.
    if (tokens[0].quoted || !ParseNumber(tokens[0].text, cmd.time))
        return "bad time \"" + tokens[0].text + "\"";
    if (cmd.time < 0) return "time must not be negative";
    if (tokens.size() < 2) return "missing command after the time";
    const Token& word = tokens[1];
    const CommandForm* form = nullptr;
    for (const CommandForm& s : kCommandForms)
        if (!word.quoted && word.text == s.name) form = &s;
    if (!form) return "unknown command \"" + word.text + "\"";
    cmd.kind = form->kind;
    // The time and the command word are not arguments.
    const size_t given = tokens.size() - 2;
    const bool variadic = form->kind == ScriptCommandKind::Cheat;
    // "2 tap 10" has one argument where two are needed and gives "tap takes 2 arguments (X Y), got
    // 1". Past this test the reads below stay inside the token list.
    if (variadic ? given < form->args : given != form->args) {
        std::string what = std::string(form->name) + " takes " + (variadic ? "at least " : "");
        if (form->args == 0) return what + "no arguments";
        return what + std::to_string(form->args) + (form->args == 1 ? " argument" : " arguments") + " (" +
               form->usage + "), got " + std::to_string(given);
    }
    // Argument 0 is the third token. The helpers that follow return an error text, empty on
    // success, like the function itself.
    auto arg = [&](size_t i) -> const Token& { return tokens[2 + i]; };
    auto number = [&](size_t i, const char* what, double& out) -> std::string {
        if (arg(i).quoted || !ParseNumber(arg(i).text, out))
            return std::string("bad ") + what + " \"" + arg(i).text + "\"";
        return {};
    };
    // Points and wheel deltas are floats: a number past a float's range would be infinite there.
    auto floatNumber = [&](size_t i, const char* what, double& out) -> std::string {
        if (auto e = number(i, what, out); !e.empty()) return e;
        if (std::fabs(out) > std::numeric_limits<float>::max())
            return std::string("bad ") + what + " \"" + arg(i).text + "\" (too large)";
        return {};
    };
    // Uses arguments i and i+1, and writes the point once both have passed.
    auto point = [&](size_t i, engine::Vector2& p, const char* xName, const char* yName) -> std::string {
        double x = 0, y = 0;
        if (auto e = floatNumber(i, xName, x); !e.empty()) return e;
        if (auto e = floatNumber(i + 1, yName, y); !e.empty()) return e;
        p = {static_cast<float>(x), static_cast<float>(y)};
        return {};
    };
    auto boolean = [&](bool& out) -> std::string {
        if (!arg(0).quoted && arg(0).text == "true")
            out = true;
        else if (!arg(0).quoted && arg(0).text == "false")
            out = false;
        else
            return std::string(form->name) + " takes true or false, got \"" + arg(0).text + "\"";
        return {};
    };
    // Zero is allowed. The value goes straight into the command, so this helper serves the two
    // drag commands without an output argument.
    auto duration = [&](size_t i) -> std::string {
        if (auto e = number(i, "duration", cmd.duration); !e.empty()) return e;
        if (cmd.duration < 0) return "duration must not be negative";
        return {};
    };
    // Makes no test for quotes, so "Big Box" works as a name; an empty pair of quotes is refused.
    auto name = [&](size_t i, std::string& out) -> std::string {
        out = arg(i).text;
        if (out.empty()) return std::string(form->name) + " needs a non-empty name";
        return {};
    };

    switch (cmd.kind) {
        case ScriptCommandKind::TouchDown:
        case ScriptCommandKind::TouchMove:
        case ScriptCommandKind::TouchUp:
            if (arg(0).quoted || !ParseInt(arg(0).text, cmd.touchId) || cmd.touchId < 0)
                return "bad touch id \"" + arg(0).text + "\" (a whole number from 0)";
            return point(1, cmd.from, "X", "Y");
        case ScriptCommandKind::Tap:
            return point(0, cmd.from, "X", "Y");
        case ScriptCommandKind::Drag:
            // For "0 drag 10 20 30 40 0.5" this gives a start of (10, 20), an end of (30, 40) and
            // half a second.
            if (auto e = point(0, cmd.from, "X1", "Y1"); !e.empty()) return e;
            if (auto e = point(2, cmd.to, "X2", "Y2"); !e.empty()) return e;
            return duration(4);
        case ScriptCommandKind::TapObject:
        case ScriptCommandKind::Click:
            return name(0, cmd.name);
        case ScriptCommandKind::DragObject:
            if (auto e = name(0, cmd.name); !e.empty()) return e;
            if (auto e = name(1, cmd.toName); !e.empty()) return e;
            return duration(2);
        case ScriptCommandKind::Wheel: {
            double d = 0;
            if (auto e = floatNumber(0, "wheel delta", d); !e.empty()) return e;
            cmd.delta = static_cast<float>(d);
            return {};
        }
        case ScriptCommandKind::Key:
            // The names a window reports are SDL's key names in lower case; SDL's table of them
            // needs no initialisation.
            if (SDL_GetScancodeFromName(arg(0).text.c_str()) == SDL_SCANCODE_UNKNOWN)
                return "unknown key \"" + arg(0).text +
                       "\" (names as in `escape`, `space`, `a`, `left shift`)";
            return name(0, cmd.name);
        case ScriptCommandKind::Focus:
        case ScriptCommandKind::Pause:
            return boolean(cmd.flag);
        case ScriptCommandKind::Dump:
            return name(0, cmd.name);
        case ScriptCommandKind::Quit:
            return {};
        case ScriptCommandKind::Cheat:
            // Argument 0 is the id, so the rest starts at 1. These are handed on as plain text,
            // unchecked and possibly empty.
            for (size_t i = 1; i < given; ++i) cmd.args.push_back(arg(i).text);
            return name(0, cmd.name);
        case ScriptCommandKind::SetSlider: {
            double v = 0;
            if (auto e = floatNumber(1, "slider value", v); !e.empty()) return e;
            // The slider's value travels in the same field as the wheel's delta; `kind` tells
            // which one it is.
            cmd.delta = static_cast<float>(v);
            return name(0, cmd.name);
        }
    }
    return {};
}

}  // namespace

// Looks the word up in the same table the parser uses; a kind without a row gives "?".
const char* ScriptCommandName(ScriptCommandKind kind) {
    for (const CommandForm& s : kCommandForms)
        if (s.kind == kind) return s.name;
    return "?";
}

bool Script::hasQuit() const {
    return std::any_of(commands.begin(), commands.end(),
                       [](const ScriptCommand& c) { return c.kind == ScriptCommandKind::Quit; });
}

// The moment the last gesture is over, not the time of the last command: a drag at 1 lasting 5
// seconds ends at 6, even if a quit follows at 3. An empty script ends at 0.
double Script::endTime() const {
    double end = 0;
    for (const ScriptCommand& c : commands) {
        double t = c.time;
        if (c.kind == ScriptCommandKind::Tap || c.kind == ScriptCommandKind::TapObject ||
            c.kind == ScriptCommandKind::Click)
            t += kTapSeconds;
        if (c.kind == ScriptCommandKind::Drag || c.kind == ScriptCommandKind::DragObject) t += c.duration;
        end = std::max(end, t);
    }
    return end;
}

ScriptParseResult ParseScript(std::string_view text, const std::string& file) {
    ScriptParseResult result;
    result.script.file = file;
    int lineNo = 0;
    size_t pos = 0;
    // The `<=` lets the text after the last line break count as a line. When that is empty it
    // yields no tokens; then `pos` passes the size and the loop ends.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the file.
        ++lineNo;
        std::vector<Token> tokens;
        std::string error;
        if (Tokenize(line, tokens, error)) {
            if (tokens.empty()) continue;
            ScriptCommand cmd;
            cmd.line = lineNo;
            error = ParseCommand(tokens, cmd);
            if (error.empty()) result.script.commands.push_back(std::move(cmd));
        }
        // Holds the error of whichever step failed, splitting or parsing.
        if (!error.empty()) result.errors.push_back(file + ":" + std::to_string(lineNo) + ": " + error);
    }
    // Lines may stand in any order in the file. The sort is stable, so commands with equal times
    // keep their written order, which matters for a touch-down and touch-up at the same moment.
    std::stable_sort(result.script.commands.begin(), result.script.commands.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.time < b.time; });
    return result;
}

ScriptParseResult LoadScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // A file that cannot be opened gives a result with no commands and one error, in the same
        // form as a bad line, so callers have one failure path.
        ScriptParseResult r;
        r.script.file = path;
        r.errors.push_back(path + ": cannot read the script");
        return r;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ParseScript(ss.str(), path);
}

}  // namespace app

/*
 * Turns a time-ordered list of script commands into calls on an IScriptTarget, one frame at a
 * time. Each Tick ages the recorded releases, advances the gestures in progress and then hands the
 * commands that have come due to Run. Taps, drags and key presses begin in Run and leave a Gesture
 * behind, which AdvanceGesture finishes on later ticks. Lifting a touch also leaves a Release, so
 * that Dropped can tie a drop nothing took back to its script line.
 */
#include "app/lib/ScriptPlayer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace app {

namespace {
// Frame times are sums of float steps; a command at 1.0 s must run on the frame that reaches it.
constexpr double kEpsilon = 1e-6;
// Taps and drags all press with this id; the raw touch commands bring their own.
constexpr int kScriptTouchId = 0;

// The far edges are outside: on a screen 800 wide, x = 0 and x = 799.5 are on it and x = 800 is
// not.
bool OnScreen(engine::Vector2 p) {
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(engine::Screen::width()) &&
           p.y < static_cast<float>(engine::Screen::height());
}
}  // namespace

ScriptPlayer::ScriptPlayer(Script script, IScriptTarget& target)
    : _script(std::move(script)), _target(target) {}

void ScriptPlayer::Warn(int line, const std::string& what) const {
    engine::Log::Warning(_script.file + ":" + std::to_string(line) + ": " + what);
}

// Recorded before the touch goes out, so a target that decides the drop at once finds it.
void ScriptPlayer::Lifted(int touchId, const ScriptCommand& command) {
    _releases.push_back({touchId, command.line, ScriptCommandName(command.kind), 0});
}

void ScriptPlayer::Lifted(int touchId, const Gesture& gesture) {
    _releases.push_back({touchId, gesture.line, ScriptCommandName(gesture.command), 0});
}

// Searches newest first, so when one touch id was lifted twice the later lift is reported. A drop
// whose pointer matches no release gives no warning.
void ScriptPlayer::Dropped(const engine::DropResult& result) {
    if (result.taken) return;
    for (auto it = _releases.rbegin(); it != _releases.rend(); ++it) {
        if (it->touchId != result.pointerId) continue;
        Warn(it->line, it->command + ": the drag ended on no area (" + result.what + ")");
        // The base() of a reverse iterator points one element past it, so stepping on first yields
        // the forward iterator to this same release. Erasing it keeps one lift from being reported
        // twice.
        _releases.erase(std::next(it).base());
        return;
    }
}

// A release recorded in one tick counts 1 in the next and is kept, then 2 in the one after and is
// erased.
void ScriptPlayer::Tick(double now) {
    // A release is decided on the frame it lands on, or at the latest the next one.
    std::erase_if(_releases, [](Release& r) { return ++r.ticks > 1; });
    // Gestures already under way move first, so a new touch of the same frame comes after them.
    _gestures.erase(std::remove_if(_gestures.begin(), _gestures.end(),
                                   [&](Gesture& g) { return AdvanceGesture(g, now); }),
                    _gestures.end());
    // The commands are sorted by time, so the loop can stop at the first one not yet due. A long
    // frame catches up in one go: with commands at 1.0, 1.2 and 2.0 and now at 1.5, the first two
    // run.
    while (_next < _script.commands.size() && _script.commands[_next].time <= now + kEpsilon) {
        Run(_script.commands[_next]);
        ++_next;
    }
}

// Runs inside Tick's remove_if over _gestures, so it must not add gestures itself. Returning true
// makes Tick erase the gesture.
bool ScriptPlayer::AdvanceGesture(Gesture& g, double now) {
    switch (g.kind) {
        case Gesture::Kind::Tap:
            // Gestures start after this pass, so the up never lands on the frame of the down.
            if (now + kEpsilon < g.start + kTapSeconds) {
                return false;
            }
            Lifted(kScriptTouchId, g);
            _target.Touch(kScriptTouchId, g.from, ScriptTouch::Up);
            return true;
        case Gesture::Kind::Key:
            // No time is compared here: the key goes up on the tick after the one that pressed it.
            _target.Key(g.key, false);
            return true;
        case Gesture::Kind::Drag: {
            // The up waits one tick after the move to the end point, so the target gets a frame
            // with the pointer there before the release.
            if (g.arrived) {
                Lifted(kScriptTouchId, g);
                _target.Touch(kScriptTouchId, g.to, ScriptTouch::Up);
                return true;
            }
            // Progress follows the clock, not the number of frames: a drag from x 100 to x 200
            // starting at 1.0 for 0.5 s is at f = 0.5, x = 150, when now is 1.25. A zero duration
            // counts as complete at once and avoids the division.
            double f = g.duration > 0 ? (now - g.start) / g.duration : 1.0;
            if (f >= 1.0 - kEpsilon) {
                g.arrived = true;
                _target.Touch(kScriptTouchId, g.to, ScriptTouch::Move);
            } else {
                f = std::clamp(f, 0.0, 1.0);
                _target.Touch(kScriptTouchId, g.from + (g.to - g.from) * static_cast<float>(f),
                              ScriptTouch::Move);
            }
            return false;
        }
    }
    return true;
}

void ScriptPlayer::Run(const ScriptCommand& c) {
    // The start is the command's own time, not the frame's, so a late frame does not push back the
    // end of the drag.
    auto startDrag = [&](engine::Vector2 from, engine::Vector2 to) {
        _target.Touch(kScriptTouchId, from, ScriptTouch::Down);
        Gesture g{Gesture::Kind::Drag};
        g.line = c.line;
        g.from = from;
        g.to = to;
        g.start = c.time;
        g.duration = c.duration;
        g.command = c.kind;
        _gestures.push_back(g);
    };
    auto startTap = [&](engine::Vector2 at) {
        _target.Touch(kScriptTouchId, at, ScriptTouch::Down);
        Gesture g{Gesture::Kind::Tap};
        g.line = c.line;
        g.from = at;
        g.start = c.time;
        g.command = c.kind;
        _gestures.push_back(g);
    };
    // The point is looked up once, when the command runs; an object that moves afterwards is not
    // followed.
    auto resolve = [&](const std::string& name) -> std::optional<engine::Vector2> {
        std::string problem;
        auto p = _target.ObjectScreenPoint(name, problem);
        if (!p) Warn(c.line, std::string(ScriptCommandName(c.kind)) + ": " + problem);
        return p;
    };

    switch (c.kind) {
        // Raw touches go straight to the target and leave no gesture, so finished() does not wait
        // for a matching up.
        case ScriptCommandKind::TouchDown:
            _target.Touch(c.touchId, c.from, ScriptTouch::Down);
            break;
        case ScriptCommandKind::TouchMove:
            _target.Touch(c.touchId, c.from, ScriptTouch::Move);
            break;
        case ScriptCommandKind::TouchUp:
            Lifted(c.touchId, c);
            _target.Touch(c.touchId, c.from, ScriptTouch::Up);
            break;
        case ScriptCommandKind::Tap:
            startTap(c.from);
            break;
        case ScriptCommandKind::Drag:
            startDrag(c.from, c.to);
            break;
        case ScriptCommandKind::TapObject:
            if (auto p = resolve(c.name)) startTap(*p);
            break;
        case ScriptCommandKind::Click: {
            std::string problem;
            if (auto p = _target.UIScreenPoint(c.name, problem))
                startTap(*p);
            else
                engine::Log::Warning(_script.file + ":" + std::to_string(c.line) + ": " + problem);
            break;
        }
        case ScriptCommandKind::SetSlider: {
            std::string problem;
            if (!_target.SetSlider(c.name, c.delta, problem))
                engine::Log::Warning(_script.file + ":" + std::to_string(c.line) + ": " + problem);
            break;
        }
        case ScriptCommandKind::DragObject: {
            // Both names are resolved before either result is tested, so a line with two bad names
            // warns about both.
            auto from = resolve(c.name);
            auto to = resolve(c.toName);
            // A press off the screen picks nothing up, and the drag would end on no area unseen.
            for (const auto& [name, p] : {std::pair{&c.name, from}, std::pair{&c.toName, to}})
                if (p && !OnScreen(*p))
                    Warn(c.line, "drag-object: \"" + *name + "\" is off the screen at (" +
                                     std::to_string(static_cast<int>(p->x)) + ", " +
                                     std::to_string(static_cast<int>(p->y)) + ")");
            // An off-screen point only warns and the drag still starts; a name that was not found
            // starts nothing.
            if (from && to) startDrag(*from, *to);
            break;
        }
        case ScriptCommandKind::Wheel:
            _target.Wheel(c.delta);
            break;
        // The press goes out now and the gesture carries the release to the next tick.
        case ScriptCommandKind::Key: {
            _target.Key(c.name, true);
            Gesture g{Gesture::Kind::Key};
            g.line = c.line;
            g.key = c.name;
            _gestures.push_back(g);
            break;
        }
        case ScriptCommandKind::Focus:
            _target.Focus(c.flag);
            break;
        case ScriptCommandKind::Pause:
            _target.Pause(c.flag);
            break;
        case ScriptCommandKind::Dump:
            _target.Dump(c.name);
            break;
        case ScriptCommandKind::Quit:
            // This only passes the request on; other commands due in the same tick still run after
            // it.
            _target.Quit();
            break;
        case ScriptCommandKind::Cheat: {
            std::string error;
            if (!_target.Cheat(c.name, c.args, error))
                engine::Log::Error(_script.file + ":" + std::to_string(c.line) + ": cheat " + c.name +
                                   " failed: " + error);
            break;
        }
    }
}

}  // namespace app

#include "app/lib/ScriptPlayer.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace app {

namespace {
// Frame times are sums of float steps; a command at 1.0 s must run on the frame that reaches it.
constexpr double kEpsilon = 1e-6;
constexpr int kScriptTouchId = 0;
}  // namespace

ScriptPlayer::ScriptPlayer(Script script, IScriptTarget& target)
    : script_(std::move(script)), target_(target) {}

void ScriptPlayer::Warn(int line, const std::string& what) const {
    engine::Log::Warning(script_.file + ":" + std::to_string(line) + ": " + what);
}

void ScriptPlayer::Tick(double now) {
    // Gestures already under way move first, so a new touch of the same frame comes after them.
    gestures_.erase(std::remove_if(gestures_.begin(), gestures_.end(),
                                   [&](Gesture& g) { return AdvanceGesture(g, now); }),
                    gestures_.end());
    while (next_ < script_.commands.size() && script_.commands[next_].time <= now + kEpsilon) {
        Run(script_.commands[next_]);
        ++next_;
    }
}

bool ScriptPlayer::AdvanceGesture(Gesture& g, double now) {
    switch (g.kind) {
        case Gesture::Kind::Tap:
            // Gestures start after this pass, so the up never lands on the frame of the down.
            if (now + kEpsilon < g.start + kTapSeconds) {
                return false;
            }
            target_.Touch(kScriptTouchId, g.from, ScriptTouch::Up);
            return true;
        case Gesture::Kind::Key:
            target_.Key(g.key, false);
            return true;
        case Gesture::Kind::Drag: {
            if (g.arrived) {
                target_.Touch(kScriptTouchId, g.to, ScriptTouch::Up);
                return true;
            }
            double f = g.duration > 0 ? (now - g.start) / g.duration : 1.0;
            if (f >= 1.0 - kEpsilon) {
                g.arrived = true;
                target_.Touch(kScriptTouchId, g.to, ScriptTouch::Move);
            } else {
                f = std::clamp(f, 0.0, 1.0);
                target_.Touch(kScriptTouchId, g.from + (g.to - g.from) * static_cast<float>(f),
                              ScriptTouch::Move);
            }
            return false;
        }
    }
    return true;
}

void ScriptPlayer::Run(const ScriptCommand& c) {
    auto startDrag = [&](engine::Vector2 from, engine::Vector2 to) {
        target_.Touch(kScriptTouchId, from, ScriptTouch::Down);
        Gesture g{Gesture::Kind::Drag};
        g.line = c.line;
        g.from = from;
        g.to = to;
        g.start = c.time;
        g.duration = c.duration;
        gestures_.push_back(g);
    };
    auto startTap = [&](engine::Vector2 at) {
        target_.Touch(kScriptTouchId, at, ScriptTouch::Down);
        Gesture g{Gesture::Kind::Tap};
        g.line = c.line;
        g.from = at;
        g.start = c.time;
        gestures_.push_back(g);
    };
    auto resolve = [&](const std::string& name) -> std::optional<engine::Vector2> {
        std::string problem;
        auto p = target_.ObjectScreenPoint(name, problem);
        if (!p) Warn(c.line, std::string(ScriptCommandName(c.kind)) + ": " + problem);
        return p;
    };

    switch (c.kind) {
        case ScriptCommandKind::TouchDown:
            target_.Touch(c.touchId, c.from, ScriptTouch::Down);
            break;
        case ScriptCommandKind::TouchMove:
            target_.Touch(c.touchId, c.from, ScriptTouch::Move);
            break;
        case ScriptCommandKind::TouchUp:
            target_.Touch(c.touchId, c.from, ScriptTouch::Up);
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
            if (auto p = target_.UIScreenPoint(c.name, problem))
                startTap(*p);
            else
                engine::Log::Warning(script_.file + ":" + std::to_string(c.line) + ": " + problem);
            break;
        }
        case ScriptCommandKind::DragObject: {
            auto from = resolve(c.name);
            auto to = resolve(c.toName);
            if (from && to) startDrag(*from, *to);
            break;
        }
        case ScriptCommandKind::Wheel:
            target_.Wheel(c.delta);
            break;
        case ScriptCommandKind::Key: {
            target_.Key(c.name, true);
            Gesture g{Gesture::Kind::Key};
            g.line = c.line;
            g.key = c.name;
            gestures_.push_back(g);
            break;
        }
        case ScriptCommandKind::Focus:
            target_.Focus(c.flag);
            break;
        case ScriptCommandKind::Pause:
            target_.Pause(c.flag);
            break;
        case ScriptCommandKind::Dump:
            target_.Dump(c.name);
            break;
        case ScriptCommandKind::Quit:
            target_.Quit();
            break;
        case ScriptCommandKind::Cheat: {
            std::string error;
            if (!target_.Cheat(c.name, c.args, error))
                engine::Log::Error(script_.file + ":" + std::to_string(c.line) + ": cheat " + c.name +
                                   " failed: " + error);
            break;
        }
    }
}

}  // namespace app

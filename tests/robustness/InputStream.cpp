#include "InputStream.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Fuzz.h"
#include "app/lib/Platform.h"
#include "app/lib/ScriptPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/world/ActionArea.h"
#include "game/world/CharacterContext.h"
#include "game/world/SquadManager.h"
#include "soak/Invariants.h"
#include "soak/Soak.h"
#include "support/TestAssets.h"

using namespace vorsk;

namespace robust {

namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr int kLoadFrames = 600;
// Frames run after the stream, with every finger lifted and the app back, before the last check.
constexpr int kSettleFrames = 30;

// Keys the game or the framework reacts to, and a few it ignores.
const char* const kKeys[] = {"escape", "space", "return", "backspace", "a", "f1", "left shift", "tab"};

// Squad characters and drop areas, by name, for drags between them: random screen points rarely
// land on a character.
struct Names {
    std::vector<std::string> characters;
    std::vector<std::string> areas;
};

Names SceneNames(engine::Engine& engine) {
    Names names;
    for (auto* s : engine.FindObjectsOfType<SquadManager>())
        for (CharacterContext* c : s->Characters())
            if (c) names.characters.push_back(c->gameObject().name());
    for (auto* a : engine.FindObjectsOfType<ActionArea>())
        if (a->areaTrigger) names.areas.push_back(a->gameObject().name());
    return names;
}

// An error line during play breaks the rule the soak holds: none is expected.
class ErrorWatch {
  public:
    ErrorWatch()
        : _id(engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
              if (level == engine::LogLevel::Error) _errors.emplace_back(text);
          })) {}
    ~ErrorWatch() { engine::Log::RemoveSink(_id); }
    ErrorWatch(const ErrorWatch&) = delete;
    ErrorWatch& operator=(const ErrorWatch&) = delete;
    std::vector<std::string> Take() { return std::exchange(_errors, {}); }

  private:
    int _id;
    std::vector<std::string> _errors;
};

class Game {
  public:
    static Game& Instance() {
        static Game* game = new Game();  // lives to the process's end, as libFuzzer expects
        return *game;
    }

    void Play(std::string_view bytes) {
        if (!_booted) return;
        engine::Engine& engine = _game->engine();
        // A fresh game scene for every input, so nothing one input did carries into the next.
        engine.scenes().LoadScene("Game");
        engine.Step(kDt);
        for (int i = 0; i < kLoadFrames && !soak::InGame(engine); ++i) engine.Step(kDt);
        if (!soak::InGame(engine)) return Fail("the game scene did not come back after a reload");
        _errors.Take();
        _invariants = soak::Invariants();

        app::Script script = DecodeInputStream(bytes, engine::Time::unscaledTime(),
                                               static_cast<float>(engine::Screen::width()),
                                               static_cast<float>(engine::Screen::height()));
        _names = SceneNames(engine);
        ResolveNames(script);
        app::EngineScriptTarget target(engine);
        app::ScriptPlayer player(script, target);
        const double end = script.endTime() + 1.0;
        while (engine::Time::unscaledTime() < end) {
            player.Tick(engine::Time::unscaledTime() + kDt);
            engine.Step(kDt);
            if (!CheckFrame(engine, "during the stream")) return;
        }
        // Lift every finger and bring the app back: the game must settle from any stream.
        for (int id = 0; id < 3; ++id) target.Touch(id, {1, 1}, app::ScriptTouch::Up);
        target.Pause(false);
        target.Focus(true);
        for (int i = 0; i < kSettleFrames; ++i) {
            engine.Step(kDt);
            if (!CheckFrame(engine, "after the stream")) return;
        }
    }

  private:
    Game() {
        const std::string assets = test::AssetsDir();
        const auto data = ScratchRoot() / "input-stream-data";
        _game = std::make_unique<soak::BootedGame>(assets, data.string(), 7u, kDt);
        std::string problem;
        _booted = _game->Boot(problem);
        if (!_booted) Fail("boot: " + problem);
    }

    // Drag commands carry indexes in place of names until the scene's names are known.
    void ResolveNames(app::Script& script) const {
        for (auto& c : script.commands) {
            if (c.kind != app::ScriptCommandKind::DragObject) continue;
            if (_names.characters.empty() || _names.areas.empty()) {
                c.kind = app::ScriptCommandKind::Tap;
                continue;
            }
            c.name = _names.characters[static_cast<size_t>(c.touchId) % _names.characters.size()];
            c.toName = _names.areas[static_cast<size_t>(c.line) % _names.areas.size()];
            c.touchId = 0;
        }
        int line = 0;
        for (auto& c : script.commands) c.line = ++line;
    }

    bool CheckFrame(engine::Engine& engine, const char* when) {
        std::vector<std::string> broken = _invariants.Check(engine);
        for (std::string& e : _errors.Take()) broken.push_back("error logged: " + e);
        if (broken.empty()) return true;
        std::string what = std::string(when) + ", frame " + std::to_string(engine::Time::frameCount()) + ":";
        for (const std::string& b : broken) what += "\n  " + b;
        Fail(what);
        return false;
    }

    std::unique_ptr<soak::BootedGame> _game;
    bool _booted = false;
    ErrorWatch _errors;
    soak::Invariants _invariants;
    Names _names;
};

}  // namespace

app::Script DecodeInputStream(std::string_view bytes, double start, float width, float height) {
    using K = app::ScriptCommandKind;
    app::Script script;
    script.file = "input-stream";
    double at = start;
    // Four bytes an event: what, then three operands; a short tail is dropped.
    for (size_t i = 0; i + 4 <= bytes.size() && script.commands.size() < kMaxInputEvents; i += 4) {
        const auto op = static_cast<uint8_t>(bytes[i]);
        const auto a = static_cast<uint8_t>(bytes[i + 1]);
        const auto b = static_cast<uint8_t>(bytes[i + 2]);
        const auto c = static_cast<uint8_t>(bytes[i + 3]);
        // Points span a little beyond the screen: a finger slides off the edge.
        const engine::Vector2 point{(static_cast<float>(b) / 255.0f * 1.1f - 0.05f) * width,
                                    (static_cast<float>(c) / 255.0f * 1.1f - 0.05f) * height};
        app::ScriptCommand cmd;
        cmd.time = at;
        cmd.touchId = a % 3;
        cmd.from = point;
        // The low four bits pick the kind (moves fill the spare values), the high four the frames
        // to the next event.
        switch (op & 0x0f) {
            case 0:
                cmd.kind = K::TouchDown;
                break;
            case 1:
            case 2:
            case 11:
            case 12:
            case 13:
            case 14:
            case 15:
                cmd.kind = K::TouchMove;
                break;
            case 3:
                cmd.kind = K::TouchUp;
                break;
            case 4:
                cmd.kind = K::Tap;
                break;
            case 5:
                cmd.kind = K::Wheel;
                cmd.delta = (static_cast<float>(a) - 128.0f) / 32.0f;
                break;
            case 6:
                cmd.kind = K::Key;
                cmd.name = kKeys[a % std::size(kKeys)];
                break;
            case 7:
                cmd.kind = K::Focus;
                cmd.flag = (a & 1) != 0;
                break;
            case 8:
                cmd.kind = K::Pause;
                cmd.flag = (a & 1) != 0;
                break;
            case 9:
                // Character and area by index (named once the scene is known), over 0.2-1.5 s.
                cmd.kind = K::DragObject;
                cmd.touchId = b;
                cmd.line = c;
                cmd.duration = 0.2 + (a % 14) * 0.1;
                break;
            case 10:
            default:
                // A pause in the stream: up to about 4 s.
                at += a / 64.0;
                continue;
        }
        script.commands.push_back(cmd);
        at += (op >> 4) * kDt;  // 0-15 frames to the next event
        if (at - start > kMaxInputSeconds) break;
    }
    return script;
}

void InputStream(std::string_view bytes) {
    Game::Instance().Play(bytes);
}

}  // namespace robust

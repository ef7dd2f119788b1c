#include "soak/Soak.h"

#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>

#include "app/lib/Options.h"
#include "app/lib/Platform.h"
#include "app/lib/ScriptPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Snapshot.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "game/contracts/ICurrencyHolder.h"
#include "game/economy/TileView.h"
#include "game/world/ActionArea.h"
#include "game/world/CharacterContext.h"
#include "game/world/SquadManager.h"
#include "game/world/VorskCharactersController.h"
#include "ioc/Context.h"
#include "rendering/outline/OutlinePipeline.h"
#include "soak/Invariants.h"
#include "ui/windows/BaseWindow.h"

using namespace vorsk;

namespace soak {

namespace fs = std::filesystem;

bool ExpectedError(const std::string&) {
    return false;
}

bool ExpectedWarning(const std::string& line) {
    // What a random player makes the game say without anything being wrong.
    static const std::vector<std::pair<std::string_view, std::string_view>> kAllowed = {
        // The player clicks buttons that are not up (a popup already closed): its misses.
        {"no active user-interface element ", "a click on a button that is not shown"},
        // A popup replaced while it opens: the old one's hide ends after the new one registered.
        {"is already registered as closed!. WindowsModel", "a popup replaced mid-animation"},
        // A close request with no popup open (escape, a close button clicked twice).
        {"Window is null. WindowService", "a close with nothing open"},
        // A reload clears the window cache before any popup was cached.
        {"Windows cache collection is empty. WindowCacheService", "a reload before any popup opened"},
        // The player drags towards an area the camera does not show, or drops where no area takes
        // the squad: the script player says so, and the drop is refused.
        {"\" is off the screen at (", "a drag to or from a point off the screen"},
        {": the drag ended on no area", "a drop no area takes"},
        // A squad released beyond the mesh edge is put back on it.
        {"was not on the NavMesh at ", "a drop beyond the walkable ground"},
        // A first launch: no consent file yet, and the stand-in SDKs report what they lack.
        {"File user_consent.json does not exists", "a first launch"},
        {"No ads mediation SDK detected", "no ads SDK in this build"},
        {"Protocol not set yet. ProcessConsent will be called when SetProtocol is called",
         "the consent start-up"},
    };
    for (const auto& [text, why] : kAllowed)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

namespace {

constexpr int kBootFrames = 600;
constexpr size_t kRecentActions = 16;
// Coins are topped up to this before a purchase, so buying is always possible.
constexpr double kCoinsForShopping = 200000;

std::string Fixed(double v, int decimals = 2) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

std::string Quote(const std::string& name) {
    return "\"" + name + "\"";
}

// A warning without the player's script line ("soak:12: "), so the same warning counts as one.
std::string Grouped(std::string_view text) {
    if (text.rfind("soak:", 0) == 0) {
        const size_t end = text.find(": ", 5);
        if (end != std::string_view::npos) text.remove_prefix(end + 2);
    }
    return std::string(text.substr(0, 160));
}

// Records the log: error lines become failures at the next check, warnings are counted.
class LogWatch {
  public:
    explicit LogWatch(bool echo)
        : _id(engine::Log::AddSink([this, echo](engine::LogLevel level, std::string_view text) {
              if (echo)
                  std::fprintf(stderr, "[%c] %8.3f %.*s\n", "IWE"[static_cast<int>(level)],
                               engine::Time::time(), static_cast<int>(text.size()), text.data());
              if (level == engine::LogLevel::Error)
                  _errors.emplace_back(text);
              else if (level == engine::LogLevel::Warning)
                  ++_warnings[Grouped(text)];
          })) {}
    ~LogWatch() { engine::Log::RemoveSink(_id); }
    LogWatch(const LogWatch&) = delete;
    LogWatch& operator=(const LogWatch&) = delete;

    std::vector<std::string> TakeErrors() { return std::exchange(_errors, {}); }
    const std::map<std::string, int>& warnings() const { return _warnings; }

  private:
    int _id;
    std::vector<std::string> _errors;
    std::map<std::string, int> _warnings;
};

// The seeded player: picks what to do next from what the scene offers and turns it into script
// commands, which go through the script player to the input queue and the application's
// notifications, as a scripted run's would.
class Player {
  public:
    Player(uint32_t seed, engine::Engine& engine)
        : _rng(seed ^ 0x5eed5eedu), _engine(engine), _target(engine) {}

    // Plays what is due; picks the next action when the last has ended and its pause is over.
    void Tick(double now, SoakReport& report) {
        if (_script && !_script->finished()) {
            _script->Tick(now);
            return;
        }
        if (now < _nextAt) return;
        _nextAt = now + Uniform(0.2, 3.0);  // a wait sets a longer pause
        Choose(now, report);
        if (_script) _script->Tick(now);
    }

    // Set when the last action asked for the game scene to be loaded again.
    bool TakeReload() { return std::exchange(_reload, false); }

  private:
    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(_rng); }
    int Index(size_t n) { return static_cast<int>(std::uniform_int_distribution<size_t>(0, n - 1)(_rng)); }
    bool Chance(double p) { return Uniform(0, 1) < p; }
    template <class T>
    const T& Pick(const std::vector<T>& list) {
        return list[static_cast<size_t>(Index(list.size()))];
    }

    app::ScriptCommand Command(app::ScriptCommandKind kind, double time) {
        app::ScriptCommand c;
        c.kind = kind;
        c.time = time;
        c.line = ++_line;
        return c;
    }
    engine::Vector2 RandomScreenPoint() {
        return {static_cast<float>(Uniform(0, engine::Screen::width())),
                static_cast<float>(Uniform(0, engine::Screen::height()))};
    }

    std::vector<std::string> Buildings() const {
        std::vector<std::string> names;
        for (auto* t : _engine.FindObjectsOfType<TileView>()) names.push_back(t->gameObject().name());
        return names;
    }
    std::vector<std::string> SquadCharacters() const {
        std::vector<std::string> names;
        for (auto* s : _engine.FindObjectsOfType<SquadManager>())
            for (CharacterContext* c : s->Characters())
                if (c && c->gameObject().activeInHierarchy()) names.push_back(c->gameObject().name());
        return names;
    }
    std::vector<std::string> DropAreas() const {
        std::vector<std::string> names;
        for (auto* a : _engine.FindObjectsOfType<ActionArea>())
            if (a->areaTrigger) names.push_back(a->gameObject().name());
        return names;
    }

    bool PopupOpen() const {
        for (auto* w : _engine.FindObjectsOfType<BaseWindow>())
            if (w->WindowLayer() == WindowLayers::Popup) return true;
        return false;
    }

    void TopUpCoins() {
        auto holder = CurrencyHolder();
        if (holder && holder->coinsAmount() < kCoinsForShopping) holder->SetCoinsAmount(kCoinsForShopping);
    }

    void Choose(double now, SoakReport& report) {
        using K = app::ScriptCommandKind;
        app::Script script;
        script.file = "soak";
        auto& cmds = script.commands;
        std::string what;
        // Weights: the drags and the popups are what the game is about; the rest is the noise a
        // player adds (stray taps, the wheel, leaving the app, a reload), and touches a phone
        // garbles (an up that never comes, two drags at once, a finger held while the app is away).
        static const std::vector<std::pair<const char*, int>> kActions = {
            {"tap-building", 18}, {"drag-to-area", 22}, {"drag-to-point", 10}, {"buy", 14},
            {"close-popup", 9},   {"escape", 3},        {"statistics", 5},     {"tap", 6},
            {"wheel", 3},         {"focus", 4},         {"pause", 2},          {"reload", 1},
            {"wait", 8},          {"no-up", 3},         {"two-drags", 3},      {"held-away", 2},
        };
        int total = 0;
        for (auto& [name, weight] : kActions) total += weight;
        int roll = Index(static_cast<size_t>(total));
        std::string kind;
        for (auto& [name, weight] : kActions) {
            if (roll < weight) {
                kind = name;
                break;
            }
            roll -= weight;
        }
        if (kind == "tap-building") {
            auto names = Buildings();
            if (names.empty()) return;
            auto c = Command(K::TapObject, now);
            c.name = Pick(names);
            what = "tap-object " + Quote(c.name);
            cmds.push_back(c);
        } else if (kind == "drag-to-area" || kind == "drag-to-point") {
            auto squads = SquadCharacters();
            if (squads.empty()) return;
            const std::string from = Pick(squads);
            const double duration = Uniform(0.3, 1.5);
            if (kind == "drag-to-area") {
                auto areas = DropAreas();
                if (areas.empty()) return;
                auto c = Command(K::DragObject, now);
                c.name = from;
                c.toName = Pick(areas);
                c.duration = duration;
                what = "drag-object " + Quote(from) + " " + Quote(c.toName) + " " + Fixed(duration);
                cmds.push_back(c);
            } else {
                std::string problem;
                auto start = _target.ObjectScreenPoint(from, problem);
                if (!start) return;
                auto c = Command(K::Drag, now);
                c.from = *start;
                c.to = RandomScreenPoint();
                c.duration = duration;
                what = "drag " + Quote(from) + " to " + Fixed(c.to.x, 0) + "," + Fixed(c.to.y, 0);
                cmds.push_back(c);
            }
        } else if (kind == "no-up" || kind == "held-away") {
            // A finger on a character that moves off; for a missing up the up never comes (the next
            // press of finger 0, maybe a tap on another character, takes its place), otherwise the
            // app loses focus or pauses while it is held and the finger lifts after it is back.
            auto squads = SquadCharacters();
            if (squads.empty()) return;
            const std::string from = Pick(squads);
            std::string problem;
            auto start = _target.ObjectScreenPoint(from, problem);
            if (!start) return;
            auto down = Command(K::TouchDown, now);
            down.from = *start;
            cmds.push_back(down);
            const engine::Vector2 to = RandomScreenPoint();
            const double moving = Uniform(0.3, 1.5);
            double at = now;
            auto moveTo = [&](engine::Vector2 a, engine::Vector2 b, int steps) {
                for (int i = 1; i <= steps; ++i) {
                    at += moving / steps;
                    auto m = Command(K::TouchMove, at);
                    m.from = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
                    cmds.push_back(m);
                }
            };
            moveTo(*start, to, 4);
            if (kind == "no-up") {
                what = "touch-down " + Quote(from) + ", moves, no up";
                if (Chance(0.7)) {
                    auto tap = Command(K::TapObject, at + Uniform(0.1, 2.0));
                    tap.name = Pick(squads);
                    what += ", then tap-object " + Quote(tap.name);
                    cmds.push_back(tap);
                }
            } else {
                const bool pause = Chance(0.3);
                const K k = pause ? K::Pause : K::Focus;
                auto off = Command(k, at + Uniform(0.05, 0.5));
                off.flag = pause;
                auto on = Command(k, off.time + Uniform(0.05, 3.0));
                on.flag = !pause;
                cmds.push_back(off);
                cmds.push_back(on);
                at = on.time;
                const engine::Vector2 end = RandomScreenPoint();
                moveTo(to, end, 3);
                auto up = Command(K::TouchUp, at + 0.05);
                up.from = end;
                cmds.push_back(up);
                what = "touch-down " + Quote(from) + " held across a " + (pause ? "pause" : "focus loss");
            }
        } else if (kind == "two-drags") {
            // A second drag of finger 0 begins before the first has ended.
            auto squads = SquadCharacters();
            auto areas = DropAreas();
            if (squads.empty() || areas.empty()) return;
            auto first = Command(K::DragObject, now);
            first.name = Pick(squads);
            first.toName = Pick(areas);
            first.duration = Uniform(0.5, 1.5);
            auto second = Command(K::DragObject, now + Uniform(0.05, first.duration));
            second.name = Pick(squads);
            second.toName = Pick(areas);
            second.duration = Uniform(0.3, 1.5);
            what = "drag-object " + Quote(first.name) + " " + Quote(first.toName) + " overlapped by " +
                   Quote(second.name) + " " + Quote(second.toName);
            cmds.push_back(first);
            cmds.push_back(second);
        } else if (kind == "buy") {
            // With no popup open, a building is tapped first so that there is something to buy.
            TopUpCoins();
            double at = now;
            if (!PopupOpen()) {
                auto names = Buildings();
                if (names.empty()) return;
                auto tap = Command(K::TapObject, now);
                tap.name = Pick(names);
                what = "tap-object " + Quote(tap.name) + ", then ";
                cmds.push_back(tap);
                at += Uniform(1.5, 2.5);  // the camera flies to the building before the popup opens
            }
            for (int n = 1 + Index(3); n > 0; --n) {
                auto c = Command(K::Click, at);
                c.name = "BuyButton";  // the popup lists one upgrade at a time
                what += "click " + c.name + " ";
                cmds.push_back(c);
                at += Uniform(0.15, 1.0);
            }
        } else if (kind == "close-popup") {
            auto c = Command(K::Click, now);
            c.name = "CloseButton";
            what = "click CloseButton";
            cmds.push_back(c);
        } else if (kind == "escape") {
            auto c = Command(K::Key, now);
            c.name = "escape";
            what = "key escape";
            cmds.push_back(c);
        } else if (kind == "statistics") {
            auto c = Command(K::Click, now);
            c.name = "StatisticsButton";
            what = "click StatisticsButton";
            cmds.push_back(c);
        } else if (kind == "tap") {
            auto c = Command(K::Tap, now);
            c.from = RandomScreenPoint();
            what = "tap " + Fixed(c.from.x, 0) + "," + Fixed(c.from.y, 0);
            cmds.push_back(c);
        } else if (kind == "wheel") {
            auto c = Command(K::Wheel, now);
            c.delta = static_cast<float>(Uniform(-3, 3));
            what = "wheel " + Fixed(c.delta);
            cmds.push_back(c);
        } else if (kind == "focus" || kind == "pause") {
            const K k = kind == "focus" ? K::Focus : K::Pause;
            const bool lose = kind == "focus";  // focus false, or pause true, comes first
            const double away = Uniform(0.05, 4.0);
            auto off = Command(k, now);
            off.flag = !lose;
            auto on = Command(k, now + away);
            on.flag = lose;
            what = kind + " away for " + Fixed(away) + " s";
            cmds.push_back(off);
            cmds.push_back(on);
        } else if (kind == "reload") {
            _reload = true;
            what = "reload the game scene";
        } else {
            _nextAt = now + Uniform(1, 10);
            what = "wait";
        }
        ++report.actions[kind];
        report.recentActions.push_back(Fixed(engine::Time::time()) + " s: " + what);
        if (report.recentActions.size() > kRecentActions)
            report.recentActions.erase(report.recentActions.begin());
        if (cmds.empty()) {
            _script.reset();
            return;
        }
        _script.emplace(std::move(script), _target);
    }

    std::mt19937 _rng;
    engine::Engine& _engine;
    app::EngineScriptTarget _target;
    std::optional<app::ScriptPlayer> _script;
    double _nextAt = 0;
    int _line = 0;
    bool _reload = false;
};

class Run {
  public:
    Run(const SoakOptions& options, SoakReport& report)
        : _options(options),
          _report(report),
          _log(options.echoLog),
          _game(options.assetsDir, options.dataDir, options.seed, options.dt) {}

    void Play() {
        std::string problem;
        if (!_game.Boot(problem)) return Fail({problem});
        if (!Check()) return;
        engine::Engine& engine = _game.engine();
        Player player(_options.seed, engine);
        const double span = _options.minutes * 60.0;
        // Game time may stand still (a pause); the run still ends, as a failure, if it stalls.
        const double unscaledLimit = span * 4 + 120;
        int lastSecond = static_cast<int>(std::floor(engine::Time::time()));
        int reloadFrames = -1;  // frames since a reload, while the game scene is not back
        while (engine::Time::time() < span) {
            const double now = engine::Time::unscaledTime() + _options.dt;
            player.Tick(now, _report);
            if (player.TakeReload() && InGame(engine)) {
                ++_report.reloads;
                engine.scenes().LoadScene("Game");
                reloadFrames = 0;
            }
            engine.Step(_options.dt);
            if (reloadFrames >= 0) {
                if (InGame(engine))
                    reloadFrames = -1;
                else if (++reloadFrames > kBootFrames)
                    return Fail({"the game scene did not come back after a reload"});
            }
            const int second = static_cast<int>(std::floor(engine::Time::time()));
            if (second != lastSecond) {
                lastSecond = second;
                if (!Check()) return;
            }
            if (engine::Time::unscaledTime() > unscaledLimit)
                return Fail({"game time stalls: " + Fixed(engine::Time::time()) + " s of game time after " +
                             Fixed(engine::Time::unscaledTime()) + " s"});
        }
    }

    void Finish() {
        _report.gameTime = engine::Time::time();
        _report.unscaledTime = engine::Time::unscaledTime();
        _report.frames = engine::Time::frameCount();
        _report.warnings = _log.warnings();
        for (const auto& [text, n] : _report.warnings)
            if (!ExpectedWarning(text))
                _report.failures.push_back("a warning not on the allow-list (x" + std::to_string(n) +
                                           "): " + text);
        if (auto holder = CurrencyHolder()) _report.coins = holder->coinsAmount();
        if (!_options.dump.empty()) {
            std::ofstream out(_options.dump, std::ios::binary | std::ios::trunc);
            out << FinalState().dump(2) << "\n";
            if (!out) _report.failures.push_back("cannot write the snapshot to " + _options.dump);
        }
    }

  private:
    // The game's snapshot plus what the soak can see beyond it: the clock, the object count and
    // where every visitor stands (exact floats), so a change of any path shows.
    nlohmann::json FinalState() {
        nlohmann::json state = engine::Snapshot::Collect();
        nlohmann::json visitors = nlohmann::json::array();
        if (auto* controller = engine::FindFirstObjectOfType<VorskCharactersController>())
            for (auto& [c, activities] : controller->charactersInScene()) {
                const engine::Vector3 p = c->transform().position();
                visitors.push_back({{"name", c->gameObject().name()}, {"position", {p.x, p.y, p.z}}});
            }
        state["soak"] = {{"time", engine::Time::time()},
                         {"frame", engine::Time::frameCount()},
                         {"objects", _game.engine().liveObjectCount()},
                         {"visitors", visitors}};
        return state;
    }

    bool Check() {
        ++_report.checks;
        std::vector<std::string> broken = _invariants.Check(_game.engine());
        for (std::string& e : _log.TakeErrors())
            if (!ExpectedError(e)) broken.push_back("error logged: " + e);
        if (auto* controller = engine::FindFirstObjectOfType<VorskCharactersController>())
            _report.maxVisitors =
                std::max(_report.maxVisitors, static_cast<int>(controller->charactersInScene().size()));
        if (!broken.empty()) {
            Fail(broken);
            return false;
        }
        return true;
    }

    void Fail(const std::vector<std::string>& what) {
        const std::string at = "game time " + Fixed(engine::Time::time()) + " s (frame " +
                               std::to_string(engine::Time::frameCount()) + "): ";
        for (const std::string& w : what) _report.failures.push_back(at + w);
    }

    const SoakOptions& _options;
    SoakReport& _report;
    LogWatch _log;  // before the game, so the boot's lines are seen too
    BootedGame _game;
    Invariants _invariants;
};

}  // namespace

BootedGame::BootedGame(const std::string& assetsDir, const std::string& dataDir, uint32_t seed, double dt)
    : _assetsDir(assetsDir), _dataDir(dataDir), _dt(dt) {
    std::error_code ec;
    fs::remove_all(_dataDir, ec);
    ioc::Context::ResetFirstContext();
    engine::EngineOptions engineOptions;
    engineOptions.headless = true;
    engineOptions.seed = seed;
    _engine = std::make_unique<engine::Engine>(engineOptions);
}

BootedGame::~BootedGame() {
    engine::RenderSystem::Uninstall();
    _engine.reset();
}

bool BootedGame::Boot(std::string& problem) {
    std::error_code ec;
    fs::create_directories(_dataDir, ec);
    if (ec) {
        problem = "cannot create the data folder " + _dataDir + ": " + ec.message();
        return false;
    }
    app::AppOptions appOptions;
    app::InstallModules(*_engine, appOptions, _assetsDir, _dataDir, false);
    // The renderer runs its passes without drawing, with the game's features as the app adds them.
    rendering::AddOutlineFeatures(engine::RenderSystem::Install(*_engine, nullptr));
    _engine->scenes().LoadScene(0);
    for (int i = 0; i < kBootFrames && !InGame(*_engine); ++i) _engine->Step(_dt);
    if (!InGame(*_engine)) {
        problem = "the game scene never became active during the boot";
        return false;
    }
    return true;
}

SoakReport RunSoak(const SoakOptions& options) {
    SoakReport report;
    Run run(options, report);
    run.Play();
    run.Finish();
    return report;
}

}  // namespace soak

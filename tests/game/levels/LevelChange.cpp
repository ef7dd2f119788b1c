// How much of a building's screen box each bought upgrade level changes. The shipped game boots in
// a window with every building reopened; for each building the camera focuses on it as a tap does
// (`BaseTileView::ZoomTo`), the world is frozen (time scale 0, no visitors, no HUD), and for every
// upgrade and level the building is drawn with the level before and with the level bought. The
// share of pixels of the building's screen box whose colour changes is that level's figure. Two
// neighbourhoods are drawn: every other upgrade of the building at level 0, and every other upgrade
// at its highest level (where other props may hide this one). Exits 1 when a level changes less
// than --min percent in either.
//
// usage: vorsk_level_change [--assets DIR] [--data-dir DIR] [--size WxH] [--min PERCENT]
//                           [--only TILE] [--shots DIR]
// Needs a display (xvfb-run in CI). --shots writes the focused frame of each level (others at 0)
// and of each building with every level bought.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/lib/Options.h"
#include "app/lib/Platform.h"
#include "app/lib/Window.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "game/contracts/TileType.h"
#include "game/economy/ScaleUpgrade.h"
#include "game/economy/TileView.h"
#include "game/economy/UpgradeManager.h"
#include "game/economy/UpgradeView.h"
#include "game/world/CharacterContext.h"
#include "game/world/VorskCharactersController.h"
#include "ioc/Context.h"
#include "rendering/outline/OutlinePipeline.h"

namespace fs = std::filesystem;
using namespace vorsk;

namespace {

// A channel has to move this much (of 255) for the pixel to count as changed: the software
// rasteriser's edges stay put between two draws of the same scene, so this only skips noise.
constexpr int kChannelStep = 12;
constexpr double kDt = 1.0 / 60.0;

struct Options {
    std::string assets;
    std::string dataDir;
    int width = 720;
    int height = 1280;
    double minPercent = 5;
    std::string only;
    std::string shots;
};

struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels from the bottom-left, x1 and y1 excluded
    int64_t area() const { return int64_t(std::max(0, x1 - x0)) * std::max(0, y1 - y0); }
};

struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

std::string Wrap(const std::string& record) {
    return R"({"BuildVersionData":{"Version":"0.1.0","BuildNumber":1},"SaveVersion":0,"Save":)" + record +
           "}";
}

// Every building reopened (state Upgrade) and the tutorial over, so nothing but the map is drawn.
void PlantRecords(const std::string& dataDir) {
    fs::remove_all(dataDir);
    fs::create_directories(fs::path(dataDir) / "Saves");
    auto write = [&](const std::string& name, const std::string& record) {
        std::ofstream(fs::path(dataDir) / "Saves" / (name + ".data")) << Wrap(record);
    };
    for (int i = 0; i < kTileTypeCount; ++i) write(ToString(static_cast<TileType>(i)), R"({"IndexState":3})");
    write("Tutorial", R"({"DoneSteps":0,"Finished":true,"Skipped":true})");
}

class Run {
  public:
    Run(const Options& options, app::Window& window) : _options(options), _window(window) {}

    bool Boot() {
        ioc::Context::ResetFirstContext();
        engine::EngineOptions engineOptions;
        engineOptions.headless = false;
        engineOptions.seed = 1;
        _engine = std::make_unique<engine::Engine>(engineOptions);
        app::AppOptions appOptions;
        appOptions.width = _options.width;
        appOptions.height = _options.height;
        app::InstallModules(*_engine, appOptions, _options.assets, _options.dataDir, true);
        auto& render = engine::RenderSystem::Install(*_engine, _window.nativeWindow());
        rendering::AddOutlineFeatures(render);
        _engine->scenes().LoadScene(0);
        for (int i = 0; i < 600 && !InGame(); ++i) Step();
        if (!InGame()) {
            std::cerr << "vorsk_level_change: the game scene never became active\n";
            return false;
        }
        for (int i = 0; i < 30; ++i) Step();
        return true;
    }

    ~Run() {
        engine::RenderSystem::Uninstall();
        _engine.reset();
    }

    // Every level of every building; false when one changes too little.
    bool Measure() {
        Quieten();
        bool ok = true;
        std::printf("%-13s %-14s %5s %9s %8s %8s\n", "building", "upgrade", "level", "box px", "others0",
                    "othersMax");
        int measured = 0;
        for (TileView* view : _engine->FindObjectsOfType<TileView>()) {
            const std::string tile = ToString(view->tileType);
            if (!_options.only.empty() && tile != _options.only) continue;
            ok = MeasureBuilding(*view, tile) && ok;
            ++measured;
        }
        if (measured == 0) std::printf("no building measured\n");
        return ok && measured > 0;
    }

  private:
    bool InGame() const {
        const engine::Scene* scene = _engine->scenes().GetActiveScene();
        return scene && scene->name() == "Game";
    }

    void Step() {
        _window.PumpEvents(*_engine);
        _engine->Step(kDt);
    }

    Frame Draw() {
        Step();
        Frame f;
        engine::RenderSystem::Get()->ReadPixels(f.width, f.height, f.rgb);
        _window.Present();
        return f;
    }

    // No visitors, no HUD or popups: only the map and its buildings.
    void Quieten() {
        for (auto* c : _engine->FindObjectsOfType<VorskCharactersController>()) {
            c->maxCharactersInScene = 0;
            for (auto& [character, activity] : c->charactersInScene())
                if (character) character->gameObject().SetActive(false);
        }
        for (auto* canvas : _engine->FindObjectsOfType<engine::Canvas>())
            canvas->gameObject().SetActive(false);
    }

    // The screen rectangle around the building as it stands: its body and, for the wheel, the
    // wheel with its cabins (not the upgrade objects hung on it), clipped to the screen.
    Box BuildingBox(TileView& view, const std::vector<UpgradeView*>& upgrades) {
        std::vector<const engine::GameObject*> levelObjects;
        for (auto* u : upgrades)
            for (const auto& s : u->upgradeLevelSettings) {
                for (const auto& o : s.OpenObjects) levelObjects.push_back(o.get());
                for (const auto& o : s.CloseObjects) levelObjects.push_back(o.get());
            }
        auto isLevelObject = [&](const engine::Transform* t) {
            for (; t; t = t->parent())
                if (std::find(levelObjects.begin(), levelObjects.end(), &t->gameObject()) !=
                    levelObjects.end())
                    return true;
            return false;
        };
        std::vector<engine::Renderer*> renderers;
        for (const char* part : {"Body", "Wheel"})
            if (auto* o = _engine->Find(view.gameObject().name() + part))
                for (auto* r : o->GetComponentsInChildren<engine::Renderer>(true))
                    if (!isLevelObject(&r->transform())) renderers.push_back(r);
        engine::Camera* camera = engine::Camera::main();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (auto* r : renderers) {
            const engine::Bounds b = r->bounds();
            for (int k = 0; k < 8; ++k) {
                const engine::Vector3 c{k & 1 ? b.max().x : b.min().x, k & 2 ? b.max().y : b.min().y,
                                        k & 4 ? b.max().z : b.min().z};
                const engine::Vector3 s = camera->WorldToScreenPoint(c);
                x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x),
                y1 = std::max(y1, s.y);
            }
        }
        Box box;
        box.x0 = std::clamp(static_cast<int>(std::floor(x0)), 0, _options.width);
        box.y0 = std::clamp(static_cast<int>(std::floor(y0)), 0, _options.height);
        box.x1 = std::clamp(static_cast<int>(std::ceil(x1)), 0, _options.width);
        box.y1 = std::clamp(static_cast<int>(std::ceil(y1)), 0, _options.height);
        return box;
    }

    static double ChangedPercent(const Frame& a, const Frame& b, const Box& box) {
        int64_t changed = 0;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) {
                const size_t i = (static_cast<size_t>(y) * a.width + x) * 3;
                for (int c = 0; c < 3; ++c)
                    if (std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c])) > kChannelStep) {
                        ++changed;
                        break;
                    }
            }
        return box.area() ? 100.0 * static_cast<double>(changed) / static_cast<double>(box.area()) : 0;
    }

    // Shows an upgrade's objects for a level at once, as a view does when it starts.
    static void ShowLevel(UpgradeView& view, int level) {
        const ScaleUpgrade scale;
        for (const auto& s : view.upgradeLevelSettings) {
            if (level < s.Order) {
                scale.Show(s.CloseObjects);
                scale.Hide(s.OpenObjects);
            } else {
                scale.Hide(s.CloseObjects);
                scale.Show(s.OpenObjects);
            }
        }
    }

    static int MaxLevel(const UpgradeView& view) {
        int top = 0;
        for (const auto& s : view.upgradeLevelSettings) top = std::max(top, s.Order);
        if (view.upgradeModel()) top = std::max(top, view.upgradeModel()->MaxLevel());
        return top;
    }

    void Focus(TileView& view) {
        engine::Time::SetTimeScale(1);
        bool arrived = false;
        view.ZoomTo([&arrived] { arrived = true; });
        for (int i = 0; i < 900 && !arrived; ++i) Step();
        // Frozen from here: the wheel, the smoke and the tweens hold still between two draws.
        engine::Time::SetTimeScale(0);
        for (int i = 0; i < 3; ++i) Step();
    }

    void Shot(const Frame& f, const std::string& name) {
        if (_options.shots.empty()) return;
        fs::create_directories(_options.shots);
        engine::WritePng((fs::path(_options.shots) / (name + ".png")).string(), f.width, f.height, 3, f.rgb);
    }

    bool MeasureBuilding(TileView& view, const std::string& tile) {
        auto* manager = view.gameObject().GetComponent<UpgradeManager>();
        if (!manager) return true;
        std::vector<UpgradeView*> upgrades;
        for (const auto& u : manager->upgrades)
            if (u) upgrades.push_back(u.get());
        Focus(view);
        const Box box = BuildingBox(view, upgrades);
        bool ok = true;
        // Two draws of the same levels must agree, or the figures below measure something else.
        for (auto* u : upgrades) ShowLevel(*u, 0);
        const Frame still0 = Draw(), still1 = Draw();
        const double noise = ChangedPercent(still0, still1, box);
        if (noise > 0.05) {
            std::printf("%-13s the frozen map still changes %.2f %% between two draws\n", tile.c_str(),
                        noise);
            ok = false;
        }
        if (!_options.shots.empty()) {
            for (auto* u : upgrades) ShowLevel(*u, MaxLevel(*u));
            Shot(Draw(), tile + "_all_max");
        }
        for (auto* u : upgrades) {
            const int top = MaxLevel(*u);
            std::vector<double> figures[2];
            for (int others = 0; others < 2; ++others) {
                for (auto* v : upgrades) ShowLevel(*v, v == u ? 0 : (others ? MaxLevel(*v) : 0));
                Frame before = Draw();
                if (others == 0) Shot(before, tile + "_" + u->ID() + "_L0");
                for (int level = 1; level <= top; ++level) {
                    ShowLevel(*u, level);
                    Frame after = Draw();
                    if (others == 0) Shot(after, tile + "_" + u->ID() + "_L" + std::to_string(level));
                    figures[others].push_back(ChangedPercent(before, after, box));
                    before = std::move(after);
                }
            }
            for (int level = 1; level <= top; ++level) {
                const double a = figures[0][level - 1], b = figures[1][level - 1];
                const bool pass = a >= _options.minPercent && b >= _options.minPercent;
                ok = ok && pass;
                std::printf("%-13s %-14s %5d %9lld %7.1f%% %7.1f%%%s\n", tile.c_str(), u->ID().c_str(), level,
                            static_cast<long long>(box.area()), a, b, pass ? "" : "  < too little");
            }
            for (auto* v : upgrades) ShowLevel(*v, 0);
        }
        // Back to the saved levels (all 0) before the next building.
        for (auto* u : upgrades) ShowLevel(*u, u->upgradeModel() ? u->upgradeModel()->CurrentLevel() : 0);
        return ok;
    }

    const Options& _options;
    app::Window& _window;
    std::unique_ptr<engine::Engine> _engine;
};

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&](std::string& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--assets" && next(v)) {
            o.assets = v;
        } else if (a == "--data-dir" && next(v)) {
            o.dataDir = v;
        } else if (a == "--size" && next(v)) {
            if (!app::ParseSize(v, o.width, o.height)) return false;
        } else if (a == "--min" && next(v)) {
            o.minPercent = std::atof(v.c_str());
        } else if (a == "--only" && next(v)) {
            o.only = v;
        } else if (a == "--shots" && next(v)) {
            o.shots = v;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArgs(argc, argv, options)) {
        std::cerr << "usage: vorsk_level_change [--assets DIR] [--data-dir DIR] [--size WxH] [--min PERCENT] "
                     "[--only TILE] [--shots DIR]\n";
        return 2;
    }
    if (options.assets.empty()) {
        const char* env = std::getenv("VORSK_ASSETS");
        options.assets = env ? env : "assets";
    }
    if (options.dataDir.empty())
        options.dataDir = (fs::temp_directory_path() / "vorsk-level-change").string();
    std::string problem;
    auto window = app::Window::Open(options.width, options.height, problem);
    if (!window) {
        std::cerr << "vorsk_level_change: no window (" << problem << ")\n";
        return 2;
    }
    // The game's errors only: a broken scene must not pass as a building that changes nothing.
    const int sink = engine::Log::AddSink([](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) std::cerr << "[E] " << text << "\n";
    });
    PlantRecords(options.dataDir);
    bool ok = false;
    {
        Run run(options, *window);
        ok = run.Boot() && run.Measure();
    }
    engine::Log::RemoveSink(sink);
    fs::remove_all(options.dataDir);
    return ok ? 0 : 1;
}

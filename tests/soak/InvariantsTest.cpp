// The soak's checks on the booted game: quiet on the game as it boots, and each one speaks up when
// the rule it guards is broken by hand.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <sstream>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/lib/Platform.h"
#include "app/lib/ScriptPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "frame/camera/PositionCameraController.h"
#include "game/interaction/DragAndDrop.h"
#include "game/world/ActionArea.h"
#include "game/world/CharacterContext.h"
#include "game/world/SquadManager.h"
#include "game/world/VorskCharactersController.h"
#include "soak/Invariants.h"
#include "soak/Soak.h"
#include "tests/support/TestAssets.h"
#include "ui/windows/BaseWindow.h"

using namespace vorsk;

namespace {

namespace fs = std::filesystem;

std::string Assets() {
    return test::AssetsDir();
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

class SoakChecks : public ::testing::Test {
  protected:
    void SetUp() override {
        _data = fs::temp_directory_path() / ("vorsk-soak-checks-" + std::to_string(::getpid()));
        _game = std::make_unique<soak::BootedGame>(Assets(), _data.string(), 7);
        std::string problem;
        ASSERT_TRUE(_game->Boot(problem)) << problem;
    }
    void TearDown() override {
        _game.reset();
        std::error_code ignored;
        fs::remove_all(_data, ignored);
    }
    engine::Engine& engine() { return _game->engine(); }

    // Plays script lines ("TIME COMMAND ...", times from now) through the script player, as the
    // soak's player does, then runs `after` more seconds.
    void Play(const std::string& lines, double after) {
        std::string text;
        const double now = engine::Time::unscaledTime();
        std::istringstream in(lines);
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) continue;
            const size_t space = line.find(' ');
            text += std::to_string(now + std::stod(line.substr(0, space))) + line.substr(space) + "\n";
        }
        app::ScriptParseResult parsed = app::ParseScript(text, "test");
        ASSERT_TRUE(parsed.ok()) << Joined(parsed.errors);
        app::EngineScriptTarget target(engine());
        app::ScriptPlayer player(parsed.script, target);
        while (!player.finished()) {
            player.Tick(engine::Time::unscaledTime() + 1.0 / 60);
            engine().Step();
        }
        engine().RunFor(after);
    }

    fs::path _data;
    std::unique_ptr<soak::BootedGame> _game;
};

TEST_F(SoakChecks, TheBootedGameKeepsEveryRule) {
    engine().RunFor(10);
    EXPECT_EQ(Joined(soak::Invariants().Check(engine())), "");
}

// ---- each rule, broken by hand ------------------------------------------------------------------

ActionArea* HomeOf(engine::Engine& engine, const std::string& squad) {
    for (auto* s : engine.FindObjectsOfType<SquadManager>())
        if (s->gameObject().name() == squad) return s->BaseArea();
    return nullptr;
}

ActionPoint* Point(ActionArea* area, bool used) {
    if (!area) return nullptr;
    for (auto& p : area->ActionPoints())
        if (p && p->Using == used) return p.get();
    return nullptr;
}

CharacterContext* FirstOf(engine::Engine& engine, const std::string& squad) {
    for (auto* s : engine.FindObjectsOfType<SquadManager>())
        if (s->gameObject().name() == squad && !s->Characters().empty()) return s->Characters().front();
    return nullptr;
}

VorskCharactersController* Controller(engine::Engine&) {
    return engine::FindFirstObjectOfType<VorskCharactersController>();
}

BaseWindow* Shown(engine::Engine& engine, const std::string& name) {
    for (auto* w : engine.FindObjectsOfType<BaseWindow>(true))
        if (w->gameObject().name() == name) return w;
    return nullptr;
}

struct Breach {
    const char* name;
    // Breaks the rule on the booted game; false when the game offers nothing to break it with.
    std::function<bool(engine::Engine&)> corrupt;
    const char* expected;  // part of the report line
};

class SoakBreaches : public SoakChecks, public ::testing::WithParamInterface<Breach> {};

TEST_P(SoakBreaches, AreReported) {
    engine().RunFor(12);  // squads at their posts, visitors under way
    soak::Invariants invariants;
    ASSERT_EQ(Joined(invariants.Check(engine())), "");
    ASSERT_TRUE(GetParam().corrupt(engine())) << "nothing to break";
    EXPECT_THAT(Joined(invariants.Check(engine())), ::testing::HasSubstr(GetParam().expected));
}

const Breach kBreaches[] = {
    {"PointClaimedWithoutManager",
     [](engine::Engine& e) {
         ActionPoint* p = Point(HomeOf(e, "WorkersA"), false);
         if (p) p->Using = true;
         return p != nullptr;
     },
     "Using is true but its manager is none"},
    {"ManagerLeftOnFreedPoint",
     [](engine::Engine& e) {
         ActionPoint* p = Point(HomeOf(e, "WorkersA"), true);
         if (p) p->Using = false;
         return p != nullptr;
     },
     "Using is false but its manager is 'WorkersA_"},
    {"OneCharacterOnTwoPoints",
     [](engine::Engine& e) {
         ActionArea* home = HomeOf(e, "SoldiersA");
         ActionPoint* used = Point(home, true);
         ActionPoint* free = Point(home, false);
         if (!used || !free) return false;
         free->SetManager(used->Manager());
         free->Using = true;
         return true;
     },
     "also holds point"},
    {"SquadPointHeldByAnotherSquad",
     [](engine::Engine& e) {
         ActionPoint* free = Point(HomeOf(e, "WorkersA"), false);
         CharacterContext* soldier = FirstOf(e, "SoldiersA");
         if (!free || !soldier) return false;
         free->SetManager(soldier);
         free->Using = true;
         return true;
     },
     "is in no squad the area holds"},
    {"VisitorPointHeldByASquad",
     [](engine::Engine& e) {
         auto* c = Controller(e);
         CharacterContext* worker = FirstOf(e, "WorkersB");
         if (!c || c->visitorAreas.empty() || !worker) return false;
         ActionPoint* free = Point(c->visitorAreas[0].get(), false);
         if (!free) return false;
         free->SetManager(worker);
         free->Using = true;
         return true;
     },
     "is not a visitor in the scene"},
    {"VisitorsAboveTheLimit",
     [](engine::Engine& e) {
         auto* c = Controller(e);
         if (!c || c->charactersInScene().empty()) return false;
         c->maxCharactersInScene = static_cast<int>(c->charactersInScene().size()) - 1;
         return true;
     },
     "above the limit"},
    {"SquadCharacterLost",
     [](engine::Engine& e) {
         CharacterContext* worker = FirstOf(e, "WorkersA");
         if (worker) worker->transform().SetPosition({std::nanf(""), 0, 0});
         return worker != nullptr;
     },
     "is at a non-finite position"},
    {"SquadInNoArea",
     [](engine::Engine& e) {
         ActionArea* home = HomeOf(e, "WorkersB");
         for (auto* s : e.FindObjectsOfType<SquadManager>())
             if (home && s->gameObject().name() == "WorkersB") return home->Exit(s);
         return false;
     },
     "'WorkersB' is in no area and not dragged"},
    {"CameraOffTheMap",
     [](engine::Engine&) {
         auto* rig = engine::FindFirstObjectOfType<PositionCameraController>();
         if (rig) rig->transform().SetPosition({31043, 0, 19964});
         return rig != nullptr;
     },
     "is outside its view bounds"},
};

INSTANTIATE_TEST_SUITE_P(Rules, SoakBreaches, ::testing::ValuesIn(kBreaches),
                         [](const auto& info) { return std::string(info.param.name); });

// Windows: a popup shown beside the open one is a hand-over for one check, a fault at the next;
// the open one hidden behind the register's back is a fault at once.
TEST_F(SoakChecks, WindowsLeftShownOrHiddenAreReported) {
    engine().RunFor(5);  // the interface is up
    Play("0 click StatisticsButton\n", 2);
    soak::Invariants invariants;
    ASSERT_EQ(Joined(invariants.Check(engine())), "");
    BaseWindow* statistics = Shown(engine(), "StatisticsPopup(Clone)");
    ASSERT_NE(statistics, nullptr);
    ASSERT_TRUE(statistics->gameObject().activeInHierarchy());

    Play("0 tap-object BuildingDistrict4\n", 3);  // the upgrade popup replaces it
    ASSERT_NE(Shown(engine(), "UpgradeBuildPopup(Clone)"), nullptr);
    ASSERT_FALSE(statistics->gameObject().activeInHierarchy());
    ASSERT_EQ(Joined(invariants.Check(engine())), "");

    statistics->gameObject().SetActive(true);
    EXPECT_EQ(Joined(invariants.Check(engine())), "") << "a hand-over is not reported";
    EXPECT_THAT(Joined(invariants.Check(engine())), ::testing::HasSubstr("layer Popup shows 2 windows"));

    statistics->gameObject().SetActive(false);
    Shown(engine(), "UpgradeBuildPopup(Clone)")->gameObject().SetActive(false);
    EXPECT_THAT(Joined(invariants.Check(engine())),
                ::testing::HasSubstr("registers 'UpgradeBuildPopup(Clone)' as open, but it is not shown"));
}

}  // namespace

// ---- scenarios the soak found -------------------------------------------------------------------

namespace {

// Seeds 1-3 of the hour: a squad dragged from its home onto the neighbouring home of its kind.
// The drag enters the neighbour's trigger before it leaves its own, and the late exit used to clear
// the drop target, so the squad went home and also into the neighbour, holding points in both.
TEST_F(SoakChecks, SquadDroppedOnANeighbouringHomeHoldsOnePlace) {
    struct Drop {
        const char* squad;
        const char* character;
        const char* area;
    };
    const Drop drops[] = {{"WorkersA", "WorkersA_0", "BaseWorkersB"},
                          {"WorkersB", "WorkersB_1", "BaseWorkersA"},
                          {"SoldiersB", "SoldiersB_0", "BaseSoldiersA"}};
    engine().RunFor(5);
    soak::Invariants invariants;
    for (const Drop& d : drops) {
        SCOPED_TRACE(d.character);
        Play(std::string("0 drag-object ") + d.character + " " + d.area + " 0.9\n", 3);
        EXPECT_EQ(Joined(invariants.Check(engine())), "");
        SquadManager* squad = nullptr;
        for (auto* s : engine().FindObjectsOfType<SquadManager>())
            if (s->gameObject().name() == d.squad) squad = s;
        ASSERT_NE(squad, nullptr);
        int holders = 0;
        for (auto* a : engine().FindObjectsOfType<ActionArea>()) {
            const auto& held = a->Characters();
            if (std::find(held.begin(), held.end(), static_cast<IDragContext*>(squad)) == held.end())
                continue;
            ++holders;
            EXPECT_EQ(squad->CurrentArea(), a) << "the area holding the squad is its current one";
        }
        EXPECT_EQ(holders, 1);
    }
}

}  // namespace

// ---- touches that never end ---------------------------------------------------------------------

namespace {

SquadManager* SquadNamed(engine::Engine& engine, const std::string& name) {
    for (auto* s : engine.FindObjectsOfType<SquadManager>())
        if (s->gameObject().name() == name) return s;
    return nullptr;
}

DragAndDropItemTranslator* DragOf(engine::Engine& engine, const std::string& squad) {
    SquadManager* s = SquadNamed(engine, squad);
    return s ? dynamic_cast<DragAndDropItemTranslator*>(s->DragAndDrop()) : nullptr;
}

class TouchRecovery : public SoakChecks {
  protected:
    std::string ScreenOf(const std::string& object) {
        app::EngineScriptTarget target(engine());
        std::string problem;
        auto p = target.ObjectScreenPoint(object, problem);
        EXPECT_TRUE(p.has_value()) << problem;
        return p ? std::to_string(p->x) + " " + std::to_string(p->y) : "0 0";
    }
    // Game time in one-second steps, every rule checked after each.
    void HoldsFor(double seconds) {
        soak::Invariants invariants;
        for (double t = 0; t < seconds; t += 1) {
            engine().RunFor(1);
            const std::string broken = Joined(invariants.Check(engine()));
            ASSERT_EQ(broken, "") << "at game time " << engine::Time::time();
        }
    }
    bool CameraLocked() {
        auto* rig = engine::FindFirstObjectOfType<PositionCameraController>();
        return rig && rig->IsInputLocked();
    }
};

// The two ways a press of one character was left without its up while finger 0 pressed again: the
// drag once stayed live for good, scrolling the camera off the map with input locked, and the
// squad stayed in no area.
TEST_F(TouchRecovery, APressWithoutItsUpEnds) {
    engine().RunFor(5);
    const std::string from = ScreenOf("WorkersA_1");
    const std::string cases[] = {
        // Pressed and dragged to the screen's corner, then another character tapped.
        "0 touch-down 0 " + from + "\n0.2 touch-move 0 " + from + "\n0.4 touch-move 0 5 5\n" +
            "0.6 touch-move 0 2 2\n1.0 tap-object WorkersA_0\n",
        // Two drags of finger 0 overlapping: the first's up is the second's.
        std::string("0 drag-object WorkersA_1 VisitorSpawnEast 2.0\n") +
            "0.5 drag-object WorkersA_0 BuildingHotelRadiationArea 1.0\n",
    };
    for (const std::string& lines : cases) {
        SCOPED_TRACE(lines);
        Play(lines, 1);
        DragAndDropItemTranslator* drag = DragOf(engine(), "WorkersA");
        ASSERT_NE(drag, nullptr);
        EXPECT_FALSE(drag->IsDrag());
        EXPECT_FALSE(CameraLocked()) << "input stays locked after the drag";
        HoldsFor(300);
    }
}

struct DragEnd {
    const char* name;
    std::function<void(engine::Engine&)> cause;
    std::function<void(engine::Engine&)> undo;  // may be empty
    bool secondDragLive;                        // the cause is a new drag of the same squad
};

class DragEndCauses : public TouchRecovery, public ::testing::WithParamInterface<DragEnd> {};

// A finger on a worker that moves and then stays down: whatever ends the drag, the squad is
// left in one area and the camera's input is free again.
TEST_P(DragEndCauses, EndTheDragAndLeaveTheSquadInAnArea) {
    engine().RunFor(5);
    Play(
        "0 touch-down 0 " + ScreenOf("WorkersA_0") + "\n0.3 touch-move 0 640 300\n0.6 touch-move 0 600 320\n",
        0.5);
    DragAndDropItemTranslator* drag = DragOf(engine(), "WorkersA");
    ASSERT_NE(drag, nullptr);
    ASSERT_TRUE(drag->IsDrag()) << "the finger is down on the worker";
    ASSERT_TRUE(CameraLocked());

    GetParam().cause(engine());
    engine().RunFor(0.5);
    auto handlers = SquadNamed(engine(), "WorkersA")->Characters();
    EXPECT_FALSE(handlers[0]->DragAndDrop()->IsDrag);
    EXPECT_EQ(drag->IsDrag(), GetParam().secondDragLive);
    if (!GetParam().secondDragLive) {
        EXPECT_FALSE(CameraLocked());
        EXPECT_NE(SquadNamed(engine(), "WorkersA")->CurrentArea(), nullptr);
    }
    if (GetParam().undo) GetParam().undo(engine());
    Play("0 touch-up 0 600 320\n", 0.5);
    EXPECT_FALSE(drag->IsDrag());
    HoldsFor(60);
}

const DragEnd kDragEnds[] = {
    {"PointerNoLongerReported", [](engine::Engine&) { engine::Input::Reset(); }, nullptr, false},
    {"PointerPressesElsewhere",
     [](engine::Engine&) {
         engine::Input::QueueTouch(0, {640, 700}, engine::TouchPhase::Began);
     },
     nullptr, false},
    {"FocusLost", [](engine::Engine& e) { e.application().NotifyFocus(false); },
     [](engine::Engine& e) { e.application().NotifyFocus(true); }, false},
    {"Paused", [](engine::Engine& e) { e.application().NotifyPause(true); },
     [](engine::Engine& e) { e.application().NotifyPause(false); }, false},
    {"SecondDragOfTheSquad",
     [](engine::Engine& e) {
         app::EngineScriptTarget target(e);
         std::string problem;
         if (auto p = target.ObjectScreenPoint("WorkersA_1", problem))
             engine::Input::QueueTouch(0, *p, engine::TouchPhase::Began);
     },
     nullptr, true},
};

INSTANTIATE_TEST_SUITE_P(Causes, DragEndCauses, ::testing::ValuesIn(kDragEnds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

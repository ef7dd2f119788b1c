/*
 * Plays short text scripts against a stepped engine and compares what the player did with expected
 * lines that start with a frame number. The first tests send the player's calls to a recording
 * target, which notes them in order and answers object lookups from a map. The frame loop sets the
 * frame tag, ticks the player and only then steps the engine, so a command's effects belong to the
 * frame about to run. Log captures check the warnings and errors, which carry the script's name
 * and line. The last tests use the engine-backed target, with real input, cameras, colliders and
 * user interface.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/lib/Platform.h"
#include "app/lib/ScriptPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPoint.h"
#include "engine/core/Time.h"
#include "engine/input/DropReport.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

using namespace app;

namespace {

// Records what the script does, each entry tagged with the frame it lands on.
struct Recorder : IScriptTarget {
    // Set by RunFrames before each Tick. Time::frameCount() is still one behind while the player
    // runs, so Note can't read it directly.
    int64_t frame = 0;
    std::vector<std::string> events;
    // Screen points by exact name. A name left out of the map makes the lookup fail, which is how
    // a test plays a missing object.
    std::map<std::string, engine::Vector2> objects;

    void Note(const std::string& text) { events.push_back(std::to_string(frame) + " " + text); }
    void Touch(int id, engine::Vector2 p, ScriptTouch phase) override {
        // Indexed by the numeric value of the phase, so the order here has to match the
        // enumerators of ScriptTouch.
        static const char* names[] = {"down", "move", "up"};
        std::ostringstream s;
        // Five significant digits keep the expected text short: 133.3333 prints as 133.33, while a
        // whole 200 still prints as 200.
        s.precision(5);
        s << names[static_cast<int>(phase)] << " " << id << " " << p.x << " " << p.y;
        Note(s.str());
    }
    // The cast drops any fraction, so a script that turns the wheel by 2.5 would be recorded as 2.
    void Wheel(float d) override { Note("wheel " + std::to_string(static_cast<int>(d))); }
    void Key(const std::string& name, bool down) override { Note("key " + name + (down ? " down" : " up")); }
    void Focus(bool f) override { Note(std::string("focus ") + (f ? "true" : "false")); }
    void Pause(bool p) override { Note(std::string("pause ") + (p ? "true" : "false")); }
    void Dump(const std::string& file) override { Note("dump " + file); }
    void Quit() override { Note("quit"); }
    // The call is noted before the outcome is decided, so a failing cheat shows up in the events
    // as well. Only the id "broken" fails.
    bool Cheat(const std::string& id, const std::vector<std::string>& args, std::string& error) override {
        std::string text = "cheat " + id;
        for (const auto& a : args) text += " " + a;
        Note(text);
        if (id == "broken") error = "no registered cheat broken";
        return id != "broken";
    }
    // The text put in problem is what the player's warning ends with, after the script name, the
    // line and the command.
    std::optional<engine::Vector2> ObjectScreenPoint(const std::string& name, std::string& problem) override {
        auto it = objects.find(name);
        if (it == objects.end()) {
            problem = "no active object \"" + name + "\"";
            return std::nullopt;
        }
        return it->second;
    }
};

// Runs frames as the app does: the script's events for a frame are queued just before it.
void RunFrames(engine::Engine& engine, ScriptPlayer& player, Recorder& rec, int frames, double dt) {
    for (int i = 0; i < frames; ++i) {
        // frameCount() counts the frames already run, so the one Step is about to run is one
        // higher. Tick gets the time at which that frame ends: with steps of 1/60 s, the 30th call
        // passes 29/60 + 1/60 = 0.5 s.
        rec.frame = engine::Time::frameCount() + 1;
        player.Tick(engine::Time::unscaledTime() + dt);
        engine.Step(dt);
    }
}

// Runs one script on a new engine and returns the recorded events. The frame count must be large
// enough for the last gesture to be released, because the player is expected to be finished at the
// end. Expected frame numbers start from 1 in each call, which relies on a new Engine starting the
// clock afresh.
std::vector<std::string> Play(const std::string& text, int frames, double dt = 1.0 / 60.0,
                              std::map<std::string, engine::Vector2> objects = {}) {
    engine::Engine engine;
    ScriptParseResult parsed = ParseScript(text, "s.txt");
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which doesn't compile in a
    // function that returns one.
    EXPECT_TRUE(parsed.ok());
    Recorder rec;
    rec.objects = std::move(objects);
    ScriptPlayer player(parsed.script, rec);
    RunFrames(engine, player, rec, frames, dt);
    EXPECT_TRUE(player.finished());
    return rec.events;
}

using Events = std::vector<std::string>;

TEST(ScriptPlayer, TapIsDownThenUpATenthLater) {
    // Frame 30 ends at 0.5 s; the up is due at 0.6 s, frame 36.
    EXPECT_EQ(Play("0.5 tap 10 20\n", 60), (Events{"30 down 0 10 20", "36 up 0 10 20"}));
}

TEST(ScriptPlayer, CommandBetweenFramesRunsOnTheFirstFrameAfterIt) {
    // 0.51 s lies between the end of frame 30 (0.5 s) and the end of frame 31 (0.5167 s), so frame
    // 31 is the first whose time has reached it.
    EXPECT_EQ(Play("0.51 wheel 2\n", 60), (Events{"31 wheel 2"}));
}

TEST(ScriptPlayer, TapOnACoarseStepStillSpansTwoFrames) {
    // A step of 0.25 s is longer than the tenth of a second a tap lasts. The down lands on frame 1
    // at 0.25 s and the up, due at 0.35 s, on frame 2 at 0.5 s. Both in one frame would leave no
    // frame in which the finger is held.
    EXPECT_EQ(Play("0.25 tap 5 5\n", 4, 0.25), (Events{"1 down 0 5 5", "2 up 0 5 5"}));
}

TEST(ScriptPlayer, DragMovesOncePerFrameAndLiftsTheFrameAfterArriving) {
    // The drag lasts 0.05 s, three frames of 1/60 s, so each move covers a third of the way: x
    // goes 100, 133.33, 166.67, 200 and y goes 100, 200, 300, 400. The up has frame 64 to itself,
    // at the point reached on frame 63.
    EXPECT_EQ(Play("1 drag 100 100 200 400 0.05\n", 70),
              (Events{"60 down 0 100 100", "61 move 0 133.33 200", "62 move 0 166.67 300",
                      "63 move 0 200 400", "64 up 0 200 400"}));
}

TEST(ScriptPlayer, ZeroLengthDragArrivesOnTheNextFrame) {
    // A duration of zero must not divide by zero or fold the phases together: down, arrival and up
    // still take a frame each.
    EXPECT_EQ(Play("0 drag 1 2 3 4 0\n", 10), (Events{"1 down 0 1 2", "2 move 0 3 4", "3 up 0 3 4"}));
}

TEST(ScriptPlayer, RawTouchesAndPassThroughCommands) {
    // Commands that share a time run on the same frame in script order, as the two at 0.3 s and
    // the three at 0.5 s show. A single key command gives two events, the press on frame 18 and
    // the release on frame 19.
    const std::string text =
        "0.1 touch-down 2 5 6\n"
        "0.2 touch-move 2 7 8\n"
        "0.3 touch-up 2 7 8\n"
        "0.3 key space\n"
        "0.5 focus false\n"
        "0.5 pause true\n"
        "0.5 dump out.json\n"
        "1 quit\n";
    EXPECT_EQ(Play(text, 60),
              (Events{"6 down 2 5 6", "12 move 2 7 8", "18 up 2 7 8", "18 key space down", "19 key space up",
                      "30 focus false", "30 pause true", "30 dump out.json", "60 quit"}));
}

TEST(ScriptPlayer, ObjectsAreAimedAtWhenTheirTimeComes) {
    std::map<std::string, engine::Vector2> objects = {{"Worker", {10, 10}}, {"Map/Hotel", {40, 10}}};
    // The tap's up lands on frame 6 because its tenth of a second counts from the written time 0.
    // Counted from the end of frame 1, it would be due at 0.1167 s, on frame 7. The drag goes from
    // x 10 to 40 in three moves of 10.
    EXPECT_EQ(Play("0 tap-object Worker\n0.5 drag-object Worker Map/Hotel 0.05\n", 60, 1.0 / 60.0, objects),
              (Events{"1 down 0 10 10", "6 up 0 10 10", "30 down 0 10 10", "31 move 0 20 10",
                      "32 move 0 30 10", "33 move 0 40 10", "34 up 0 40 10"}));
}

TEST(ScriptPlayer, MissingObjectIsAWarningWithTheLine) {
    engine::LogCapture log;
    EXPECT_EQ(
        Play("# x\n0 tap-object Nope\n0 drag-object Worker Gone 1\n", 10, 1.0 / 60.0, {{"Worker", {1, 1}}}),
        Events{});
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
              (std::vector<std::string>{"s.txt:2: tap-object: no active object \"Nope\"",
                                        "s.txt:3: drag-object: no active object \"Gone\""}));
}

// The game decides each drop while the frame of the release runs; this one refuses or takes
// whatever lands on `refusing` and reports drops of other touches, or late, as asked.
struct DropGame : Recorder {
    // Not owned. The player needs its target when it is built, so this pointer can only be set
    // afterwards. It must be set before the first release, because Touch uses it without a check.
    ScriptPlayer* player = nullptr;
    std::vector<engine::DropResult> later;  // reported at the start of the next frame's touch
    void Touch(int id, engine::Vector2 p, ScriptTouch phase) override {
        Recorder::Touch(id, p, phase);
        if (phase != ScriptTouch::Up) return;
        engine::DropResult r;
        r.pointerId = id;
        r.position = p;
        r.taken = p.x < 100;  // areas stand on the left
        r.what = r.taken ? "Workers into Work" : "no area takes Workers here";
        // This runs inside the player's own Tick, while the player is still delivering the up. The
        // player must therefore know which command released the touch before it calls Touch.
        player->Dropped(r);
    }
};

TEST(ScriptPlayer, ADragThatEndsOnNoAreaIsAWarningWithItsLine) {
    struct Case {
        const char* script;
        std::vector<std::string> warnings;
    } cases[] = {
        {"0 drag-object Worker Field 0.05\n",
         {"s.txt:1: drag-object: the drag ended on no area (no area takes Workers here)"}},
        {"# taken\n0 drag-object Worker Work 0.05\n", {}},
        {"0 drag 10 10 300 10 0.05\n0.5 drag 10 10 50 10 0.05\n",
         {"s.txt:1: drag: the drag ended on no area (no area takes Workers here)"}},
        {"0 touch-down 3 10 10\n0.1 touch-move 3 300 10\n0.2 touch-up 3 300 10\n",
         {"s.txt:3: touch-up: the drag ended on no area (no area takes Workers here)"}},
        {"0 tap-object Field\n",
         {"s.txt:1: tap-object: the drag ended on no area (no area takes Workers here)"}},
    };
    for (const Case& c : cases) {
        // A new engine and log for each case restart the frame count and keep the warnings of one
        // script out of the next.
        engine::Engine engine;
        engine::LogCapture log;
        DropGame game;
        game.objects = {{"Worker", {10, 10}}, {"Work", {50, 10}}, {"Field", {400, 10}}};
        ScriptPlayer player(ParseScript(c.script, "s.txt").script, game);
        game.player = &player;
        // Sixty frames are one second, enough for the second drag of the third case, which starts
        // at 0.5 s, to be released.
        RunFrames(engine, player, game, 60, 1.0 / 60.0);
        EXPECT_EQ(log.Texts(engine::LogLevel::Warning), c.warnings) << c.script;
    }
}

TEST(ScriptPlayer, ADropIsTiedToItsTouchAndItsFrame) {
    engine::Engine engine;
    engine::LogCapture log;
    Recorder rec;
    // The drag goes down on frame 1, arrives on frame 2 (0.0333 s is past 0.02 s) and lifts on
    // frame 3. The separate touch-up of finger 4 at 0.2 s falls on frame 12.
    ScriptPlayer player(ParseScript("0 drag 10 10 300 10 0.02\n0.2 touch-up 4 1 1\n", "s.txt").script, rec);
    // Only the reason is filled in. The other fields keep their defaults, and a result left this
    // way counts as not taken.
    engine::DropResult refused;
    refused.what = "no area takes Soldiers here";
    auto warnings = [&] { return log.Texts(engine::LogLevel::Warning); };
    RunFrames(engine, player, rec, 1, 1.0 / 60.0);
    player.Dropped(refused);  // the drag is still held: not the script's release
    EXPECT_TRUE(warnings().empty());
    RunFrames(engine, player, rec, 2, 1.0 / 60.0);  // frame 3 lifts it
    refused.pointerId = 7;                          // another finger
    player.Dropped(refused);
    EXPECT_TRUE(warnings().empty());
    refused.pointerId = 0;
    // Told after the engine has stepped the frame of the release, which is still in time to be
    // matched with it. The first match uses the release up, so the repeated call adds nothing.
    player.Dropped(refused);
    player.Dropped(refused);  // one release, one warning
    EXPECT_EQ(
        warnings(),
        (std::vector<std::string>{"s.txt:1: drag: the drag ended on no area (no area takes Soldiers here)"}));
    // A drop told two frames after its release is not laid to it.
    RunFrames(engine, player, rec, 11, 1.0 / 60.0);  // frame 12 lifts touch 4
    // Makes sure the release really happened on frame 12. Without it, the last check would also
    // pass if touch 4 had never been lifted.
    ASSERT_EQ(rec.events.back(), "12 up 4 1 1");
    RunFrames(engine, player, rec, 2, 1.0 / 60.0);
    refused.pointerId = 4;
    player.Dropped(refused);
    // The one warning is still the drag's from before; the late report for touch 4 added none.
    EXPECT_EQ(warnings().size(), 1u);
}

TEST(ScriptPlayer, ADragFromOrToAnObjectOffTheScreenIsAWarning) {
    // On a portrait screen of 720 by 1280, x = -124 is past the left edge and y = 1400 past the
    // top one. Each end gets its own warning, so a bad start doesn't hide a bad destination.
    engine::Screen::SetSize(720, 1280);
    engine::LogCapture log;
    Play("0 drag-object WorkersA_0 Hotel 0.05\n", 10, 1.0 / 60.0,
         {{"WorkersA_0", {-124, 300}}, {"Hotel", {300, 1400}}});
    EXPECT_EQ(
        log.Texts(engine::LogLevel::Warning),
        (std::vector<std::string>{"s.txt:1: drag-object: \"WorkersA_0\" is off the screen at (-124, 300)",
                                  "s.txt:1: drag-object: \"Hotel\" is off the screen at (300, 1400)"}));
    // The screen size is static and outlives the engine that Play creates, so it is set back for
    // the tests that run later.
    engine::Screen::SetSize(1280, 720);
}

TEST(ScriptPlayer, FailingCheatIsAnErrorWithItsIdAndTheScriptGoesOn) {
    engine::LogCapture log;
    // Both cheats are due at 0 s and run on frame 1. The wheel at 0.02 s comes after the end of
    // frame 1 (0.0167 s) and runs on frame 2, which shows that the failure didn't stop the script.
    EXPECT_EQ(Play("0 cheat money 500\n0 cheat broken\n0.02 wheel 1\n", 5),
              (Events{"1 cheat money 500", "1 cheat broken", "2 wheel 1"}));
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              (std::vector<std::string>{"s.txt:2: cheat broken failed: no registered cheat broken"}));
}

TEST(ScriptPlayer, NotFinishedWhileAGestureIsGoing) {
    engine::Engine engine;
    Recorder rec;
    ScriptPlayer player(ParseScript("0 drag 0 0 1 1 0.5\n", "s").script, rec);
    // The only command has started, but its drag arrives around frame 30 and lifts a frame later.
    // An empty command list is therefore not enough for finished(); the finger has to be up too.
    RunFrames(engine, player, rec, 30, 1.0 / 60.0);
    EXPECT_FALSE(player.finished());
    RunFrames(engine, player, rec, 2, 1.0 / 60.0);
    EXPECT_TRUE(player.finished());
}

// Through the real input queue: a scripted tap reads Began, Stationary..., Ended in the frames.
struct TouchWatcher : engine::Component {
    // Points at a vector owned by the test. Update writes through it without a check, so it must
    // be set before the first Step.
    std::vector<std::string>* seen = nullptr;
    void Update() override {
        for (const engine::Touch& t : engine::Input::touches())
            seen->push_back(std::to_string(engine::Time::frameCount()) + " " +
                            engine::TouchPhaseName(t.phase));
    }
};

TEST(EngineScriptTarget, TapReachesInputAsATouch) {
    engine::Engine engine;
    engine::Input::Install(engine);
    engine::Input::SetMouseIsTouch(false);
    std::vector<std::string> seen;
    engine::GameObject::Create("Watcher")->AddComponent<TouchWatcher>()->seen = &seen;

    EngineScriptTarget target(engine);
    ScriptPlayer player(ParseScript("0.05 tap 10 20\n", "s").script, target);
    for (int i = 0; i < 12; ++i) {
        // The time passed here must match the length of a default Step, or the script and the
        // engine would drift apart. Ticking first puts the touch in the queue before the frame
        // that should read it: the down at 0.05 s is seen on frame 3 and the up at 0.15 s on frame
        // 9.
        player.Tick(engine::Time::unscaledTime() + 1.0 / 60.0);
        engine.Step();
    }
    // Fatal, because front() and back() on an empty vector are undefined.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "3 " + std::string(engine::TouchPhaseName(engine::TouchPhase::Began)));
    EXPECT_EQ(seen.back(), "9 " + std::string(engine::TouchPhaseName(engine::TouchPhase::Ended)));
}

TEST(EngineScriptTarget, ObjectScreenPointProjectsThroughTheMainCamera) {
    engine::Engine engine;
    engine::Screen::SetSize(1280, 720);
    EngineScriptTarget target(engine);
    std::string problem;
    // Ten units straight ahead of a camera left at the origin, so it projects to the middle of the
    // 1280 by 720 screen, (640, 360). The first lookup comes before any camera exists and has to
    // fail with a reason.
    engine::GameObject::Create("Hotel")->transform().SetPosition({0, 0, 10});
    EXPECT_FALSE(target.ObjectScreenPoint("Hotel", problem));
    EXPECT_EQ(problem, "no main camera to find \"Hotel\" on the screen");

    engine::GameObject* cam = engine::GameObject::Create("Camera");
    cam->AddComponent<engine::Camera>();
    // The target finds its camera by this tag; the Camera component alone doesn't make it the main
    // one.
    cam->SetTag(engine::Camera::kMainCameraTag);
    auto p = target.ObjectScreenPoint("Hotel", problem);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 640, 1e-3);
    EXPECT_NEAR(p->y, 360, 1e-3);

    engine::GameObject::Create("Behind")->transform().SetPosition({0, 0, -5});
    EXPECT_FALSE(target.ObjectScreenPoint("Behind", problem));
    EXPECT_EQ(problem, "\"Behind\" is behind the main camera");

    // With a collider the aim is its bounds centre, not the object's position.
    InstallColliderAimPoint();
    engine::GameObject* hotel2 = engine::GameObject::Create("Tower");
    hotel2->transform().SetPosition({0, 0, 10});
    auto* box = hotel2->AddComponent<engine::BoxCollider>();
    // The box sits two units above the object, so an aim above y = 360 proves that the collider
    // was used. Screen y grows upwards here.
    box->SetCenter({0, 2, 0});
    auto aimed = target.ObjectScreenPoint("Tower", problem);
    ASSERT_TRUE(aimed);
    EXPECT_NEAR(aimed->x, 640, 1e-3);
    EXPECT_GT(aimed->y, 360 + 1);
    // A trigger volume on the same object does not take the aim from the solid box.
    auto* volume = hotel2->AddComponent<engine::BoxCollider>();
    volume->SetIsTrigger(true);
    volume->SetCenter({0, -2, 0});
    EXPECT_NEAR(target.ObjectScreenPoint("Tower", problem)->y, aimed->y, 1e-3);
    // Switching the boxes off one by one shows the order of choice: the solid box first, then the
    // trigger volume two units below, and the object's own position when no collider is enabled.
    box->SetEnabled(false);
    EXPECT_LT(target.ObjectScreenPoint("Tower", problem)->y, 360 - 1);
    volume->SetEnabled(false);
    EXPECT_NEAR(target.ObjectScreenPoint("Tower", problem)->y, 360, 1e-3);
    // The resolver is global, so it is cleared to keep collider aiming out of other tests.
    engine::SetObjectPointResolver(nullptr);

    engine::GameObject* hidden = engine::GameObject::Create("Hidden");
    hidden->SetActive(false);
    // An inactive object gives the same message as one that doesn't exist.
    EXPECT_FALSE(target.ObjectScreenPoint("Hidden", problem));
    EXPECT_EQ(problem, "no active object \"Hidden\"");
}

}  // namespace

namespace {

TEST(EngineScriptTarget, ClickFindsUIElementsByNamePathAndIndexAndPressesThem) {
    engine::Engine engine;
    engine::Screen::SetSize(1280, 720);
    engine::Input::Install(engine);
    engine::Input::SetMouseIsTouch(false);
    // The clicks go the whole way from touch input through the event system and the canvas's
    // raycaster to the button, so each of these has to be set up.
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    auto* canvas =
        engine::RectTransform::CreateUIObject("Popup")->gameObject().AddComponent<engine::Canvas>();
    canvas->gameObject().AddComponent<engine::GraphicRaycaster>();
    engine::RectTransform* list = engine::RectTransform::CreateUIObject("List", &canvas->transform());
    int clicks[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        engine::RectTransform* item = engine::RectTransform::CreateUIObject("Item", list);
        item->SetSizeDelta({100, 40});
        // The items are 40 high and 50 apart, so they don't overlap and a click can hit only one.
        // Item 0 is at the screen centre, y = 360, and item 1 at 360 - 50 = 310.
        item->SetAnchoredPosition({0, i * -50.0f});
        item->gameObject().AddComponent<engine::Image>();
        // The index is captured by value because the loop variable is gone when the click arrives;
        // the counters are captured by reference so the test can read them.
        item->gameObject().AddComponent<engine::Button>()->onClick.AddListener([&clicks, i] { ++clicks[i]; });
    }

    EngineScriptTarget target(engine);
    std::string problem;
    // The index in brackets starts at zero and counts elements of the same name, so Item[1] is the
    // second. An index past the end, one that isn't a number and a wrong parent in the path all
    // find nothing.
    auto second = target.UIScreenPoint("List/Item[1]", problem);
    ASSERT_TRUE(second) << problem;
    EXPECT_NEAR(second->x, 640, 1e-3);
    EXPECT_NEAR(second->y, 310, 1e-3);
    EXPECT_FALSE(target.UIScreenPoint("Item[2]", problem));
    EXPECT_EQ(problem, "no active user-interface element \"Item[2]\"");
    EXPECT_FALSE(target.UIScreenPoint("Item[x]", problem));
    EXPECT_FALSE(target.UIScreenPoint("Other/Item", problem));

    // The clicks are far enough apart for the first to be released before the second begins. A
    // name without an index picks the first match, so each button ends with exactly one click.
    ScriptPlayer player(ParseScript("0.05 click Item[1]\n0.5 click Item\n", "s").script, target);
    for (int i = 0; i < 60; ++i) {
        player.Tick(engine::Time::unscaledTime() + 1.0 / 60.0);
        engine.Step();
    }
    EXPECT_EQ(clicks[0], 1);
    EXPECT_EQ(clicks[1], 1);
}

}  // namespace

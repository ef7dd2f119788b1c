/*
 * Feeds script text to ParseScript and checks the commands, their order and the errors. A script
 * line holds a time, a command word and its arguments, with quotes around names that contain
 * blanks. Good single lines go through ParseOne; bad ones are compared with the full "file:line:
 * message" text. The parser gathers errors instead of stopping at the first, so one result can
 * hold both commands and errors.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/lib/Script.h"

using namespace app;

namespace {

// For lines that must give exactly one command and no error. The EXPECTs do not end the test, so a
// line that yields nothing returns a default command instead of indexing an empty vector.
ScriptCommand ParseOne(const std::string& line) {
    ScriptParseResult r = ParseScript(line, "s.txt");
    EXPECT_TRUE(r.ok()) << line << ": " << (r.errors.empty() ? "" : r.errors[0]);
    EXPECT_EQ(r.script.commands.size(), 1u) << line;
    return r.script.commands.empty() ? ScriptCommand{} : r.script.commands[0];
}

TEST(ScriptParser, EveryCommand) {
    struct Case {
        std::string line;
        ScriptCommandKind kind;
    };
    // Pairs each command word with its kind, using the fewest arguments that make a valid line. A
    // new command needs its own row.
    const std::vector<Case> cases = {
        {"0.5 touch-down 1 10 20", ScriptCommandKind::TouchDown},
        {"0.5 touch-move 1 10 20", ScriptCommandKind::TouchMove},
        {"0.5 touch-up 1 10 20", ScriptCommandKind::TouchUp},
        {"0.5 tap 10 20", ScriptCommandKind::Tap},
        {"0.5 drag 10 20 30 40 0.25", ScriptCommandKind::Drag},
        {"0.5 tap-object Hotel", ScriptCommandKind::TapObject},
        {"0.5 drag-object Worker Hotel 1", ScriptCommandKind::DragObject},
        {"0.5 wheel -3", ScriptCommandKind::Wheel},
        {"0.5 key escape", ScriptCommandKind::Key},
        {"0.5 focus false", ScriptCommandKind::Focus},
        {"0.5 pause true", ScriptCommandKind::Pause},
        {"0.5 dump out.json", ScriptCommandKind::Dump},
        {"0.5 quit", ScriptCommandKind::Quit},
        {"0.5 cheat money 500", ScriptCommandKind::Cheat},
        {"0.5 click \"Buy Button\"", ScriptCommandKind::Click},
        {"0.5 set-slider MusicVolume 0.3", ScriptCommandKind::SetSlider},
    };
    for (const Case& c : cases) {
        ScriptCommand cmd = ParseOne(c.line);
        EXPECT_EQ(cmd.kind, c.kind) << c.line;
        EXPECT_DOUBLE_EQ(cmd.time, 0.5) << c.line;
        // Lines count from 1, the way the error messages give them.
        EXPECT_EQ(cmd.line, 1) << c.line;
    }
}

TEST(ScriptParser, Arguments) {
    // All commands share one struct, so the fields serve several of them: a touch keeps its point
    // in `from`, where a drag keeps its start.
    ScriptCommand touch = ParseOne("1 touch-move 3 12.5 -4");
    EXPECT_EQ(touch.touchId, 3);
    EXPECT_FLOAT_EQ(touch.from.x, 12.5f);
    EXPECT_FLOAT_EQ(touch.from.y, -4.0f);

    ScriptCommand drag = ParseOne("2 drag 1 2 3 4 0.75");
    EXPECT_EQ(drag.from, engine::Vector2(1, 2));
    EXPECT_EQ(drag.to, engine::Vector2(3, 4));
    EXPECT_DOUBLE_EQ(drag.duration, 0.75);

    // The quotes let the name hold a blank and are not part of it; the slash stays as written. A
    // duration of 0 is accepted, while a negative one is refused.
    ScriptCommand dragObject = ParseOne("2 drag-object \"Squad 1/Worker\" Hotel 0");
    EXPECT_EQ(dragObject.name, "Squad 1/Worker");
    EXPECT_EQ(dragObject.toName, "Hotel");
    EXPECT_DOUBLE_EQ(dragObject.duration, 0.0);

    // `delta` carries the wheel's movement here and the slider's value further down.
    EXPECT_FLOAT_EQ(ParseOne("0 wheel 2.5").delta, 2.5f);
    // Key names are the ones a window reports for its keys, in lower case.
    for (const char* key : {"escape", "space", "a", "z", "0", "f1", "f12", "return", "tab", "backspace", "up",
                            "left shift", "left ctrl", "right alt", "pagedown", "keypad 5", "-", "/"})
        EXPECT_EQ(ParseOne("0 key \"" + std::string(key) + "\"").name, key);
    EXPECT_TRUE(ParseOne("0 pause true").flag);
    EXPECT_FALSE(ParseOne("0 focus false").flag);
    EXPECT_EQ(ParseOne("0 dump -").name, "-");

    // The first word after `cheat` is the name and the rest stay text: the quoted 1.5 arrives as a
    // string without its quotes, not as a number.
    ScriptCommand cheat = ParseOne("3 cheat DemoCheatsUser/coins_add \"1.5\" two");
    EXPECT_EQ(cheat.name, "DemoCheatsUser/coins_add");
    EXPECT_EQ(cheat.args, (std::vector<std::string>{"1.5", "two"}));
    // The # is inside a word, so it belongs to the id and does not start a comment.
    EXPECT_TRUE(ParseOne("0 cheat change_eff#1").args.empty());

    ScriptCommand slider = ParseOne("4 set-slider \"Settings/Music Volume\" 0.25");
    EXPECT_EQ(slider.name, "Settings/Music Volume");
    EXPECT_FLOAT_EQ(slider.delta, 0.25f);
}

TEST(ScriptParser, QuotesCommentsAndBlankLines) {
    const std::string text =
        "# a replay\n"
        "\n"
        "   \t\n"
        "1 tap-object \"Ferris Wheel\"   # the big one\n"
        "2 tap-object \"Hash # Inside\"\n"
        "3\ttap-object Map/Hotel\r\n"
        "4 quit#not a comment start since it is glued\n";
    ScriptParseResult r = ParseScript(text, "s.txt");
    ASSERT_EQ(r.errors.size(), 1u);
    // As in a shell, '#' starts a comment only at the start of a word.
    EXPECT_EQ(r.errors[0], "s.txt:7: unknown command \"quit#not\"");
    ASSERT_EQ(r.script.commands.size(), 3u);
    EXPECT_EQ(r.script.commands[0].name, "Ferris Wheel");
    EXPECT_EQ(r.script.commands[0].line, 4);
    EXPECT_EQ(r.script.commands[1].name, "Hash # Inside");
    EXPECT_EQ(r.script.commands[2].name, "Map/Hotel");
    EXPECT_EQ(r.script.commands[2].line, 6);
}

TEST(ScriptParser, SortsByTimeKeepingLineOrderForTies) {
    ScriptParseResult r = ParseScript("2 quit\n1 key a\n1 key b\n0 wheel 1\n", "s.txt");
    ASSERT_TRUE(r.ok());
    std::vector<int> lines;
    for (auto& c : r.script.commands) lines.push_back(c.line);
    EXPECT_EQ(lines, (std::vector<int>{4, 2, 3, 1}));
    EXPECT_TRUE(r.script.hasQuit());
}

TEST(ScriptParser, EndTimeCoversTapsAndDrags) {
    // The end is when the last action finishes, not when it starts: a tap adds kTapSeconds, and a
    // drag that starts at 1 and lasts 2 ends at 3. An empty script ends at 0.
    EXPECT_DOUBLE_EQ(ParseScript("1 tap 0 0\n", "s").script.endTime(), 1.0 + kTapSeconds);
    EXPECT_DOUBLE_EQ(ParseScript("1 drag 0 0 1 1 2\n0.5 key a\n", "s").script.endTime(), 3.0);
    EXPECT_DOUBLE_EQ(ParseScript("", "s").script.endTime(), 0.0);
    EXPECT_FALSE(ParseScript("1 key a\n", "s").script.hasQuit());
}

TEST(ScriptParser, BadLinesNameFileAndLine) {
    struct Case {
        std::string line;
        std::string error;
    };
    // A line without a time has its first word read as one, so `tap 10 20` reports a bad time and
    // not a bad command. A quoted word is not taken as a command, which is why "tap" in quotes is
    // unknown.
    const std::vector<Case> cases = {
        {"1 tpa 10 20", "unknown command \"tpa\""},
        {"x tap 10 20", "bad time \"x\""},
        {"-1 tap 10 20", "time must not be negative"},
        {"1.5", "missing command after the time"},
        {"tap 10 20", "bad time \"tap\""},
        {"1 tap 10", "tap takes 2 arguments (X Y), got 1"},
        {"1 tap 10 20 30", "tap takes 2 arguments (X Y), got 3"},
        {"1 tap 10 abc", "bad Y \"abc\""},
        {"1 tap nan 3", "bad X \"nan\""},
        {"1 drag 0 0 1 1 -2", "duration must not be negative"},
        {"1 drag 0 0 1 1", "drag takes 5 arguments (X1 Y1 X2 Y2 DURATION), got 4"},
        {"1 touch-down -1 0 0", "bad touch id \"-1\" (a whole number from 0)"},
        {"1 touch-down 1.5 0 0", "bad touch id \"1.5\" (a whole number from 0)"},
        {"1 tap-object \"Ferris Wheel", "unterminated quote"},
        {"1 tap-object \"\"", "tap-object needs a non-empty name"},
        {"1 tap-object \"A\"B", "expected a blank after the closing quote"},
        {"1 tap-object A\"B\"", "a quote inside a word"},
        {"1 drag-object A B", "drag-object takes 3 arguments (NAME TO_NAME DURATION), got 2"},
        {"1 focus yes", "focus takes true or false, got \"yes\""},
        {"1 pause 1", "pause takes true or false, got \"1\""},
        {"1 wheel up", "bad wheel delta \"up\""},
        {"1 quit now", "quit takes no arguments"},
        {"1 dump", "dump takes 1 argument (FILE), got 0"},
        {"1 \"tap\" 1 2", "unknown command \"tap\""},
        {"1 cheat", "cheat takes at least 1 argument (ID ARGS...), got 0"},
        {"1 cheat \"\"", "cheat needs a non-empty name"},
        {"1 key notakey", "unknown key \"notakey\" (names as in `escape`, `space`, `a`, `left shift`)"},
        {"1 key \"\"", "unknown key \"\" (names as in `escape`, `space`, `a`, `left shift`)"},
        {"1 key leftshift", "unknown key \"leftshift\" (names as in `escape`, `space`, `a`, `left shift`)"},
        {"1 set-slider MusicVolume", "set-slider takes 2 arguments (NAME VALUE), got 1"},
        {"1 set-slider MusicVolume loud", "bad slider value \"loud\""},
        {"1 set-slider \"\" 0.5", "set-slider needs a non-empty name"},
    };
    for (const Case& c : cases) {
        // The bad line sits on line 3, after a comment and a good line.
        ScriptParseResult r = ParseScript("# header\n0 tap 1 1\n" + c.line + "\n", "replay.txt");
        // Exactly one error: a bad line must not bring a second message after it, and the lines
        // before it must add none.
        ASSERT_EQ(r.errors.size(), 1u) << c.line;
        EXPECT_EQ(r.errors[0], "replay.txt:3: " + c.error) << c.line;
    }
}

TEST(ScriptParser, ReportsEveryBadLine) {
    // Parsing goes on after a bad line, and the errors come in line order with nothing for the
    // good line between them.
    ScriptParseResult r = ParseScript("1 tapp 0 0\n2 tap 0 0\n3 quitt\n", "f");
    EXPECT_EQ(r.errors,
              (std::vector<std::string>{"f:1: unknown command \"tapp\"", "f:3: unknown command \"quitt\""}));
}

TEST(ScriptParser, UnreadableFileIsOneError) {
    ScriptParseResult r = LoadScript("/nonexistent/dir/script.txt");
    // No line number follows the path, since no line was ever read.
    EXPECT_EQ(r.errors, (std::vector<std::string>{"/nonexistent/dir/script.txt: cannot read the script"}));
}

}  // namespace

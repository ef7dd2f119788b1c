/*
 * Runs ParseCommandLine on made-up argument lists and checks the options, the exit code and the
 * text on both streams. The tests go from defaults and accepted values to refusals and their exact
 * messages, then call ParseSize and ParseRect directly. An accepted command line leaves the code
 * empty; help and bad usage set it.
 */
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "app/lib/Options.h"

using namespace app;

namespace {

// What one call leaves behind. `code` is empty when the program should go on, kExitOk after help
// and kExitUsage after a refusal.
struct Parsed {
    std::optional<int> code;
    AppOptions options;
    std::string out;
    std::string err;
};

Parsed Parse(std::vector<std::string> args) {
    // As in main, the first argument is the program's name, so the options under test start at
    // index 1.
    args.insert(args.begin(), "vorsk");
    std::vector<const char*> argv;
    // The pointers borrow from the strings in `args`, so they are taken only after the insert
    // above, which may move the strings. No null pointer closes the list as it does in main; the
    // count alone bounds it.
    for (auto& a : args) argv.push_back(a.c_str());
    Parsed p;
    std::ostringstream out, err;
    p.code = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), p.options, out, err);
    p.out = out.str();
    p.err = err.str();
    return p;
}

TEST(Options, Defaults) {
    Parsed p = Parse({});
    EXPECT_FALSE(p.code);
    EXPECT_FALSE(p.options.headless);
    EXPECT_FALSE(p.options.frames);
    EXPECT_FALSE(p.options.seconds);
    EXPECT_FALSE(p.options.seed);
    EXPECT_DOUBLE_EQ(p.options.dt, 1.0 / 60.0);
    // `dt` has a value even when the option is absent, so this flag is what tells the default from
    // a step asked for.
    EXPECT_FALSE(p.options.dtGiven);
    EXPECT_EQ(p.options.width, 1280);
    EXPECT_EQ(p.options.height, 720);
    EXPECT_EQ(p.options.logLevel, engine::LogLevel::Info);
    EXPECT_TRUE(p.options.dump.empty());
}

TEST(Options, EveryOption) {
    // --screenshot cannot join this list because it is refused together with --headless.
    Parsed p = Parse({"--headless", "--frames", "120",      "--seconds",   "2.5",     "--dt",   "0.02",
                      "--data-dir", "/tmp/d",   "--assets", "/tmp/a",      "--seed",  "7",      "--script",
                      "s.txt",      "--dump",   "-",        "--log-level", "warning", "--size", "640x480"});
    // Stops here when the line is refused and shows the parser's message, since the checks below
    // would only repeat that failure.
    ASSERT_FALSE(p.code) << p.err;
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.frames, 120);
    EXPECT_EQ(p.options.seconds, 2.5);
    EXPECT_DOUBLE_EQ(p.options.dt, 0.02);
    EXPECT_TRUE(p.options.dtGiven);
    EXPECT_EQ(p.options.dataDir, "/tmp/d");
    EXPECT_EQ(p.options.assetsDir, "/tmp/a");
    EXPECT_EQ(p.options.seed, 7u);
    EXPECT_EQ(p.options.script, "s.txt");
    EXPECT_EQ(p.options.dump, "-");
    EXPECT_EQ(p.options.logLevel, engine::LogLevel::Warning);
    EXPECT_EQ(p.options.width, 640);
    EXPECT_EQ(p.options.height, 480);
}

TEST(Options, HelpPrintsUsageAndExitsZero) {
    Parsed p = Parse({"--help"});
    // Help also sets a code, though nothing went wrong, so the caller must test whether a code is
    // there and not whether it is nonzero. The usage goes to `out` here and to `err` after a
    // mistake.
    EXPECT_EQ(p.code, kExitOk);
    EXPECT_NE(p.out.find("--frames"), std::string::npos);
    EXPECT_TRUE(p.err.empty());
}

TEST(Options, BadUsageExitsTwoWithUsage) {
    // In `0x720` the x is the separator, so the width is 0 and the size is refused; it is not a
    // hexadecimal number. The last case has an option whose value is missing at the end of the
    // line.
    const std::vector<std::vector<std::string>> cases = {
        {"--frames", "abc"}, {"--frames", "-1"},   {"--seconds", "x"},
        {"--dt", "0"},       {"--seed", "-3"},     {"--log-level", "debug"},
        {"--size", "1280"},  {"--size", "0x720"},  {"--size", "12x7y"},
        {"--bogus"},         {"stray-positional"}, {"--frames"},
    };
    for (const auto& args : cases) {
        Parsed p = Parse(args);
        std::string joined;
        for (auto& a : args) joined += a + " ";
        EXPECT_EQ(p.code, kExitUsage) << joined;
        EXPECT_NE(p.err.find("Usage"), std::string::npos) << joined << p.err;
        EXPECT_TRUE(p.out.empty()) << joined;
    }
}

// Each refusal names the option, what it expects and what was given, on one line before the usage.
TEST(Options, BadValuesSayWhatWasExpected) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Many of these are texts that C's number functions accept, such as nan, inf and 1e9, so
    // reading a number is not enough and its range must be checked too. Others overflow: 1e400 is
    // beyond the largest double, about 1.8e308, and 4294967296 is one more than 32 bits hold. The
    // messages must match byte for byte, including the ≥ sign.
    const Case cases[] = {
        {{"--frames", "abc"}, "--frames: expected a whole number ≥ 0, got 'abc'"},
        {{"--frames", "-1"}, "--frames: expected a whole number ≥ 0, got '-1'"},
        {{"--frames", "1.5"}, "--frames: expected a whole number ≥ 0, got '1.5'"},
        {{"--frames", "99999999999999999999"},
         "--frames: expected a whole number ≥ 0, got '99999999999999999999'"},
        {{"--frames", "nan"}, "--frames: expected a whole number ≥ 0, got 'nan'"},
        {{"--seconds", "x"}, "--seconds: expected finite seconds > 0, got 'x'"},
        {{"--seconds", "nan"}, "--seconds: expected finite seconds > 0, got 'nan'"},
        {{"--seconds", "inf"}, "--seconds: expected finite seconds > 0, got 'inf'"},
        {{"--seconds", "1e400"}, "--seconds: expected finite seconds > 0, got '1e400'"},
        {{"--seconds", "0"}, "--seconds: expected finite seconds > 0, got '0'"},
        {{"--seconds", "-5"}, "--seconds: expected finite seconds > 0, got '-5'"},
        {{"--dt", "0"}, "--dt: expected seconds in (0, 1], got '0'"},
        {{"--dt", "-0.1"}, "--dt: expected seconds in (0, 1], got '-0.1'"},
        {{"--dt", "1.0001"}, "--dt: expected seconds in (0, 1], got '1.0001'"},
        {{"--dt", "1e9"}, "--dt: expected seconds in (0, 1], got '1e9'"},
        {{"--dt", "nan"}, "--dt: expected seconds in (0, 1], got 'nan'"},
        {{"--dt", "-nan"}, "--dt: expected seconds in (0, 1], got '-nan'"},
        {{"--dt", "infinity"}, "--dt: expected seconds in (0, 1], got 'infinity'"},
        {{"--dt", "0.1s"}, "--dt: expected seconds in (0, 1], got '0.1s'"},
        {{"--seed", "-3"}, "--seed: expected a whole number from 0 to 4294967295, got '-3'"},
        {{"--seed", "4294967296"}, "--seed: expected a whole number from 0 to 4294967295, got '4294967296'"},
        {{"--seed", "nan"}, "--seed: expected a whole number from 0 to 4294967295, got 'nan'"},
        {{"--stats-every", "0"}, "--stats-every: expected finite seconds > 0, got '0'"},
        {{"--stats-every", "nan"}, "--stats-every: expected finite seconds > 0, got 'nan'"},
        {{"--stats-every", "inf"}, "--stats-every: expected finite seconds > 0, got 'inf'"},
        {{"--log-level", "debug"}, "--log-level: expected info, warning or error, got 'debug'"},
        {{"--forced-law", "LGPD"}, "--forced-law: expected GDPR or CCPA, got 'LGPD'"},
        {{"--size", "0x720"}, "--size: expected WxH with positive whole numbers, got '0x720'"},
        {{"--safe-area", "nan,0,10,10"},
         "--safe-area: expected X,Y,W,H with a positive width and height, got 'nan,0,10,10'"},
        {{"--headless", "--screenshot", "out.png"},
         "--screenshot needs a window; it cannot be used with --headless"},
    };
    for (const Case& c : cases) {
        Parsed p = Parse(c.args);
        // Only a label for failures: first and last argument, which for the --screenshot case
        // gives "--headless out.png".
        const std::string joined = c.args[0] + " " + c.args.back();
        EXPECT_EQ(p.code, kExitUsage) << joined;
        // Compares the text up to the first line break, so the usage below it can change freely.
        // Without a break, find gives npos and substr takes the whole text.
        EXPECT_EQ(p.err.substr(0, p.err.find('\n')), std::string("vorsk: ") + c.message) << joined;
        EXPECT_TRUE(p.out.empty()) << joined;
    }
}

// The edges that are allowed, and the values they give.
TEST(Options, NumbersAtTheirLimits) {
    // Zero frames is allowed although zero seconds is not. A dt of 1 is the closed end of (0, 1],
    // and 4294967295 is 2^32 - 1, the largest seed.
    Parsed p = Parse({"--frames", "0", "--seconds", "1e-9", "--dt", "1", "--seed", "4294967295",
                      "--stats-every", "0.001"});
    ASSERT_FALSE(p.code) << p.err;
    EXPECT_EQ(p.options.frames, 0);
    // Compared exactly: the parsed text must give the same double as the literal in the source.
    EXPECT_EQ(p.options.seconds, 1e-9);
    EXPECT_EQ(p.options.dt, 1.0);
    EXPECT_EQ(p.options.seed, 4294967295u);
    EXPECT_EQ(p.options.statsEvery, 0.001);
    EXPECT_EQ(Parse({"--dt", "1e-6"}).options.dt, 1e-6);
    EXPECT_FALSE(Parse({"--screenshot", "out.png"}).code) << "a screenshot with a window is fine";
}

TEST(Options, ParseSize) {
    int w = 0, h = 0;
    EXPECT_TRUE(ParseSize("800x600", w, h));
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    // The whole text has to match: a capital X, a sign, a third part or a leading blank is enough
    // to refuse it.
    for (const char* bad : {"", "x", "800x", "x600", "800X600", "-800x600", "800x600x2", " 800x600"})
        EXPECT_FALSE(ParseSize(bad, w, h)) << bad;
}

TEST(Options, ParseRect) {
    struct Case {
        const char* text;
        bool ok;
        std::array<float, 4> rect;
    };
    // X and Y may be negative, but width and height must be above zero, so `1,2,0,4` fails on its
    // width. The empty rect in the refused rows is not compared with anything.
    const Case cases[] = {
        {"0,0,1280,720", true, {0, 0, 1280, 720}},
        {"10.5,-20,100,50.25", true, {10.5f, -20, 100, 50.25f}},
        {"1e2,0,5,5", true, {100, 0, 5, 5}},
        {"", false, {}},
        {"1,2,3", false, {}},
        {"1,2,3,4,5", false, {}},
        {"1,2,0,4", false, {}},
        {"1,2,3,-4", false, {}},
        {"a,2,3,4", false, {}},
        {"1,,3,4", false, {}},
        {" 1,2,3,4", false, {}},
        {"1,2,3,4 ", false, {}},
        {"1;2;3;4", false, {}},
        {"nan,0,10,10", false, {}},
        {"0,0,inf,10", false, {}},
    };
    for (const Case& c : cases) {
        // Starts from sevens so that a partial write shows. `1,2,3,-4` goes wrong only at its last
        // number, and the three good ones must not have reached the caller's rect by then.
        std::array<float, 4> rect{7, 7, 7, 7};
        EXPECT_EQ(ParseRect(c.text, rect), c.ok) << c.text;
        EXPECT_EQ(rect, c.ok ? c.rect : (std::array<float, 4>{7, 7, 7, 7}))
            << c.text << ": untouched when refused";
    }
}

}  // namespace

/*
 * Turns the `vorsk` command line into AppOptions, or into an exit code when the run should stop.
 * CLI11 does the splitting; flags and plain strings land in the options directly, while numbers,
 * the log level, the size and the safe area arrive as text and are checked after the parse. The
 * checks run one after another and the first refusal ends the call, so the options may be partly
 * filled by then. The two public parsers write their result after the whole text has passed, so a
 * refused text leaves the caller's values alone.
 */
#include "app/lib/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <ostream>

namespace app {

// "1280x720" splits at index 4 into 1280 and 720. Both halves must be used up to their last
// character, so "1x2x3", "12 x5" and "1280X720" fail, as does a number too large for an int.
bool ParseSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    const char* end = text.data() + text.size();
    auto a = std::from_chars(text.data(), text.data() + x, w);
    auto b = std::from_chars(text.data() + x + 1, end, h);
    if (a.ec != std::errc() || a.ptr != text.data() + x || b.ec != std::errc() || b.ptr != end) return false;
    // A minus sign gets through from_chars, so zero and negative sides are refused here.
    if (w <= 0 || h <= 0) return false;
    width = w;
    height = h;
    return true;
}

// Takes four decimals with commas between them and no blanks. X and Y may be negative; the last
// two must be above zero.
bool ParseRect(const std::string& text, std::array<float, 4>& rect) {
    std::array<float, 4> r{};
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        size_t comma = text.find(',', start);
        // The first three numbers need a comma after them and the fourth must have none: "1,2,3"
        // fails at the third number, "1,2,3,4,5" at the fourth.
        if ((i < 3) != (comma != std::string::npos)) return false;
        std::string part = text.substr(start, i < 3 ? comma - start : std::string::npos);
        const char* end = part.data() + part.size();
        auto res = std::from_chars(part.data(), end, r[i]);
        // from_chars reads "inf" and "nan" as valid floats, hence the separate finite test.
        if (part.empty() || res.ec != std::errc() || res.ptr != end || !std::isfinite(r[i])) return false;
        start = comma + 1;
    }
    if (r[2] <= 0 || r[3] <= 0) return false;
    rect = r;
    return true;
}

namespace {

// Numbers given as text: whole numbers in decimal digits, decimals without NaN or infinities.
template <typename Int>
bool ParseWhole(const std::string& text, Int& value) {
    // from_chars skips no blanks and takes no '+', and for an unsigned type no '-' either. A
    // number outside Int's range comes back as an error instead of wrapping.
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, value);
    return !text.empty() && r.ec == std::errc() && r.ptr == end;
}

// `value` may be overwritten even when this returns false: "5s" stores 5 and then fails on the
// leftover letter. The checks below therefore parse into a local and copy it once it is accepted.
bool ParseFinite(const std::string& text, double& value) {
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, value);
    return !text.empty() && r.ec == std::errc() && r.ptr == end && std::isfinite(value);
}

// Builds the refusal text, for example "--dt: expected seconds in (0, 1], got '2'".
std::string Got(const std::string& option, const std::string& expected, const std::string& text) {
    return option + ": expected " + expected + ", got '" + text + "'";
}

// The longest headless step: a longer one would leap timed rules and make per-frame work unbounded.
constexpr double kMaxDt = 1.0;

// Each check returns the message, empty when the text is good (and the value is set).
std::string CheckFrames(const std::string& text, int64_t& frames) {
    // Zero frames is accepted; "1e3" is not, as whole-number parsing stops at the 'e'.
    int64_t v = 0;
    if (!ParseWhole(text, v) || v < 0) return Got("--frames", "a whole number ≥ 0", text);
    frames = v;
    return {};
}

std::string CheckSeconds(const std::string& text, double& seconds) {
    double v = 0;
    if (!ParseFinite(text, v) || v <= 0) return Got("--seconds", "finite seconds > 0", text);
    seconds = v;
    return {};
}

std::string CheckDt(const std::string& text, double& dt) {
    double v = 0;
    // The upper bound is included: "1" passes and "1.5" is refused.
    if (!ParseFinite(text, v) || v <= 0 || v > kMaxDt) return Got("--dt", "seconds in (0, 1]", text);
    dt = v;
    return {};
}

std::string CheckSeed(const std::string& text, uint32_t& seed) {
    uint32_t v = 0;
    // No range test is needed, because the type is the range: 4294967296 overflows uint32_t and
    // "-1" has a sign, so both fail in the parse.
    if (!ParseWhole(text, v)) return Got("--seed", "a whole number from 0 to 4294967295", text);
    seed = v;
    return {};
}

// The crowd the visitor controller can hold: beyond this the see-point field leaves the park.
constexpr int64_t kMaxVisitors = 1000;

std::string CheckVisitors(const std::string& text, int& visitors) {
    int64_t v = 0;
    if (!ParseWhole(text, v) || v < 1 || v > kMaxVisitors)
        return Got("--visitors", "a whole number from 1 to " + std::to_string(kMaxVisitors), text);
    // The narrowing cannot lose anything, since the value is already known to lie between 1 and
    // kMaxVisitors.
    visitors = static_cast<int>(v);
    return {};
}

std::string CheckStatsEvery(const std::string& text, double& seconds) {
    double v = 0;
    if (!ParseFinite(text, v) || v <= 0) return Got("--stats-every", "finite seconds > 0", text);
    seconds = v;
    return {};
}

}  // namespace

// An empty result means the program goes on with `options`; a value is the exit code to stop with.
std::optional<int> ParseCommandLine(int argc, const char* const* argv, AppOptions& options, std::ostream& out,
                                    std::ostream& err) {
    CLI::App cli{
        "Vorsk: the zone management game. Opens a window when there is a display; headless it runs "
        "frames on a virtual clock.",
        "vorsk"};
    // Numbers are read as text and checked here, so a refusal says what was expected.
    std::string frames, seconds, dt, seed, statsEvery, visitors;
    std::string level = "info";
    // Starting from the caller's size lets the check below run whether or not the option was
    // given: untouched, "1280x720" parses back to the same two numbers.
    std::string size = std::to_string(options.width) + "x" + std::to_string(options.height);

    cli.add_flag("--headless", options.headless,
                 "No window: frames on the virtual clock, as fast as possible");
    cli.add_flag("--cheats", options.cheats,
                 "Developer cheat screen after the boot; lets scripts run `cheat ID ARGS...`");
    cli.add_option("--frames", frames, "Stop after N frames")->type_name("N");
    cli.add_option("--seconds", seconds, "Stop after S seconds of unscaled time (S > 0)")->type_name("S");
    cli.add_option("--dt", dt,
                   "Frame step in seconds, in (0, 1] (headless default 1/60); given in a window, frames "
                   "step by it instead of the wall clock, so a run repeats exactly")
        ->type_name("S");
    cli.add_option("--data-dir", options.dataDir, "Data folder (default: $XDG_DATA_HOME/vorsk)")
        ->type_name("DIR");
    cli.add_option("--assets", options.assetsDir, "Assets folder (default: the assets next to the binary)")
        ->type_name("DIR");
    cli.add_option("--seed", seed, "Seed of the shared random source (0 to 4294967295)")->type_name("N");
    cli.add_option("--script", options.script, "Input script to play")->type_name("FILE");
    cli.add_option("--dump", options.dump, "Write the state snapshot at exit ('-' for standard output)")
        ->type_name("FILE");
    cli.add_option("--log-level", level,
                   "Lowest level shown on standard error: info, warning or error (default info; the headless "
                   "demo shows warnings and the game's events)")
        ->type_name("LEVEL");
    cli.add_option("--size", size, "Screen size in pixels (default 1280x720)")->type_name("WxH");
    std::string safeArea;
    cli.add_option("--screenshot", options.screenshot, "Write the last frame as an 8-bit RGB PNG at exit")
        ->type_name("FILE");
    cli.add_option("--safe-area", safeArea, "The safe area the device reports, in pixels")
        ->type_name("X,Y,W,H");
    cli.add_option("--device-model", options.deviceModel, "The device model name the device reports")
        ->type_name("NAME");
    cli.add_option("--geo-url", options.geoUrl, "Address of the IP geolocation service (http or https)")
        ->type_name("URL");
    cli.add_flag("--consent-flow", options.consentFlow,
                 "Run the user-consent flow instead of granting consent");
    cli.add_option("--forced-law", options.forcedLaw, "Consent law when the service tells none: GDPR or CCPA")
        ->type_name("LAW");

    cli.add_flag("--stats", options.stats,
                 "Report the frame time split (simulation, render submission, outline passes, "
                 "presentation) at exit and every few seconds; the snapshot gets it as \"stats\"");
    cli.add_option("--stats-every", statsEvery, "Seconds between the --stats report lines (default 5)")
        ->type_name("S");

    cli.add_option("--visitors", visitors,
                   "A crowd of N visitors in the game scene at once, kept up as they leave (1 to 1000)")
        ->type_name("N");

    try {
        // CLI11 reports through exceptions, and its help request is itself a kind of ParseError,
        // so it must be caught first or `--help` would end as a usage error.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << cli.help();
        return kExitOk;
    } catch (const CLI::ParseError& e) {
        err << "vorsk: " << e.what() << "\n" << cli.help();
        return kExitUsage;
    }
    auto refuse = [&](const std::string& problem) {
        err << "vorsk: " << problem << "\n" << cli.help();
        return kExitUsage;
    };
    // The count tells a given option from an absent one, so the optional fields stay empty unless
    // the user set them.
    if (cli.count("--frames")) {
        int64_t v = 0;
        if (auto e = CheckFrames(frames, v); !e.empty()) return refuse(e);
        options.frames = v;
    }
    if (cli.count("--seconds")) {
        double v = 0;
        if (auto e = CheckSeconds(seconds, v); !e.empty()) return refuse(e);
        options.seconds = v;
    }
    if (cli.count("--dt")) {
        // The step has a default, so it is checked straight into the options; a separate flag
        // records that the user chose it.
        if (auto e = CheckDt(dt, options.dt); !e.empty()) return refuse(e);
        options.dtGiven = true;
    }
    if (cli.count("--seed")) {
        uint32_t v = 0;
        if (auto e = CheckSeed(seed, v); !e.empty()) return refuse(e);
        options.seed = v;
    }
    if (cli.count("--visitors")) {
        int v = 0;
        if (auto e = CheckVisitors(visitors, v); !e.empty()) return refuse(e);
        options.visitors = v;
    }
    if (cli.count("--stats-every"))
        if (auto e = CheckStatsEvery(statsEvery, options.statsEvery); !e.empty()) return refuse(e);
    // Runs without the option too, where the initial "info" passes.
    if (level != "info" && level != "warning" && level != "error")
        return refuse(Got("--log-level", "info, warning or error", level));
    // An empty law is the normal state and must not be refused, so the test waits for the option.
    // The comparison is case-sensitive: "gdpr" is refused.
    if (cli.count("--forced-law") && options.forcedLaw != "GDPR" && options.forcedLaw != "CCPA")
        return refuse(Got("--forced-law", "GDPR or CCPA", options.forcedLaw));
    if (!ParseSize(size, options.width, options.height))
        return refuse(Got("--size", "WxH with positive whole numbers", size));
    // Empty text counts as no safe area, which leaves the optional unset.
    if (!safeArea.empty()) {
        std::array<float, 4> r{};
        if (!ParseRect(safeArea, r))
            return refuse(Got("--safe-area", "X,Y,W,H with a positive width and height", safeArea));
        options.safeArea = r;
    }
    // The screenshot is read back from the window's frame; headless there is none.
    if (options.headless && !options.screenshot.empty())
        return refuse("--screenshot needs a window; it cannot be used with --headless");
    // Kept apart from the level because an explicit "info" has to differ from the default one.
    options.logLevelGiven = cli.count("--log-level") > 0;
    // The level was checked above, so whatever is neither "error" nor "warning" is "info" here.
    options.logLevel = level == "error"     ? engine::LogLevel::Error
                       : level == "warning" ? engine::LogLevel::Warning
                                            : engine::LogLevel::Info;
    return std::nullopt;
}

}  // namespace app

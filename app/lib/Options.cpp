#include "app/lib/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <ostream>

namespace app {

bool ParseSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    const char* end = text.data() + text.size();
    auto a = std::from_chars(text.data(), text.data() + x, w);
    auto b = std::from_chars(text.data() + x + 1, end, h);
    if (a.ec != std::errc() || a.ptr != text.data() + x || b.ec != std::errc() || b.ptr != end) return false;
    if (w <= 0 || h <= 0) return false;
    width = w;
    height = h;
    return true;
}

bool ParseRect(const std::string& text, std::array<float, 4>& rect) {
    std::array<float, 4> r{};
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        size_t comma = text.find(',', start);
        if ((i < 3) != (comma != std::string::npos)) return false;
        std::string part = text.substr(start, i < 3 ? comma - start : std::string::npos);
        const char* end = part.data() + part.size();
        auto res = std::from_chars(part.data(), end, r[i]);
        if (part.empty() || res.ec != std::errc() || res.ptr != end || !std::isfinite(r[i])) return false;
        start = comma + 1;
    }
    if (r[2] <= 0 || r[3] <= 0) return false;
    rect = r;
    return true;
}

std::optional<int> ParseCommandLine(int argc, const char* const* argv, AppOptions& options, std::ostream& out,
                                    std::ostream& err) {
    CLI::App cli{
        "Vorsk: the zone management game. Opens a window when there is a display; headless it runs "
        "frames on a virtual clock.",
        "vorsk"};
    int64_t frames = 0;
    double seconds = 0;
    uint32_t seed = 0;
    std::string level = "info";
    std::string size = std::to_string(options.width) + "x" + std::to_string(options.height);

    cli.add_flag("--headless", options.headless,
                 "No window: frames on the virtual clock, as fast as possible");
    cli.add_flag("--cheats", options.cheats,
                 "Developer cheat screen after the boot; lets scripts run `cheat ID ARGS...`");
    auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames");
    framesOpt->check(CLI::NonNegativeNumber)->type_name("N");
    auto* secondsOpt = cli.add_option("--seconds", seconds, "Stop after S seconds of unscaled time");
    secondsOpt->check(CLI::NonNegativeNumber)->type_name("S");
    cli.add_option("--dt", options.dt, "Headless frame step in seconds (default 1/60)")
        ->check(CLI::PositiveNumber)
        ->type_name("S");
    cli.add_option("--data-dir", options.dataDir, "Data folder (default: $XDG_DATA_HOME/vorsk)")
        ->type_name("DIR");
    cli.add_option("--assets", options.assetsDir, "Assets folder (default: the assets next to the binary)")
        ->type_name("DIR");
    auto* seedOpt = cli.add_option("--seed", seed, "Seed of the shared random source");
    seedOpt->type_name("N");
    cli.add_option("--script", options.script, "Input script to play")->type_name("FILE");
    cli.add_option("--dump", options.dump, "Write the state snapshot at exit ('-' for standard output)")
        ->type_name("FILE");
    cli.add_option("--log-level", level, "Lowest level shown on standard error: info, warning or error")
        ->check(CLI::IsMember({"info", "warning", "error"}))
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
        ->check(CLI::IsMember({"GDPR", "CCPA"}));

    cli.add_flag("--stats", options.stats,
                 "Report the frame time split (simulation, render submission, outline passes, "
                 "presentation) at exit and every few seconds; the snapshot gets it as \"stats\"");
    cli.add_option("--stats-every", options.statsEvery,
                   "Seconds between the --stats report lines (default 5)")
        ->check(CLI::PositiveNumber)
        ->type_name("S");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << cli.help();
        return kExitOk;
    } catch (const CLI::ParseError& e) {
        err << "vorsk: " << e.what() << "\n" << cli.help();
        return kExitUsage;
    }
    if (!ParseSize(size, options.width, options.height)) {
        err << "vorsk: --size: expected WxH with positive whole numbers, got \"" << size << "\"\n"
            << cli.help();
        return kExitUsage;
    }
    if (!safeArea.empty()) {
        std::array<float, 4> r{};
        if (!ParseRect(safeArea, r)) {
            err << "vorsk: --safe-area: expected X,Y,W,H with a positive width and height, got \"" << safeArea
                << "\"\n"
                << cli.help();
            return kExitUsage;
        }
        options.safeArea = r;
    }
    if (*framesOpt) options.frames = frames;
    if (*secondsOpt) options.seconds = seconds;
    if (*seedOpt) options.seed = seed;
    options.logLevel = level == "error"     ? engine::LogLevel::Error
                       : level == "warning" ? engine::LogLevel::Warning
                                            : engine::LogLevel::Info;
    return std::nullopt;
}

}  // namespace app

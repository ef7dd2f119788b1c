#pragma once
// The `vorsk` command line.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "engine/core/Log.h"

namespace app {

struct AppOptions {
    bool headless = false;
    bool cheats = false;  // developer cheat screen and the script's cheat command
    std::optional<int64_t> frames;
    std::optional<double> seconds;  // unscaled time
    double dt = 1.0 / 60.0;         // headless step
    bool dtGiven = false;           // a window steps by dt too, instead of the wall clock
    std::string dataDir;            // empty: the default data folder
    std::string assetsDir;          // empty: the assets next to the binary
    std::optional<uint32_t> seed;
    std::string script;
    std::string dump;  // "-" for standard output
    engine::LogLevel logLevel = engine::LogLevel::Info;
    bool logLevelGiven = false;  // else the headless demo shows warnings and the game's events
    int width = 1280;
    int height = 720;
    std::string screenshot;                        // the last frame as a PNG at exit
    std::optional<std::array<float, 4>> safeArea;  // x, y, width, height in pixels
    std::string deviceModel;                       // the model name the device reports
    std::string geoUrl;                            // the IP geolocation service
    bool consentFlow = false;                      // run the consent flow instead of granting consent
    std::string forcedLaw;                         // GDPR or CCPA when the service tells none
    bool stats = false;                            // frame time report (log, and "stats" in the snapshot)
    double statsEvery = 5.0;                       // seconds of unscaled time between report lines
    std::optional<int> visitors;                   // a crowd of this many visitors in the game scene
};

// Exit codes.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Fills `options`. Returns the exit code when the program should stop now: 0 after `--help`
// (usage on `out`), 2 for an unknown option, a bad value or options that exclude each other (the
// problem and the usage on `err`).
std::optional<int> ParseCommandLine(int argc, const char* const* argv, AppOptions& options, std::ostream& out,
                                    std::ostream& err);

// "X,Y,W,H" with a positive width and height.
bool ParseRect(const std::string& text, std::array<float, 4>& rect);

// "WxH" with both sides positive.
bool ParseSize(const std::string& text, int& width, int& height);

}  // namespace app

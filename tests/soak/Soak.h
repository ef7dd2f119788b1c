#pragma once
// The soak run: the game booted headless as the executable boots it, then a random but seeded
// player for a span of game time, with the invariants checked every game second. The first broken
// invariant, or an error-level log line, ends the run; the seed and the game time repeat it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace soak {

// The game booted headless as the executable boots it: the modules installed, the application
// scene loaded, frames run until the game scene is active.
class BootedGame {
  public:
    // Empties `dataDir` first, so the boot is a first launch.
    BootedGame(const std::string& assetsDir, const std::string& dataDir, uint32_t seed,
               double dt = 1.0 / 60.0);
    ~BootedGame();
    BootedGame(const BootedGame&) = delete;
    BootedGame& operator=(const BootedGame&) = delete;

    // False, with `problem` set, when the game scene does not become active.
    bool Boot(std::string& problem);
    engine::Engine& engine() { return *_engine; }

  private:
    std::string _assetsDir;
    std::string _dataDir;
    double _dt;
    std::unique_ptr<engine::Engine> _engine;
};

struct SoakOptions {
    uint32_t seed = 1;
    double minutes = 60;  // game time to play
    double dt = 1.0 / 60.0;
    std::string assetsDir;  // the packaged assets
    std::string dataDir;    // emptied first: every run starts as a first launch
    bool echoLog = false;   // print the game's log lines as they come
    std::string dump;       // the state snapshot at the end is written here (none when empty)
};

struct SoakReport {
    bool ok() const { return failures.empty(); }
    // "game time T s (frame F): what"; empty when the run held.
    std::vector<std::string> failures;
    double gameTime = 0;
    double unscaledTime = 0;
    int64_t frames = 0;
    int checks = 0;
    int reloads = 0;
    int maxVisitors = 0;
    double coins = 0;
    std::map<std::string, int> actions;      // what the player did, by kind
    std::map<std::string, int> warnings;     // warning lines by text
    std::vector<std::string> recentActions;  // the last few, oldest first
};

SoakReport RunSoak(const SoakOptions& options);

// Error lines a soak accepts: none so far. Kept as a list so an expected one is named, not muted.
bool ExpectedError(const std::string& line);
// Warning lines a soak accepts, each for a reason written beside it; any other warning fails the run.
bool ExpectedWarning(const std::string& line);

}  // namespace soak

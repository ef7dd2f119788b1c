// vorsk_soak: the seeded soak run from the command line. Exit 0 when every invariant held for the
// whole span, 1 when one broke (the message names the seed and the game time), 2 for bad usage.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/lib/Platform.h"
#include "soak/Soak.h"

// Options are settled in a fixed order, command line, assets folder, data folder, then go to
// RunSoak in one call. Everything after that only turns the report into text and an exit code.
int main(int argc, char** argv) {
    soak::SoakOptions options;
    std::string assets;
    CLI::App cli{
        "vorsk_soak: the game headless under a seeded random player, invariants checked every game second"};
    cli.add_option("--minutes", options.minutes, "game time to play, in minutes")->check(CLI::PositiveNumber);
    cli.add_option("--seed", options.seed, "seed of the player and of the game's random source");
    cli.add_option("--dt", options.dt, "the frame step in seconds")->check(CLI::PositiveNumber);
    cli.add_option("--assets", assets,
                   "the assets folder (default: $VORSK_ASSETS, else assets in the working folder)");
    cli.add_option("--data-dir", options.dataDir,
                   "the data folder, emptied first (default: a temporary folder)");
    cli.add_flag("--echo-log", options.echoLog, "print the game's log lines");
    cli.add_option("--dump", options.dump, "write the state snapshot at the end of the run to this file");
    // The macro returns from main by itself on a parse error and on --help, so nothing below sees
    // half-read options.
    CLI11_PARSE(cli, argc, argv);

    // A folder given on the command line wins, and the environment is asked only when there is
    // none. getenv gives null for an unset variable, which must not reach the std::string.
    if (assets.empty()) {
        const char* env = std::getenv("VORSK_ASSETS");
        assets = env ? env : "assets";
    }
    std::string tried;
    options.assetsDir = app::ResolveAssetsDir(assets, tried);
    if (options.assetsDir.empty()) {
        std::fprintf(stderr, "vorsk_soak: assets folder not found: %s\n", tried.c_str());
        return 2;
    }
    // Must be read before dataDir is filled in below, since afterwards a chosen folder and a
    // temporary one look alike. The clean-up at the end relies on it to leave a folder the user
    // named in place.
    const bool ownData = options.dataDir.empty();
    if (ownData)
        options.dataDir =
            (std::filesystem::temp_directory_path() / ("vorsk-soak-" + std::to_string(options.seed)))
                .string();

    std::printf("soak: seed %u, %.1f minutes of game time, data %s\n", options.seed, options.minutes,
                options.dataDir.c_str());
    // Pushes the seed out before the long run, so it is there even if the process dies with output
    // still buffered.
    std::fflush(stdout);
    const soak::SoakReport report = soak::RunSoak(options);

    std::printf(
        "soak: %lld frames, %.1f s of game time (%.1f s unscaled), %d checks, %d reloads, "
        "at most %d visitors, %.0f coins at the end\n",
        static_cast<long long>(report.frames), report.gameTime, report.unscaledTime, report.checks,
        report.reloads, report.maxVisitors, report.coins);
    std::printf("soak: actions:");
    for (auto& [kind, n] : report.actions) std::printf(" %s %d", kind.c_str(), n);
    std::printf("\n");
    for (auto& [text, n] : report.warnings) std::printf("soak: warning x%d: %s\n", n, text.c_str());
    if (report.ok()) {
        std::printf("soak: passed\n");
        // Only a passed run removes its temporary folder, while a failed one leaves the data on
        // disk. The error_code overload keeps a failed removal from throwing and spoiling the exit
        // code.
        if (ownData) {
            std::error_code ignored;
            std::filesystem::remove_all(options.dataDir, ignored);
        }
        return 0;
    }
    std::fprintf(stderr, "soak: FAILED with seed %u\n", options.seed);
    for (const std::string& f : report.failures) std::fprintf(stderr, "soak:   %s\n", f.c_str());
    std::fprintf(stderr, "soak: the player's last actions:\n");
    for (const std::string& a : report.recentActions) std::fprintf(stderr, "soak:   %s\n", a.c_str());
    std::fprintf(stderr, "soak: repeat with: vorsk_soak --seed %u --minutes %g\n", options.seed,
                 options.minutes);
    return 1;
}

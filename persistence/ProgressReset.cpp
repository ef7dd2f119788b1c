/*
 * Moves the whole saves folder in one rename to a time-stamped folder, and reports problems
 * through the return value and `error` instead of throwing.
 */
#include "persistence/ProgressReset.h"

#include <ctime>
#include <filesystem>

#include "engine/storage/DataPaths.h"

namespace vorsk {

namespace fs = std::filesystem;

std::string UtcStamp(std::chrono::system_clock::time_point now) {
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool MoveSavesAside(std::chrono::system_clock::time_point now, std::string& movedTo, std::string& error) {
    movedTo.clear();
    std::error_code ec;
    const fs::path saves(engine::DataPaths::SavesFolder());
    // No saves folder means nothing to move: that is a success, and movedTo stays empty.
    if (!fs::exists(saves, ec)) return true;
    const fs::path folder = fs::path(engine::DataPaths::ResetFolder());
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot create " + folder.string() + ": " + ec.message();
        return false;
    }
    const std::string stamp = UtcStamp(now);
    fs::path target = folder / stamp;
    // A second call within the same second gets the same stamp, so it tries "-2", then "-3" and so
    // on; the bound stops the search at "-999".
    for (int n = 2; fs::exists(target, ec) && n < 1000; ++n)
        target = folder / (stamp + "-" + std::to_string(n));
    fs::rename(saves, target, ec);
    if (ec) {
        error = "cannot move " + saves.string() + " to " + target.string() + ": " + ec.message();
        return false;
    }
    movedTo = target.string();
    return true;
}

}  // namespace vorsk

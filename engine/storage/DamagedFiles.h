#pragma once
// Stored files that cannot be read are set aside, never overwritten: moved to a folder of their
// own (DataPaths::DamagedFolder() for the data folder's files) under "<name>.<UTC stamp>", the
// newest few of each name kept. Every stored file read at boot is read with one size cap.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class DamagedFiles {
  public:
    static constexpr std::uintmax_t kMaxStoredFileBytes = 1024 * 1024;
    static constexpr int kKeptPerName = 3;

    // The wall clock that stamps set-aside files; tests fix it. An empty function restores it.
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static void SetClock(Clock clock);
    // "yyyymmddThhmmssZ" in UTC, from the clock above.
    static std::string Stamp();

    // Moves `path` to "<folder>/<name>.<stamp>" (a "-2", "-3"... suffix when that is taken in the
    // same second), then removes all but the newest kKeptPerName of that name. Returns the new
    // path, or empty with `error` set when the file could not be moved. Logs nothing.
    static std::string SetAside(const std::string& path, const std::string& folder, const std::string& name,
                                std::string& error);

    enum class ReadResult { Ok, Missing, TooLarge, Failed };
    // Reads a whole stored file unless it is larger than kMaxStoredFileBytes; `error` says why not.
    static ReadResult ReadStoredFile(const std::string& path, std::string& out, std::string& error);
};

}  // namespace engine

#pragma once
// The local record of what the outside SDKs received: one JSON object per line in
// "sdk_events.jsonl" under the persistent data directory. The file is opened once per engine and
// kept under a size cap: when a line would pass it, the file becomes "sdk_events.jsonl.1"
// (replacing the one before) and a new file starts.
#include <cstddef>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/DataPaths.h"

namespace outside {

class EventsFile {
  public:
    static constexpr const char* kFileName = engine::DataPaths::kEventsFile;
    static constexpr const char* kPreviousSuffix = ".1";
    static constexpr size_t kDefaultMaxBytes = 1 << 20;
    // Appends {"sdk", "call", "frame", ...fields} as one line and writes an info line to the log.
    static void Append(const std::string& sdk, const std::string& call,
                       nlohmann::json fields = nlohmann::json::object());
    static std::string filePath();
    // The cap in bytes (0: the default); tests set a small one.
    static void SetMaxBytes(size_t bytes);
    static size_t maxBytes();
};

// Runs `fn` on the main thread during the first frame after the current one (per engine: a
// callback of an engine that is gone never runs).
void OnNextFrame(std::function<void()> fn);

}  // namespace outside

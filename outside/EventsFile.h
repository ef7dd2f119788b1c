#pragma once
// The local record of what the outside SDKs received: one JSON object per line in
// "sdk_events.jsonl" under the persistent data directory.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/DataPaths.h"

namespace outside {

class EventsFile {
  public:
    static constexpr const char* kFileName = engine::DataPaths::kEventsFile;
    // Appends {"sdk", "call", "frame", ...fields} as one line and writes an info line to the log.
    static void Append(const std::string& sdk, const std::string& call,
                       nlohmann::json fields = nlohmann::json::object());
    static std::string filePath();
};

// Runs `fn` on the main thread during the first frame after the current one (per engine: a
// callback of an engine that is gone never runs).
void OnNextFrame(std::function<void()> fn);

}  // namespace outside

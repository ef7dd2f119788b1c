#pragma once
// Key-value preferences: integers, floats and texts under a string key (one type per key).
// Loaded on first use from "prefs.json" in the persistent data directory; written atomically
// by Save() and, when there are unsaved changes, when the current engine's application quits.
#include <string>

#include "engine/storage/DataPaths.h"

namespace engine {

class PlayerPrefs {
  public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes every key to the file; false (and one logged error) when it cannot be written.
    static bool Save();
    // Forgets what is in memory; the next call reads the file again.
    static void Reload();

    // The file the store reads and writes.
    static std::string filePath();
    static constexpr const char* kFileName = DataPaths::kPreferencesFile;
};

}  // namespace engine

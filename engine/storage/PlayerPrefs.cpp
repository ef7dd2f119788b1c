/*
 * Keeps typed preferences in one process-wide map and mirrors them to a JSON file. Calls that read
 * or change values go through Use(), which loads the file if that has not happened yet and makes
 * sure a quit handler is registered with the current engine. Changes mark the store dirty, and
 * Save() turns the map into JSON and clears the mark once the file is in place. A damaged file is
 * moved aside during loading; if that fails, Save() refuses to overwrite it. The store has no
 * lock, so callers must not use it from several threads at once.
 */
#include "engine/storage/PlayerPrefs.h"

#include <charconv>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/DamagedFiles.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/Storage.h"

namespace engine {

namespace {

using Value = std::variant<int, float, std::string>;

struct Store {
    // False makes the next Use() read the file. Load() sets it even when reading fails, so a bad
    // file is not tried again on each access.
    bool loaded = false;
    // True while memory holds changes that no successful Save() has written; the quit handler
    // saves only then.
    bool dirty = false;
    // The file on disk is damaged and could not be moved aside: saving would destroy it.
    std::string keptUnreadable;
    std::map<std::string, Value> values;
    // The quit hook's handler keeps `hookToken` alive; once that engine (and its handler) is gone
    // the weak pointer expires and the next use hooks the current engine.
    Engine* hookedEngine = nullptr;
    std::weak_ptr<int> hookToken;
};

// A function-local static is built on the first call, so the store is usable even from other
// static initialisers.
Store& S() {
    static Store store;
    return store;
}

// Shortest text that reads back as the same float, stored as a JSON number.
nlohmann::json FloatToJson(float f) {
    // Going through the short text avoids widening noise: 0.1f becomes the double 0.1, not
    // 0.10000000149. The result is a JSON floating-point number even for whole values, so 3.0f is
    // written as 3.0 and loads as a float again, not as an int.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    double d = std::strtod(std::string(buf, res.ptr).c_str(), nullptr);
    return nlohmann::json(d);
}

// Runs on every Use(), so it must return early once the current engine is hooked, or handlers
// would pile up. With no engine yet it does nothing, and a later use tries again.
void HookQuit() {
    Store& s = S();
    Engine* e = Engine::Current();
    if (!e) return;
    // The pointer alone is not enough: a new engine may be allocated at the address of a destroyed
    // one. The expired token tells the two apart.
    if (e == s.hookedEngine && !s.hookToken.expired()) return;
    auto token = std::make_shared<int>(0);
    s.hookToken = token;
    s.hookedEngine = e;
    // The handler captures the token only to keep it alive as long as the handler itself exists.
    // It looks at S() rather than Use(), so quitting does not load a file nobody asked for.
    e->application().quitting.Add([token] {
        if (S().dirty) PlayerPrefs::Save();
    });
}

// Replaces the whole in-memory state with what the file holds. Each early return leaves an empty
// store that counts as loaded.
void Load() {
    Store& s = S();
    s.loaded = true;
    s.dirty = false;
    s.values.clear();
    s.keptUnreadable.clear();
    std::string path = PlayerPrefs::filePath();
    // A save cut short leaves its temporary file; the file itself still holds the last whole one.
    Storage::RemoveTemporaryFilesOf(path);
    std::string text, why;
    auto read = DamagedFiles::ReadStoredFile(path, text, why);
    if (read == DamagedFiles::ReadResult::Missing) return;  // no preferences yet
    if (read == DamagedFiles::ReadResult::Failed) {
        Log::Warning("PlayerPrefs: cannot read " + path + ": " + why + "; starting with no preferences");
        return;
    }
    nlohmann::json doc;
    if (read == DamagedFiles::ReadResult::Ok) {
        // The last argument turns exceptions off: bad input gives a discarded value, which is
        // tested below.
        doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded())
            why = "not valid JSON";
        else if (!doc.is_object())
            why = "not a JSON object";
    }
    // For a file that is too large, parsing was skipped and `why` still carries the reader's
    // reason.
    if (read == DamagedFiles::ReadResult::TooLarge || doc.is_discarded() || !doc.is_object()) {
        // Set aside, so the next save does not write over what could still be recovered.
        std::string error;
        std::string moved =
            DamagedFiles::SetAside(path, DataPaths::DamagedFolder(), PlayerPrefs::kFileName, error);
        if (moved.empty()) {
            Log::Error("PlayerPrefs: " + path + " is damaged (" + why +
                       ") and could not be moved aside: " + error + "; it is kept and not saved over");
            // Save() compares this path with its target before it writes.
            s.keptUnreadable = path;
        } else if (read == DamagedFiles::ReadResult::TooLarge)
            Log::Error("PlayerPrefs: " + path + " is too large (" + why + "); moved to " + moved +
                       ", starting with no preferences");
        else
            Log::Warning("PlayerPrefs: " + path + " is damaged (" + why + "); moved to " + moved +
                         ", starting with no preferences");
        return;
    }
    int skipped = 0;
    for (auto& [key, v] : doc.items()) {
        if (v.is_number_integer()) {
            auto n = v.get<int64_t>();
            // Checked in 64 bits before narrowing: 3000000000 is skipped instead of wrapping to a
            // negative int.
            if (n < INT32_MIN || n > INT32_MAX) {
                ++skipped;
                continue;
            }
            s.values[key] = static_cast<int>(n);
        } else if (v.is_number_float()) {
            s.values[key] = static_cast<float>(v.get<double>());
        } else if (v.is_string()) {
            s.values[key] = v.get<std::string>();
        } else {
            ++skipped;
        }
    }
    if (skipped > 0)
        Log::Warning("PlayerPrefs: " + path + " has " + std::to_string(skipped) +
                     " value(s) that are not numbers or texts; they were skipped");
}

Store& Use() {
    Store& s = S();
    if (!s.loaded) Load();
    HookQuit();
    return s;
}

template <class T>
T GetAs(const std::string& key, const T& def) {
    // A key stored under another type counts as absent: after SetInt("a", 3), GetFloat("a", 1)
    // returns 1. Nothing is converted.
    Store& s = Use();
    auto it = s.values.find(key);
    if (it == s.values.end()) return def;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return def;
}

void Put(const std::string& key, Value v) {
    Store& s = Use();
    auto it = s.values.find(key);
    // Variants are equal only when both type and value match, so storing an unchanged value does
    // not cause a save, while replacing int 1 with float 1.0 does.
    if (it != s.values.end() && it->second == v) return;
    s.values[key] = std::move(v);
    s.dirty = true;
}

}  // namespace

// Drops the memory only; the next Use() asks for the path anew and loads from there. The hook
// fields stay, so the quit handler is not registered twice.
void PlayerPrefsDataPathChanged() {
    Store& s = S();
    s.loaded = false;
    s.dirty = false;
    s.values.clear();
}

std::string PlayerPrefs::filePath() {
    return DataPaths::PreferencesFile();
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return GetAs<int>(key, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) {
    Put(key, value);
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return GetAs<float>(key, defaultValue);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Put(key, value);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return GetAs<std::string>(key, defaultValue);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Put(key, value);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return Use().values.count(key) > 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    // Removing an absent key leaves the store as it was, so no save becomes due.
    if (Use().values.erase(key) > 0) S().dirty = true;
}

void PlayerPrefs::DeleteAll() {
    Store& s = Use();
    if (!s.values.empty()) s.dirty = true;
    s.values.clear();
}

bool PlayerPrefs::Save() {
    // Loading first matters: a Save() before any other access then writes back the loaded values,
    // not an empty map.
    Store& s = Use();
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [key, v] : s.values) {
        if (const int* i = std::get_if<int>(&v))
            doc[key] = *i;
        else if (const float* f = std::get_if<float>(&v))
            doc[key] = FloatToJson(*f);
        else
            doc[key] = std::get<std::string>(v);
    }
    std::string path = filePath();
    // The refusal ends when the path changes or the damaged file is no longer there.
    if (!s.keptUnreadable.empty() && s.keptUnreadable == path && Storage::FileExists(path)) {
        Log::Error("PlayerPrefs: not saving over " + path +
                   ", which is damaged and could not be moved aside");
        return false;
    }
    std::string error;
    std::string text;
    try {
        // dump() throws on a string that is not valid UTF-8; the handler then writes the whole
        // document again leniently.
        text = doc.dump(2);
    } catch (const nlohmann::json::exception&) {
        // Texts that are not valid UTF-8 are written with replacement characters.
        text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    if (!Storage::EnsureDirectory(DataPaths::Root())) {
        Log::Error("PlayerPrefs: cannot create the folder " + DataPaths::Root());
        return false;
    }
    if (!Storage::WriteFileAtomic(path, text + "\n", &error)) {
        Log::Error("PlayerPrefs: cannot save " + path + ": " + error);
        return false;
    }
    // Reached only after the file was replaced. The failure returns above leave the mark set, so
    // quitting tries once more.
    s.dirty = false;
    return true;
}

void PlayerPrefs::Reload() {
    PlayerPrefsDataPathChanged();
}

}  // namespace engine

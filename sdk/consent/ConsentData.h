#pragma once
// The consent record: the applicable law, the user's overall decision and one flag per module,
// kept in memory as ConsentData and on file as SerializableConsentData.
#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/DataPaths.h"

namespace vorsk {

namespace OrvikSDK {

namespace ConsentData_ {
enum class Status : int32_t { UNKNOWN = 0, OPTIN = 1, OPTOUT = 2 };
}

// Module identifier → consent, in insertion order (the order modules are told their consent).
// The entries live in a list so an index of them stays valid: Set, Find and Erase take constant
// time, which a record of many thousand modules needs.
class ConsentsMap {
  public:
    using Entry = std::pair<std::string, bool>;
    ConsentsMap() = default;
    ConsentsMap(std::initializer_list<Entry> entries) {
        for (const auto& e : entries) Set(e.first, e.second);
    }
    ConsentsMap(const ConsentsMap& other);
    ConsentsMap& operator=(const ConsentsMap& other);
    ConsentsMap(ConsentsMap&&) noexcept = default;
    ConsentsMap& operator=(ConsentsMap&&) noexcept = default;

    void Set(const std::string& key, bool value);
    const bool* Find(const std::string& key) const;
    bool* Find(const std::string& key);
    bool Contains(const std::string& key) const { return Find(key) != nullptr; }
    bool Erase(const std::string& key);
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    // Iteration may change the flags, never the keys.
    auto begin() { return _entries.begin(); }
    auto end() { return _entries.end(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    bool operator==(const ConsentsMap& other) const { return _entries == other._entries; }

  private:
    void Reindex();

    std::list<Entry> _entries;
    // Keys are views of the list's own strings, which never move.
    std::unordered_map<std::string_view, std::list<Entry>::iterator> _index;
};

class ConsentData {
  public:
    using Status = ConsentData_::Status;

    std::string ApplicableLaw;  // "" undetermined, "NONE" no law, else a law name
    Status ConsentStatus = Status::UNKNOWN;
    ConsentsMap ModuleStatus;

    bool GetModuleConsent(const std::string& module_name) const {
        const bool* v = ModuleStatus.Find(module_name);
        return v && *v;
    }
};

const char* ToString(ConsentData::Status status);
std::optional<ConsentData::Status> StatusFromName(const std::string& name);

struct SerializableConsentData {
    std::string applicableLaw;
    std::string consentStatus;
    std::vector<std::string> keys;
    std::vector<bool> values;

    static SerializableConsentData From(const ConsentData& data);
    nlohmann::ordered_json ToJson() const;
    // False (with the reason) when `j` is not a consent record of this shape.
    static bool FromJson(const nlohmann::json& j, SerializableConsentData& out, std::string& why);
};

using ConsentsUpdatedCallback = std::function<void(const ConsentsMap& consents, ConsentData::Status status)>;

class ConsentFileManager {
  public:
    static constexpr const char* file_name = engine::DataPaths::kConsentFile;
    // The persistent data folder + "/.OrvikSDK/".
    static std::string file_path();
    static std::string FullPath() { return engine::DataPaths::ConsentFile(); }

    // Written atomically: a temporary file, then a rename over the old one.
    static bool SaveConsent(const ConsentData& data);
    // Copies the file's record into `data`; a missing or broken file leaves it unchanged.
    static void LoadConsent(ConsentData& data);
};

}  // namespace OrvikSDK

}  // namespace vorsk

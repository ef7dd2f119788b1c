/*
 * Keeps the consent record in memory and on file. ConsentsMap pairs an ordered list with an index
 * into it, and each change has to keep the two in step. Saving flattens a ConsentData into
 * SerializableConsentData and then JSON text; loading goes the same way back and checks each
 * field's type. LoadConsent and SaveConsent share one remembered path: a damaged file that could
 * not be moved aside is noted by the load, and later saves refuse to overwrite it.
 */
#include "sdk/consent/ConsentData.h"

#include <algorithm>

#include "engine/storage/DamagedFiles.h"
#include "engine/storage/Storage.h"
#include "sdk/core/OrvLog.h"

namespace vorsk {

namespace OrvikSDK {

// The index is rebuilt, not copied: the other map's index holds views and iterators into the other
// map's list.
ConsentsMap::ConsentsMap(const ConsentsMap& other) : _entries(other._entries) {
    Reindex();
}

ConsentsMap& ConsentsMap::operator=(const ConsentsMap& other) {
    if (this != &other) {
        _entries = other._entries;
        Reindex();
    }
    return *this;
}

void ConsentsMap::Reindex() {
    _index.clear();
    _index.reserve(_entries.size());
    for (auto it = _entries.begin(); it != _entries.end(); ++it) _index.emplace(it->first, it);
}

// A known key keeps its place and changes just its flag; a new key goes to the end. Setting
// a=true, b=true, then a=false leaves the order a, b with a=false.
void ConsentsMap::Set(const std::string& key, bool value) {
    if (bool* v = Find(key)) {
        *v = value;
        return;
    }
    auto it = _entries.emplace(_entries.end(), key, value);
    // The index key has to view the string stored in the list, not the parameter, which may be
    // gone after the call.
    _index.emplace(it->first, it);
}

const bool* ConsentsMap::Find(const std::string& key) const {
    auto it = _index.find(key);
    return it == _index.end() ? nullptr : &it->second->second;
}

bool* ConsentsMap::Find(const std::string& key) {
    auto it = _index.find(key);
    return it == _index.end() ? nullptr : &it->second->second;
}

bool ConsentsMap::Erase(const std::string& key) {
    auto it = _index.find(key);
    if (it == _index.end()) return false;
    // The list position is copied first because erasing from the index invalidates `it`. The index
    // entry goes before the list entry, since its key is a view of the string that the list entry
    // owns.
    const auto entry = it->second;
    _index.erase(it);
    _entries.erase(entry);
    return true;
}

const char* ToString(ConsentData::Status status) {
    switch (status) {
        case ConsentData::Status::OPTIN:
            return "OPTIN";
        case ConsentData::Status::OPTOUT:
            return "OPTOUT";
        default:
            return "UNKNOWN";
    }
}

// The match is exact and case-sensitive: "OPTIN" is accepted, "optin" gives nullopt. The names
// must stay the same as those ToString writes, or saved records stop loading.
std::optional<ConsentData::Status> StatusFromName(const std::string& name) {
    if (name == "UNKNOWN") return ConsentData::Status::UNKNOWN;
    if (name == "OPTIN") return ConsentData::Status::OPTIN;
    if (name == "OPTOUT") return ConsentData::Status::OPTOUT;
    return std::nullopt;
}

// Splits the map into two parallel lists in map order: {a: true, b: false} becomes keys [a, b] and
// values [true, false]. Position alone ties a flag to its module.
SerializableConsentData SerializableConsentData::From(const ConsentData& data) {
    SerializableConsentData s;
    s.applicableLaw = data.ApplicableLaw;
    s.consentStatus = ToString(data.ConsentStatus);
    for (const auto& [key, value] : data.ModuleStatus) {
        s.keys.push_back(key);
        s.values.push_back(value);
    }
    return s;
}

// The same record has to give the same text each time, because SaveConsent compares it byte for
// byte with the stored file.
nlohmann::ordered_json SerializableConsentData::ToJson() const {
    nlohmann::ordered_json j;
    j["applicableLaw"] = applicableLaw;
    j["consentStatus"] = consentStatus;
    j["keys"] = keys;
    j["values"] = values;
    return j;
}

// Works on a local record and moves it into `out` at the very end, so a refused record leaves
// `out` untouched. Lists of different length pass here; LoadConsent deals with them.
bool SerializableConsentData::FromJson(const nlohmann::json& j, SerializableConsentData& out,
                                       std::string& why) {
    if (!j.is_object()) {
        why = "not a JSON object";
        return false;
    }
    auto text = [&](const char* key, std::string& into) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_string()) {
            why = std::string("'") + key + "' is missing or not a text";
            return false;
        }
        into = it->get<std::string>();
        return true;
    };
    SerializableConsentData s;
    if (!text("applicableLaw", s.applicableLaw) || !text("consentStatus", s.consentStatus)) return false;
    if (!StatusFromName(s.consentStatus)) {
        why = "unknown consent status '" + s.consentStatus + "'";
        return false;
    }
    auto keys = j.find("keys");
    auto values = j.find("values");
    if (keys == j.end() || !keys->is_array() || values == j.end() || !values->is_array()) {
        why = "'keys' or 'values' is missing or not a list";
        return false;
    }
    for (const auto& k : *keys) {
        if (!k.is_string()) {
            why = "a module identifier in 'keys' is not a text";
            return false;
        }
        s.keys.push_back(k.get<std::string>());
    }
    for (const auto& v : *values) {
        if (!v.is_boolean()) {
            why = "a flag in 'values' is not true or false";
            return false;
        }
        s.values.push_back(v.get<bool>());
    }
    out = std::move(s);
    return true;
}

std::string ConsentFileManager::file_path() {
    return engine::DataPaths::ConsentFolder();
}

namespace {
// A damaged consent file that could not be moved aside: saving over it would destroy it.
std::string& KeptUnreadable() {
    // Empty means that no file is being held back. The value lasts for the run and is reset by
    // each LoadConsent.
    static std::string path;
    return path;
}
}  // namespace

bool ConsentFileManager::SaveConsent(const ConsentData& data) {
    // The refusal holds just while the remembered path is still the current one and the file is
    // still there; once the file is gone, saving works again.
    if (!KeptUnreadable().empty() && KeptUnreadable() == FullPath() &&
        engine::Storage::FileExists(FullPath())) {
        OrvLog::Log("Can't save the consent: " + FullPath() + " is damaged and could not be moved aside",
                    OrvLogLevel::ERROR);
        return false;
    }
    const std::string text = SerializableConsentData::From(data).ToJson().dump();
    // Every boot saves the record again; when the file already holds these very bytes there is
    // nothing to write or to sync.
    std::string stored, why;
    // A stored file that is absent or can't be read counts as different, so the save goes on to
    // write.
    if (engine::DamagedFiles::ReadStoredFile(FullPath(), stored, why) ==
            engine::DamagedFiles::ReadResult::Ok &&
        stored == text)
        return true;
    const std::string folder = file_path();
    if (!engine::Storage::EnsureDirectory(folder)) {
        OrvLog::Log("Can't create the consent folder " + folder, OrvLogLevel::ERROR);
        return false;
    }
    std::string error;
    if (!engine::Storage::WriteFileAtomic(FullPath(), text, &error)) {
        OrvLog::Log("Can't save the consent to " + FullPath() + ": " + error, OrvLogLevel::ERROR);
        return false;
    }
    return true;
}

void ConsentFileManager::LoadConsent(ConsentData& data) {
    const std::string path = FullPath();
    KeptUnreadable().clear();
    // A save cut short leaves its temporary file; the file itself still holds the last whole one.
    engine::Storage::RemoveTemporaryFilesOf(path);
    if (!engine::Storage::FileExists(path)) {
        OrvLog::Log("File user_consent.json does not exists", OrvLogLevel::WARNING);
        return;
    }
    std::string text, why;
    auto read = engine::DamagedFiles::ReadStoredFile(path, text, why);
    // TooLarge does not stop here: it counts as unreadable below and the file is set aside like
    // one with broken JSON.
    if (read == engine::DamagedFiles::ReadResult::Failed) {
        OrvLog::Log("Can't read the consent file " + path + ": " + why, OrvLogLevel::WARNING);
        return;
    }
    SerializableConsentData record;
    bool readable = read == engine::DamagedFiles::ReadResult::Ok;
    if (readable) {
        // With exceptions switched off, bad JSON comes back as a discarded value instead of
        // throwing.
        const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded()) why = "not valid JSON";
        readable = !j.is_discarded() && SerializableConsentData::FromJson(j, record, why);
    }
    if (!readable) {
        // Set aside before the next save writes a fresh record over it.
        std::string error;
        std::string moved =
            engine::DamagedFiles::SetAside(path, engine::DataPaths::DamagedFolder(), file_name, error);
        // An empty result means the move failed. Remembering the path is what makes SaveConsent
        // leave the file alone.
        if (moved.empty()) {
            OrvLog::Log("Consent file " + path + " ignored: " + why +
                            "; it could not be moved aside: " + error + "; it is kept and not saved over",
                        OrvLogLevel::ERROR);
            KeptUnreadable() = path;
        } else
            OrvLog::Log("Consent file " + path + " ignored: " + why + "; moved to " + moved,
                        read == engine::DamagedFiles::ReadResult::TooLarge ? OrvLogLevel::ERROR
                                                                           : OrvLogLevel::WARNING);
        return;
    }
    data.ApplicableLaw = record.applicableLaw;
    // FromJson has already refused unknown status names, so the optional holds a value here.
    data.ConsentStatus = *StatusFromName(record.consentStatus);
    // With, say, three keys and two values there is no telling which flag belongs to which module,
    // so the flags are skipped. The law and the status set above still stand.
    if (record.keys.size() != record.values.size()) {
        OrvLog::Log("Consent file " + path + ": keys and values differ in length; module flags ignored",
                    OrvLogLevel::WARNING);
        return;
    }
    // Flags are merged into the map: modules missing from the file keep their entry, and if a key
    // occurs twice in the file the later flag wins.
    for (size_t i = 0; i < record.keys.size(); ++i) data.ModuleStatus.Set(record.keys[i], record.values[i]);
}

}  // namespace OrvikSDK

}  // namespace vorsk

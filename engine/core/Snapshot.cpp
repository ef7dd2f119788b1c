/*
 * Keeps a list of keyed functions and builds a JSON object by calling them in the order they were
 * added. Both Collect overloads share CollectKeys, which differs only in whether it filters by
 * key.
 */
#include "engine/core/Snapshot.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct Entry {
    int id;
    std::string key;
    Snapshot::Contributor fn;
};
std::vector<Entry>& Entries() {
    // Built on first use, so static objects in other sources can register before main.
    static std::vector<Entry> entries;
    return entries;
}
// Starts at 1 because SnapshotKey uses 0 for no contributor.
int g_nextId = 1;
}  // namespace

int Snapshot::AddContributor(std::string key, Contributor fn) {
    int id = g_nextId++;
    Entries().push_back({id, std::move(key), std::move(fn)});
    return id;
}

void Snapshot::RemoveContributor(int id) {
    auto& e = Entries();
    e.erase(std::remove_if(e.begin(), e.end(), [id](const Entry& x) { return x.id == id; }), e.end());
}

namespace {
// Every key when `keys` is null.
nlohmann::json CollectKeys(const std::vector<std::string>* keys) {
    nlohmann::json out = nlohmann::json::object();
    // Copy so a contributor may add or remove contributors while it runs.
    auto entries = Entries();
    for (auto& e : entries) {
        if (!e.fn) continue;
        if (keys && std::find(keys->begin(), keys->end(), e.key) == keys->end()) continue;
        try {
            // The right side is evaluated first, so a throw adds no empty entry and leaves an
            // earlier value of the same key in place.
            out[e.key] = e.fn();
        } catch (const std::exception& ex) {
            Log::Error("Snapshot key " + e.key + " failed: " + ex.what());
        }
    }
    return out;
}
}  // namespace

nlohmann::json Snapshot::Collect() {
    return CollectKeys(nullptr);
}

nlohmann::json Snapshot::Collect(const std::vector<std::string>& keys) {
    return CollectKeys(&keys);
}

}  // namespace engine

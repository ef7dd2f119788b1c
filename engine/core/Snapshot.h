#pragma once
// The state snapshot: a JSON object that modules add keys to. The app writes it for `--dump` and
// for a script's `dump` line; tests and tools read it to see the game's state from outside.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Snapshot {
  public:
    using Contributor = std::function<nlohmann::json()>;

    // Adds a key (lower camel case) whose value `fn` computes when the snapshot is collected.
    // Returns an id for RemoveContributor. A later contributor of the same key replaces the value.
    static int AddContributor(std::string key, Contributor fn);
    static void RemoveContributor(int id);

    // Every contributor's key and current value. A contributor that throws is logged and its key
    // is left out, so one broken module cannot take the whole snapshot down.
    static nlohmann::json Collect();
    // Only the given keys (those that have a contributor), for a look that must stay cheap.
    static nlohmann::json Collect(const std::vector<std::string>& keys);
};

// Removes its contributor when it goes out of scope.
class SnapshotKey {
  public:
    SnapshotKey() = default;
    SnapshotKey(std::string key, Snapshot::Contributor fn)
        : _id(Snapshot::AddContributor(std::move(key), std::move(fn))) {}
    ~SnapshotKey() { Reset(); }
    SnapshotKey(SnapshotKey&& o) noexcept : _id(o._id) { o._id = 0; }
    SnapshotKey& operator=(SnapshotKey&& o) noexcept {
        if (this != &o) {
            Reset();
            _id = o._id;
            o._id = 0;
        }
        return *this;
    }
    SnapshotKey(const SnapshotKey&) = delete;
    SnapshotKey& operator=(const SnapshotKey&) = delete;
    void Reset() {
        if (_id) Snapshot::RemoveContributor(_id);
        _id = 0;
    }

  private:
    int _id = 0;
};

}  // namespace engine

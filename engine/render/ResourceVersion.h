#pragma once
// Versions of meshes and textures come from one process-wide counter, so a version names one
// state of one resource: a device cache keyed by address cannot take a new resource that reuses a
// freed one's address for the old one.
#include <atomic>
#include <cstdint>

namespace engine {

inline uint64_t NextResourceVersion() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine

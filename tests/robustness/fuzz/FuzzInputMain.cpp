// The input-pipeline libFuzzer target: bytes as a touch, wheel, key, focus and pause stream. A
// broken invariant aborts (the default failure handler), so libFuzzer keeps the input.
#include <cstddef>
#include <cstdint>

#include "InputStream.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LogCapture* quiet = new engine::LogCapture();  // lines are not printed; keep memory flat
    quiet->Clear();
    robust::InputStream({reinterpret_cast<const char*>(data), size});
    return 0;
}

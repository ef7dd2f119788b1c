#pragma once
// Durations at the framework's interfaces: whole milliseconds.
#include <chrono>

namespace vorsk {

using TimeSpan = std::chrono::milliseconds;

}  // namespace vorsk

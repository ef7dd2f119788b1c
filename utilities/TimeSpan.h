#pragma once
// Durations at the framework's interfaces: whole milliseconds.
#include <chrono>

using TimeSpan = std::chrono::milliseconds;

// Precompiled once per build tree and reused by every module, tool and benchmark (cmake/Vorsk.cmake,
// VORSK_PCH): the library headers nearly every unit reaches, about three quarters of a unit's parse.
// Only headers that are the same in every unit belong here: no header whose meaning depends on a
// macro a unit sets first. GLM comes through engine/core/Math.h, which sets its configuration.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

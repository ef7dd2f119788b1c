#pragma once
#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace vorsk {

// Game-facing ad kinds.
enum class AdTypeEnum : int32_t { None = 0, Inter = 1, RV = 2, Banner = 3 };

enum class AdBannerPosition : int32_t {
    Top = 0,
    TopLeft = 1,
    TopRight = 2,
    Center = 3,
    Bottom = 4,
    BottomLeft = 5,
    BottomRight = 6,
};

// Ad kinds inside the SDK bundle.
enum class AdFormat : int32_t { INTER = 0, RV = 1, BANNER = 2 };

// Loosely typed event and ad parameters (string → any value).
using ObjectParameters = std::map<std::string, nlohmann::json>;
// Text-only event parameters.
using StringParameters = std::map<std::string, std::string>;

}  // namespace vorsk

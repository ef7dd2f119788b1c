/*
 * Plain value types describing a notification channel; a default-constructed channel is already
 * filled in, apart from its vibration pattern.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorsk {

// The values skip 1, so check a raw integer before casting it to this type.
enum class NotificationStyle : int32_t { None = 0, NoSound = 2, Default = 3, Popup = 4 };
enum class PrivacyMode : int32_t { Secret = -1, Private = 0, Public = 1 };

// A notification channel of the mobile platform.
struct NotificationChannel {
    std::string Id = "default_id";
    std::string Name = "Default Channel";
    std::string Description = "Generic notifications";
    bool ShowsBadge = true;
    bool ShowLights = false;
    bool Vibrates = true;
    bool HighPriority = false;
    NotificationStyle Style = NotificationStyle::Popup;
    PrivacyMode Privacy = PrivacyMode::Public;
    // No pattern and an empty pattern are distinct states.
    std::optional<std::vector<int32_t>> VibrationPattern;
};

}  // namespace vorsk

#pragma once
// Durations authored as small vectors in configuration. Float components are truncated toward
// zero; components may exceed their natural range (90 minutes is an hour and a half).
#include <glm/vec3.hpp>

#include "engine/core/Math.h"
#include "utilities/TimeSpan.h"

namespace vorsk {

class TimeFormatter {
  public:
    static TimeSpan ToTimeSpan(const engine::Vector2& hoursMinutes);
    static TimeSpan ToTimeSpan(const engine::Vector2Int& hoursMinutes);
    static TimeSpan ToTimeSpan(const engine::Vector3& hoursMinutesSeconds);
    static TimeSpan ToTimeSpan(const glm::ivec3& hoursMinutesSeconds);
    static TimeSpan ToTimeSpan(const engine::Vector4& daysHoursMinutesSeconds);

    static TimeSpan FromParts(long long days, long long hours, long long minutes, long long seconds);
};

}  // namespace vorsk

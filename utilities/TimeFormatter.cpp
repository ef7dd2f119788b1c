/*
 * Builds millisecond durations from vector components: the ToTimeSpan overloads pass their parts
 * to FromParts, with zero for units the vector lacks.
 */
#include "utilities/TimeFormatter.h"

namespace vorsk {

namespace {
// A fraction is dropped, not carried into the next unit: 1.5 hours with 30 minutes gives 90
// minutes in total.
long long Whole(float v) {
    return static_cast<long long>(v);
}  // truncates toward zero
}  // namespace

// Parts are summed without range checks, so 1 hour and 90 minutes give 9000000 ms, and negative
// parts subtract.
TimeSpan TimeFormatter::FromParts(long long days, long long hours, long long minutes, long long seconds) {
    return std::chrono::duration_cast<TimeSpan>(std::chrono::hours(days * 24 + hours) +
                                                std::chrono::minutes(minutes) +
                                                std::chrono::seconds(seconds));
}

TimeSpan TimeFormatter::ToTimeSpan(const engine::Vector2& v) {
    return FromParts(0, Whole(v.x), Whole(v.y), 0);
}
TimeSpan TimeFormatter::ToTimeSpan(const engine::Vector2Int& v) {
    return FromParts(0, v.x, v.y, 0);
}
TimeSpan TimeFormatter::ToTimeSpan(const engine::Vector3& v) {
    return FromParts(0, Whole(v.x), Whole(v.y), Whole(v.z));
}
TimeSpan TimeFormatter::ToTimeSpan(const glm::ivec3& v) {
    return FromParts(0, v.x, v.y, v.z);
}
TimeSpan TimeFormatter::ToTimeSpan(const engine::Vector4& v) {
    return FromParts(Whole(v.x), Whole(v.y), Whole(v.z), Whole(v.w));
}

}  // namespace vorsk

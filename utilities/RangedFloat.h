#pragma once
// A minimum and a maximum, used for every random tuning range.
#include <algorithm>

#include "engine/core/Random.h"

namespace vorsk {

struct RangedFloat {
    float minValue = 0;
    float maxValue = 0;

    static RangedFloat Value(float min, float max) { return RangedFloat{min, max}; }

    float Length() const { return maxValue - minValue; }
    bool InRange(float v) const { return minValue <= v && v <= maxValue; }
    float Lerp(float t) const { return minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f); }
    // Uniform draw from the shared random source, both ends included.
    float Random() const { return engine::Random::Range(minValue, maxValue); }

    bool operator==(const RangedFloat&) const = default;
};

// Editor hints; no behaviour at run time.
struct MinMaxRangeAttribute {
    float Min = 0;
    float Max = 1;
    bool WholeNumber = false;
};
struct SceneSelectorAttribute {};
struct TagSelectorAttribute {};

}  // namespace vorsk

#include "utilities/RangedFloat.h"

#include "engine/assets/Registry.h"

namespace vorsk {

namespace {
// Scene data sets ranges as { "minValue": 1, "maxValue": 2 }.
const auto kRangedFloatType = engine::RegisterStruct<RangedFloat>("RangedFloat", [](auto& f) {
    f.Field("minValue", &RangedFloat::minValue);
    f.Field("maxValue", &RangedFloat::maxValue);
});
}  // namespace

}  // namespace vorsk

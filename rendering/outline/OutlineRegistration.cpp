// Scene data for the outline behaviours.
#include "engine/assets/Registry.h"
#include "rendering/outline/OrvikFoamOutlineFeature.h"
#include "rendering/outline/OrvikOutlineFeature.h"

namespace rendering {
namespace {

// Registration is a side effect of initialising this constant; nothing here reads it. The name
// string is separate from the C++ class name, so renaming one leaves the other unchanged.
const auto kOutline = engine::RegisterComponent<OutlineBehaviour>(
    "OutlineBehaviour",
    [](engine::FieldSet<OutlineBehaviour>& f) { f.Field("layerName", &OutlineBehaviour::_layerName); });
const auto kFoam = engine::RegisterComponent<FoamOutlineBehaviour>(
    "FoamOutlineBehaviour", [](engine::FieldSet<FoamOutlineBehaviour>& f) {
        f.Field("layerName", &FoamOutlineBehaviour::_layerName);
    });

}  // namespace
}  // namespace rendering

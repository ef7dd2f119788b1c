#pragma once
// The game's outline features with their authored layers, from "Rendering/OutlineFeatures"
// (JSON; optional):
//   { "outline": { "renderPassEvent": 400, "layers": [ { "Name": "Selected", "MergeLayerObjects": false,
//                   "Settings": { "OutlineColor": [1, 0.8, 0, 1], "OutlineWidth": 6, "OutlineRenderMode": 3 }
//                   } ] },
//     "foam": { "layers": [ ... FoamOutlineSettings fields ... ] } }
namespace engine {
class RenderSystem;
}

namespace rendering {
class OrvikOutlineFeature;
class OrvikFoamOutlineFeature;

// Creates both features (before any outlined object registers) and adds them to the pipeline.
void AddOutlineFeatures(engine::RenderSystem& render);
}  // namespace rendering

// Scene data for renderers, mesh filters and lights: materials and meshes by resource path.
#include "engine/assets/Registry.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// The constants in this file exist for their initialisers, which run the registrations at
// start-up; nothing here reads them. Within the file they run top to bottom, so the enum is
// registered before Light, and Renderer before the types that name it as their base.
const bool kLightType = RegisterEnum<LightType>(
    "LightType", {{"Directional", LightType::Directional}, {"Point", LightType::Point}});

const auto kRenderer = RegisterComponent<Renderer>("Renderer", [](FieldSet<Renderer>& f) {
    // Binds to the member itself, so a loaded list bypasses SetSharedMaterial and SetMaterials and
    // leaves the renderer's instancing flag as it was.
    f.Field("materials", &Renderer::sharedMaterials);
    f.Field("sortingOrder", &Renderer::sortingOrder);
    f.Field("isStatic", &Renderer::isStatic);
});
const auto kMeshRenderer =
    RegisterComponent<MeshRenderer, Renderer>("MeshRenderer", [](FieldSet<MeshRenderer>&) {});
const auto kSpriteRenderer =
    RegisterComponent<SpriteRenderer, Renderer>("SpriteRenderer", [](FieldSet<SpriteRenderer>& f) {
        f.Field("color", &SpriteRenderer::color);
        f.Field("flipX", &SpriteRenderer::flipX);
        f.Field("flipY", &SpriteRenderer::flipY);
    });
const auto kParticleRenderer = RegisterComponent<ParticleSystemRenderer, Renderer>(
    "ParticleSystemRenderer", [](FieldSet<ParticleSystemRenderer>&) {});
// MeshRenderer::mesh() reads this field from the filter it finds through GetComponent.
const auto kMeshFilter = RegisterComponent<MeshFilter>(
    "MeshFilter", [](FieldSet<MeshFilter>& f) { f.Field("mesh", &MeshFilter::sharedMesh); });
const auto kLight = RegisterComponent<Light>("Light", [](FieldSet<Light>& f) {
    f.Field("lightType", &Light::type);  // "type" names the component
    f.Field("color", &Light::color);
    f.Field("intensity", &Light::intensity);
});

}  // namespace
}  // namespace engine

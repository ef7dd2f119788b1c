// Scene data for cameras: the object's tag ("MainCamera") comes from the object entry.
#include "engine/assets/Registry.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

// Registration runs as a side effect of initialising this constant, so no explicit call is needed.
// The strings are the names the enum values are registered under.
const bool kClearFlags =
    RegisterEnum<CameraClearFlags>("CameraClearFlags", {
                                                           {"Skybox", CameraClearFlags::Skybox},
                                                           {"SolidColor", CameraClearFlags::SolidColor},
                                                           {"Depth", CameraClearFlags::Depth},
                                                           {"Nothing", CameraClearFlags::Nothing},
                                                       });

// Field binds a name straight to a data member, while Property binds it to a getter and a setter.
const auto kCamera = RegisterComponent<Camera>("Camera", [](FieldSet<Camera>& f) {
    f.Field("fieldOfView", &Camera::fieldOfView);
    // Bound through SetOrthographic, so a write goes through the method instead of landing
    // directly in a member; rect below is bound the same way.
    f.Property("orthographic", &Camera::orthographic, &Camera::SetOrthographic);
    f.Field("orthographicSize", &Camera::orthographicSize);
    f.Field("nearClipPlane", &Camera::nearClipPlane);
    f.Field("farClipPlane", &Camera::farClipPlane);
    f.Field("depth", &Camera::depth);
    f.LayerMaskField("cullingMask", &Camera::cullingMask);
    f.Field("clearFlags", &Camera::clearFlags);
    f.Field("backgroundColor", &Camera::backgroundColor);
    f.Property("rect", &Camera::rect, &Camera::SetRect);
});

}  // namespace
}  // namespace engine

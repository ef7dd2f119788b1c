// Collider types for scene data.
#include "engine/assets/Registry.h"
#include "engine/physics/Collider.h"

namespace engine {
namespace {

// These constants exist for their initialisers, which do the registering while static data is set
// up and run from top to bottom within this file. The plain collider therefore comes before the
// shapes that name it as their second template argument.
const auto regCollider = RegisterComponent<Collider>(
    "Collider", [](auto& f) { f.Property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger); });

// Each property pairs a text key with a getter and a setter, so renaming a C++ method is harmless
// as long as the key stays the same.
const auto regBox = RegisterComponent<BoxCollider, Collider>("BoxCollider", [](auto& f) {
    f.Property("center", &BoxCollider::center, &BoxCollider::SetCenter);
    f.Property("size", &BoxCollider::size, &BoxCollider::SetSize);
});

// Only the sphere's own properties are listed; isTrigger appears once, on Collider.
const auto regSphere = RegisterComponent<SphereCollider, Collider>("SphereCollider", [](auto& f) {
    f.Property("center", &SphereCollider::center, &SphereCollider::SetCenter);
    f.Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
});

// "direction": 0 = x, 1 = y, 2 = z.
const auto regCapsule = RegisterComponent<CapsuleCollider, Collider>("CapsuleCollider", [](auto& f) {
    f.Property("center", &CapsuleCollider::center, &CapsuleCollider::SetCenter);
    f.Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius);
    f.Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight);
    f.Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
});

const auto regPlane = RegisterComponent<PlaneCollider, Collider>("PlaneCollider", [](auto& f) {
    f.Property("center", &PlaneCollider::center, &PlaneCollider::SetCenter);
    f.Property("size", &PlaneCollider::size, &PlaneCollider::SetSize);
});

}  // namespace
}  // namespace engine

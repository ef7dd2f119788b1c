#pragma once
// Scene queries (ray casts, overlaps) over the enabled colliders of the current engine, and the
// trigger step that tells listeners when overlaps begin and end.
//
// Ray casts and overlaps include trigger colliders, as the engine does: a trigger volume that must
// not catch taps goes on the "Ignore Raycast" layer, which the default mask leaves out.
#include <limits>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace engine {

class Collider;
class Engine;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    Transform* transform = nullptr;  // the collider's transform
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
};

class Physics {
  public:
    static constexpr int AllLayers = ~0;
    static constexpr int DefaultRaycastLayers = ~(1 << layers::IgnoreRaycast);
    static constexpr int IgnoreRaycastLayer = 1 << layers::IgnoreRaycast;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The closest collider the ray enters within maxDistance on a layer of the mask. The ray's
    // direction need not be unit length. A ray starting inside a collider does not hit that one.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers);
    static bool Raycast(const Ray& ray, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers);
    // Every collider the ray enters, closest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              int layerMask = DefaultRaycastLayers);
    // Colliders touching or inside the sphere, in registration order.
    static std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask = AllLayers);

    // Every enabled collider on an active object, in the order they were enabled.
    static std::vector<Collider*> ActiveColliders();

    // Makes the engine run the trigger step in FramePhase::Physics. Done on first use of a
    // collider as well; calling it again does nothing.
    static void Install(Engine& engine);

    // Whether a collider that is disabled, deactivated or destroyed while overlapping sends
    // OnTriggerExit to both sides. Off by default, as in the engine: the overlap ends silently and
    // enabling the collider again inside the volume starts a new overlap (OnTriggerEnter). The
    // drag detector relies on this: it is switched off on release and the area it was over must
    // still take the drop.
    static void SetExitOnDisable(bool value);
    static bool exitOnDisable();
};

}  // namespace engine

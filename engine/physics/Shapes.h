#pragma once
// Collider shapes placed in the world, and the ray and overlap tests between them.
#include "engine/core/Math.h"

namespace engine::physics {

// A collider's shape in world space. Boxes and planes are oriented boxes (a plane has no
// thickness: half.y is 0 and it faces its local up); spheres and capsules are a segment swept by a
// radius (a sphere's segment is a point).
struct WorldShape {
    enum class Kind { Box, Sphere, Capsule, Plane };
    Kind kind = Kind::Box;
    Vector3 center{0, 0, 0};
    Quaternion rotation = math::Identity();
    Vector3 half{0, 0, 0};  // box and plane half extents along their local axes
    float radius = 0;       // sphere and capsule
    Vector3 a{0, 0, 0};     // capsule segment (both ends are the centre for a sphere)
    Vector3 b{0, 0, 0};
    Bounds bounds;  // world axis-aligned box around the shape
};

struct RayResult {
    float distance = 0;
    Vector3 normal{0, 1, 0};
};

// First entry of the ray into the shape at a distance in [0, maxDistance]. A ray that starts inside
// a solid shape does not hit it; a plane is only hit from the side it faces.
bool IntersectRay(const WorldShape& shape, Vector3 origin, Vector3 direction, float maxDistance,
                  RayResult& out);

// Whether two shapes touch or overlap.
bool Overlap(const WorldShape& a, const WorldShape& b);
bool OverlapSphere(const WorldShape& shape, Vector3 center, float radius);

// Ray against an axis-aligned box: true when the ray meets it within [0, maxDistance].
bool RayHitsBounds(const Bounds& box, Vector3 origin, Vector3 inverseDirection, float maxDistance);
bool BoundsOverlap(const Bounds& a, const Bounds& b);

// The corners of a box-like shape (boxes and planes: their box; spheres and capsules: the box around
// them aligned with the shape).
void OrientedCorners(const WorldShape& shape, Vector3 out[8]);

// Helpers that fill in `bounds`.
WorldShape MakeBox(Vector3 center, Quaternion rotation, Vector3 half);
WorldShape MakePlane(Vector3 center, Quaternion rotation, float halfX, float halfZ);
WorldShape MakeSphere(Vector3 center, float radius);
WorldShape MakeCapsule(Vector3 a, Vector3 b, float radius);

}  // namespace engine::physics

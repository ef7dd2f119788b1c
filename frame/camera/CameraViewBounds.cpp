/*
 * Turns a serialised centre, size and plane axis into a box and a ground plane, and answers
 * queries against them. Queries on the box rebuild it first, so direct changes to the fields take
 * effect on the next call.
 */
#include "frame/camera/CameraViewBounds.h"

#include <algorithm>

namespace vorsk {

using engine::Vector3;

void CameraViewBounds::Awake() {
    Build();
}

void CameraViewBounds::Build() {
    _bounds.center = _boundsCenter;
    _bounds.extents = _boundsSize * 0.5f;
    // Through the origin; which way the normal points does not change the reported distance.
    _planeNormal = _planeAxis == PlaneAxis::XZ ? Vector3(0, -1, 0) : Vector3(0, 0, 1);
}

engine::Bounds CameraViewBounds::Bounds() {
    Build();
    return _bounds;
}

void CameraViewBounds::SetBounds(const engine::Bounds& bounds) {
    _boundsCenter = bounds.center;
    _boundsSize = bounds.size();
    Build();
}

Vector3 CameraViewBounds::GroundRayCast(const engine::Ray& ray) const {
    // Worked out from the axis each time, so the cast does not depend on Build having run.
    Vector3 n = _planeAxis == PlaneAxis::XZ ? Vector3(0, -1, 0) : Vector3(0, 0, 1);
    float along = glm::dot(ray.direction, n);
    float enter = 0.0f;
    // From (0, 10, 0) looking straight down, along is 1 and the origin's product is -10, so enter
    // is 10 and the hit is the world origin.
    if (std::abs(along) > 1e-6f) enter = -glm::dot(ray.origin, n) / along;
    return ray.GetPoint(enter);
}

bool CameraViewBounds::Contains(Vector3 point) {
    return Bounds().Contains(point);
}

Vector3 CameraViewBounds::ClosestPoint(Vector3 point) {
    engine::Bounds b = Bounds();
    // Clamps each axis separately; a point already inside comes back unchanged.
    return glm::clamp(point, b.min(), b.max());
}

}  // namespace vorsk

#pragma once
// The box the camera rig may pan inside, and the ground plane touches are projected onto.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vorsk {

enum class PlaneAxis : int32_t { XY = 0, XZ = 1 };

class CameraViewBounds : public engine::Component {
  public:
    // Serialised.
    engine::Vector3 _boundsCenter{0, 0, 0};
    engine::Vector3 _boundsSize{1, 1, 1};
    PlaneAxis _planeAxis = PlaneAxis::XZ;

    void Awake() override;

    // Rebuilt from centre and size on read; writing copies centre and size back.
    engine::Bounds Bounds();
    void SetBounds(const engine::Bounds& bounds);

    // The point on the ground plane at the distance the plane reports for the ray (the ray's
    // origin for a parallel ray, a point behind it for a ray pointing away).
    engine::Vector3 GroundRayCast(const engine::Ray& ray) const;
    bool Contains(engine::Vector3 point);
    engine::Vector3 ClosestPoint(engine::Vector3 point);

    PlaneAxis planeAxis() const { return _planeAxis; }
    engine::Vector3 planeNormal() const { return _planeNormal; }

  private:
    void Build();
    engine::Bounds _bounds;
    engine::Vector3 _planeNormal{0, -1, 0};
};

}  // namespace vorsk

#pragma once
// Marks an object whose footprint is cut out of the navigation mesh (a building): the colliders on
// the same object, or, when it has none, the box given here in the object's local space. Read when
// the mesh is built; moving an obstacle takes effect at the next build.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class NavMeshObstacle : public Component {
  public:
    Vector3 center() const { return _center; }
    void SetCenter(Vector3 c) { _center = c; }
    Vector3 size() const { return _size; }
    void SetSize(Vector3 s) { _size = s; }

  private:
    Vector3 _center{0, 0, 0};
    Vector3 _size{1, 1, 1};
};

// Present in a scene, it has the navigation mesh built when the scene has loaded, with these
// settings (see NavMesh).
class NavMeshSurface : public Component {
  public:
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float cellSize = 0.25f;
    float cellHeight = 0.1f;
    int layerMask = 1 << 8;  // "Ground"

    // Builds the mesh now with these settings.
    bool BuildNavMesh();
    // Makes sure the navigation step is installed, so the scene's load builds the mesh.
    void Awake() override;
};

}  // namespace engine

#pragma once
// The navigation mesh of the current engine, built with Recast from the scene's colliders, and the
// queries on it. Agents (NavMeshAgent) move on it through Detour's crowd.
//
// What is walkable: the top of every enabled, non-trigger collider on a ground layer ("Ground" by
// default). What is carved out: the footprint of every collider whose object carries an enabled
// NavMeshObstacle (a building), widened by the agent radius.
//
// When it is built: NavMesh::Build() builds it now from what is in the scene. A scene that holds a
// NavMeshSurface gets its mesh built when it has loaded (after its objects awoke), with the
// surface's settings, and cleared when that scene unloads.
#include <limits>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace engine {

class Engine;

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;  // clearance kept from walls and obstacles
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;  // degrees
    float cellSize = 0.25f;       // horizontal voxel size
    float cellHeight = 0.1f;
    float minRegionArea = 1.0f;  // square metres; smaller islands are dropped
    int groundLayerMask = 1 << layers::Ground;
};

struct NavMeshHit {
    Vector3 position{0, 0, 0};
    float distance = std::numeric_limits<float>::infinity();
    bool hit = false;
};

class NavMesh {
  public:
    // Builds the mesh from the enabled colliders now; agents already enabled are placed on it.
    // False (and an error in the log) when there is no walkable ground or Recast fails.
    static bool Build(const NavMeshBuildSettings& settings = {});
    // Removes the mesh; agents leave it (isOnNavMesh() false) until the next build.
    static void Clear();
    static bool isBuilt();
    static int polygonCount();

    // The closest point of the mesh within maxDistance of `source`.
    static bool SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance);

    // Makes the engine step agents in FramePhase::Navigation and build for scenes with a
    // NavMeshSurface. Done on first use of an agent as well; calling it again does nothing.
    static void Install(Engine& engine);
};

}  // namespace engine

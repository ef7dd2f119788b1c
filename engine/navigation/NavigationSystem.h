#pragma once
// The per-engine navigation state: the Detour mesh, its query object, the crowd and the enabled
// agents. NavMesh and NavMeshAgent are its front ends.
#include <memory>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/navigation/NavMesh.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;

namespace engine {
class NavMeshAgent;
class Scene;
}  // namespace engine

namespace engine::navigation {

class NavigationSystem {
  public:
    using Service = EngineService<NavigationSystem, FramePhase::Navigation>;
    static NavigationSystem& For(Engine& engine) { return Service::For(engine); }
    static NavigationSystem* Find() { return Service::Find(); }

    explicit NavigationSystem(Engine& engine);
    ~NavigationSystem();
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    // One crowd step on game time.
    void Tick();

    bool Build(const NavMeshBuildSettings& settings);
    void Clear();
    bool built() const { return _nav != nullptr; }
    int polygonCount() const { return _polygons; }
    const NavMeshBuildSettings& settings() const { return _settings; }

    // Closest point of the mesh to `p` searching a box of the given half extents.
    bool Nearest(Vector3 p, Vector3 halfExtents, Vector3& out, unsigned int& ref) const;
    // Nearest point in growing search boxes (up to about 128 m).
    bool NearestAnywhere(Vector3 p, Vector3& out, unsigned int& ref) const;

    // Agent front end.
    void Register(NavMeshAgent* agent);
    void Unregister(NavMeshAgent* agent);
    bool SetDestination(NavMeshAgent* agent, Vector3 target);
    void ResetPath(NavMeshAgent* agent);
    bool Warp(NavMeshAgent* agent, Vector3 position);
    void SetStopped(NavMeshAgent* agent, bool stopped);
    void ParamsChanged(NavMeshAgent* agent);
    bool PathPending(const NavMeshAgent* agent) const;
    float RemainingDistance(const NavMeshAgent* agent) const;
    Vector3 Velocity(const NavMeshAgent* agent) const;

    size_t agentCount() const { return _agents.size(); }

  private:
    void OnSceneLoaded(Scene& scene);
    void OnSceneUnloaded(Scene& scene);
    bool InitCrowd(int capacity);
    // Puts an agent into the crowd at the mesh point nearest `position`; warns when that is off.
    bool Place(NavMeshAgent* agent, Vector3 position, bool warnOffMesh);
    void RemoveFromCrowd(NavMeshAgent* agent);
    void RequestTarget(NavMeshAgent* agent);
    void Arrive(NavMeshAgent* agent, bool snapToTarget, float remaining);
    void ApproachVelocity(NavMeshAgent* agent, float dt);
    float DistanceToGoal(const NavMeshAgent* agent, bool& goalVisible) const;
    void WriteTransform(NavMeshAgent* agent, float dt);

    Engine& _engine;
    NavMeshBuildSettings _settings;
    dtNavMesh* _nav = nullptr;
    dtNavMeshQuery* _query = nullptr;
    dtCrowd* _crowd = nullptr;
    std::unique_ptr<dtQueryFilter> _filter;
    int _capacity = 0;
    float _maxRadius = 0;  // of the crowd's agents when it was made: the reach of a neighbour
    int _polygons = 0;
    std::vector<NavMeshAgent*> _agents;  // enabled agents, in the order they were enabled
    long long _step = 0;                 // bumps whenever agent state may have changed
    int _builtForScene = 0;              // handle of the scene whose surface built the mesh
};

}  // namespace engine::navigation

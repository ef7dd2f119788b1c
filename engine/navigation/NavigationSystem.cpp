/*
 * Keeps one navigation mesh with a Detour crowd on it and moves the registered agents over it. A
 * build swaps in a new mesh and query, then recreates the crowd, which places the agents again and
 * asks again for their paths. Each tick takes in transforms moved from outside, steps the crowd,
 * judges arrival and writes the positions back. The last stretch before a goal is steered here by
 * velocity instead of by the crowd's path following. A crowd index is valid for the current crowd
 * only, and crowd parameters are derived from agent state, so that state must change before
 * ParamsChanged is called.
 */
#include "engine/navigation/NavigationSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshObstacle.h"

namespace engine::navigation {

namespace {

// Polygons must carry this flag to be used. It is set both on _filter and on the crowd's filter 0,
// so point lookups and crowd pathfinding accept the same polygons.
constexpr unsigned short kWalkableFlag = 1;
constexpr int kQueryNodes = 4096;
// Avoidance qualities (see InitCrowd): the medium one near the destination, where agents meet
// at the points, the coarse one while the destination is far. Hysteresis keeps an agent from
// switching back and forth on the border.
constexpr int kNearAvoidance = 1;
constexpr int kFarAvoidance = 0;
constexpr float kFarFrom = 10.0f;  // metres, straight line, to become far
constexpr float kNearAt = 8.0f;    // metres, to become near again
// Neighbours and walls are looked for as far as the agent gets in this time, plus both radii:
// what lies beyond cannot be reached before the next look.
constexpr float kLookAhead = 1.0f;  // seconds
constexpr float kSnap = 0.02f;      // the last stretch shorter than this is closed in one step
constexpr int kMaxStraightPath = 256;

Vector3 V(const float* p) {
    return {p[0], p[1], p[2]};
}
// Height is left out, so a goal slightly above or below the agent's own point can still count as
// reached.
float Distance2D(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
// Covers the time from the request until the path is decided. A valid, failed or velocity target
// falls outside it.
bool Pending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Whether the agent is on its way: only then does it steer around others.
bool Moving(const NavMeshAgent& a) {
    return a.crowd.hasTarget && !a.crowd.arrived && !a.isStopped();
}

// Builds the whole parameter set from the agent's current state, so hasTarget, arrived, approach,
// far and the stopped flag must be up to date before the call. Radius and height have a floor of
// 0.01, and a negative speed or acceleration becomes 0.
dtCrowdAgentParams ParamsOf(const NavMeshAgent& a, float maxRadius) {
    dtCrowdAgentParams p{};
    p.radius = std::max(a.radius(), 0.01f);
    p.height = std::max(a.height(), 0.01f);
    p.maxAcceleration = std::max(a.acceleration(), 0.0f);
    // A stopped agent keeps its path and brakes to a stand.
    p.maxSpeed = a.isStopped() ? 0.0f : std::max(a.speed(), 0.0f);
    // With radius 0.5, a largest radius of 0.5 and speed 3.5 this gives 0.5 + 0.5 + 3.5 = 4.5 m.
    // The plain speed is used, so stopping an agent does not shorten its range.
    p.collisionQueryRange = p.radius + std::max(maxRadius, p.radius) + std::max(a.speed(), 0.0f) * kLookAhead;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // A standing agent is pushed aside by the collision step alone. On the last stretch the goal
    // is in sight: steering around wall edges there only makes an agent whose goal lies against a
    // wall hover short of it.
    if (Moving(a) && !a.crowd.approach) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = a.crowd.far ? kFarAvoidance : kNearAvoidance;
    p.queryFilterType = 0;
    p.userData = const_cast<NavMeshAgent*>(&a);
    return p;
}

std::string Describe(Vector3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return buf;
}

}  // namespace

NavigationSystem::NavigationSystem(Engine& engine)
    : _engine(engine), _filter(std::make_unique<dtQueryFilter>()) {
    _filter->setIncludeFlags(kWalkableFlag);
    _filter->setExcludeFlags(0);
    // The scene manager dies before this service; its events never call back into a dead one.
    engine.scenes().sceneLoaded.Add([this](Scene& s) { OnSceneLoaded(s); });
    engine.scenes().sceneUnloaded.Add([this](Scene& s) { OnSceneUnloaded(s); });
}

NavigationSystem::~NavigationSystem() {
    // Agents still registered are detached so that they do not keep a pointer to a dead service.
    // The crowd is freed before the mesh it was set up with, and the dtFree functions accept null
    // when nothing was built.
    for (NavMeshAgent* a : _agents) {
        a->crowd.system = nullptr;
        a->crowd.index = -1;
    }
    dtFreeCrowd(_crowd);
    dtFreeNavMeshQuery(_query);
    dtFreeNavMesh(_nav);
}

// ---- the mesh ---------------------------------------------------------------------------------

bool NavigationSystem::Build(const NavMeshBuildSettings& settings) {
    // The new mesh and query are completed before anything old is released, so a failure before
    // the swap returns false and leaves the previous mesh and crowd in use.
    BuiltNavMesh built;
    if (!BuildNavMeshData(_engine, settings, built)) return false;
    dtNavMesh* nav = dtAllocNavMesh();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    if (!nav || !query || dtStatusFailed(nav->init(built.data, built.size, DT_TILE_FREE_DATA))) {
        if (!nav) dtFree(built.data);
        dtFreeNavMesh(nav);
        dtFreeNavMeshQuery(query);
        Log::Error("NavMesh build: Detour refused the navigation data");
        return false;
    }
    if (dtStatusFailed(query->init(nav, kQueryNodes))) {
        // The mesh took over the data with DT_TILE_FREE_DATA, so freeing the mesh frees the data
        // as well.
        dtFreeNavMesh(nav);
        dtFreeNavMeshQuery(query);
        Log::Error("NavMesh build: could not create the mesh query");
        return false;
    }
    // Agents on the old mesh keep their places and destinations on the new one.
    std::vector<Vector3> positions;
    for (NavMeshAgent* a : _agents) {
        positions.push_back(a->crowd.index >= 0 && _crowd ? V(_crowd->getAgent(a->crowd.index)->npos)
                                                          : a->transform().position());
        a->crowd.index = -1;
    }
    dtFreeCrowd(_crowd);
    _crowd = nullptr;
    dtFreeNavMeshQuery(_query);
    dtFreeNavMesh(_nav);
    _nav = nav;
    _query = query;
    _settings = settings;
    _polygons = built.polygons;
    // Zero marks a mesh that belongs to no scene. OnSceneLoaded writes the handle after its build
    // has succeeded, so a mesh built in another way survives the unloading of a scene.
    _builtForScene = 0;
    // InitCrowd finds no old crowd at this point and reads the transforms instead, so the saved
    // positions must be in them before it runs.
    for (size_t i = 0; i < _agents.size(); ++i) _agents[i]->transform().SetPosition(positions[i]);
    ++_step;
    // Room for twice the present agents, at least 64: 10 agents give 64, 40 give 80. Place doubles
    // the capacity when it runs out.
    return InitCrowd(std::max<int>(64, static_cast<int>(_agents.size()) * 2));
}

// Agents stay registered but lose their place and destination, whereas Build keeps both. The next
// InitCrowd places them from their transforms. The pointers are set to null because the other
// methods test them to see whether there is a mesh.
void NavigationSystem::Clear() {
    for (NavMeshAgent* a : _agents) {
        a->crowd.index = -1;
        a->crowd.hasTarget = a->crowd.arrived = a->crowd.approach = false;
    }
    dtFreeCrowd(_crowd);
    dtFreeNavMeshQuery(_query);
    dtFreeNavMesh(_nav);
    _crowd = nullptr;
    _query = nullptr;
    _nav = nullptr;
    _polygons = 0;
    _capacity = 0;
    _builtForScene = 0;
    ++_step;
}

// Replaces the crowd by one of the given capacity and moves the registered agents into it, both
// after a build and when Place finds the crowd full. On failure _crowd is null and the agents hold
// index -1.
bool NavigationSystem::InitCrowd(int capacity) {
    // Positions are read first, because the indices mean nothing once the old crowd is freed.
    std::vector<Vector3> positions;
    for (NavMeshAgent* a : _agents) {
        positions.push_back(a->crowd.index >= 0 && _crowd ? V(_crowd->getAgent(a->crowd.index)->npos)
                                                          : a->transform().position());
        a->crowd.index = -1;
    }
    dtFreeCrowd(_crowd);
    _crowd = dtAllocCrowd();
    // The crowd is set up for the largest radius among the agents, but for no less than the radius
    // in the build settings. ParamsOf later uses the same value for the neighbour range.
    float maxRadius = _settings.agentRadius;
    for (NavMeshAgent* a : _agents) maxRadius = std::max(maxRadius, a->radius());
    _maxRadius = maxRadius;
    if (!_crowd || !_crowd->init(capacity, maxRadius, _nav)) {
        Log::Error("NavMesh: could not create the crowd for " + std::to_string(capacity) + " agents");
        dtFreeCrowd(_crowd);
        _crowd = nullptr;
        return false;
    }
    _capacity = capacity;
    _crowd->getEditableFilter(0)->setIncludeFlags(kWalkableFlag);
    // Avoidance qualities from coarse to fine; agents use kAvoidanceType.
    dtObstacleAvoidanceParams ap = *_crowd->getObstacleAvoidanceParams(0);
    // The array index is the quality that obstacleAvoidanceType selects. Far agents (0) and near
    // ones (1) both sample 5 directions in 2 rings, but the near quality refines the result twice
    // instead of once.
    const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
    for (int i = 0; i < 4; ++i) {
        ap.velBias = 0.5f;
        ap.adaptiveDivs = divs[i];
        ap.adaptiveRings = rings[i];
        ap.adaptiveDepth = depth[i];
        _crowd->setObstacleAvoidanceParams(i, &ap);
    }
    for (size_t i = 0; i < _agents.size(); ++i) {
        NavMeshAgent* a = _agents[i];
        if (a->crowd.index >= 0) continue;  // placed by a nested regrowth
        a->crowd.approach = false;
        Place(a, positions[i], true);
        if (a->crowd.index >= 0 && a->crowd.hasTarget && !a->crowd.arrived) {
            // Polygon references belong to one mesh, and Build may just have replaced it, so the
            // destination is looked up again before its path is requested.
            Vector3 q;
            unsigned int ref = 0;
            if (NearestAnywhere(a->crowd.target, q, ref)) {
                a->crowd.target = q;
                a->crowd.targetRef = ref;
                RequestTarget(a);
            }
        }
    }
    ++_step;
    return true;
}

bool NavigationSystem::Nearest(Vector3 p, Vector3 halfExtents, Vector3& out, unsigned int& ref) const {
    if (!_query) return false;
    dtPolyRef r = 0;
    float nearest[3];
    // Detour reports success with a reference of 0 when the box touches no polygon, so both are
    // tested. The outputs are written on a hit only, which NearestAnywhere relies on.
    if (dtStatusFailed(_query->findNearestPoly(&p.x, &halfExtents.x, _filter.get(), &r, nearest)) || r == 0)
        return false;
    out = V(nearest);
    ref = r;
    return true;
}

// Tries half widths of 2, 8, 32 and 128 m, so a close point is found with a small search. The
// height is at least twice the agent height: for a 2 m agent the first box reaches 4 m up and
// down.
bool NavigationSystem::NearestAnywhere(Vector3 p, Vector3& out, unsigned int& ref) const {
    for (float e : {2.0f, 8.0f, 32.0f, 128.0f}) {
        if (!Nearest(p, {e, std::max(e, _settings.agentHeight * 2), e}, out, ref)) continue;
        // Only polygons overlapping the box were looked at; one outside it may hold a closer point
        // than the one found, but none farther than that, so a box of that size settles it.
        float d = glm::length(out - p) + _settings.cellSize;
        // A hit near the corner of the 2 m box may be 2.7 m away; with a cell size of 0.3 the
        // second box then has a half width of 3.0. If this search finds nothing, the first hit
        // stays in the outputs.
        if (d > e) Nearest(p, {d, std::max(d, _settings.agentHeight * 2), d}, out, ref);
        return true;
    }
    return false;
}

void NavigationSystem::OnSceneLoaded(Scene& scene) {
    // The first surface in root order wins. A scene without one leaves the current mesh alone.
    NavMeshSurface* surface = nullptr;
    for (GameObject* root : scene.GetRootGameObjects())
        if ((surface = root->GetComponentInChildren<NavMeshSurface>())) break;
    if (!surface) return;
    if (surface->BuildNavMesh()) _builtForScene = scene.handle();
}

void NavigationSystem::OnSceneUnloaded(Scene& scene) {
    if (_builtForScene != 0 && _builtForScene == scene.handle()) Clear();
}

// ---- agents -----------------------------------------------------------------------------------

void NavigationSystem::Register(NavMeshAgent* agent) {
    // Registering twice changes nothing, so an agent is listed once. It enters _agents before
    // Place, because a full crowd is rebuilt from that list. With no crowd yet, it waits there for
    // the next InitCrowd.
    if (agent->crowd.system == this) return;
    agent->crowd = {};
    agent->crowd.system = this;
    _agents.push_back(agent);
    if (_crowd) Place(agent, agent->transform().position(), true);
}

void NavigationSystem::Unregister(NavMeshAgent* agent) {
    if (agent->crowd.system != this) return;
    RemoveFromCrowd(agent);
    _agents.erase(std::remove(_agents.begin(), _agents.end(), agent), _agents.end());
    agent->crowd = {};
    ++_step;
}

bool NavigationSystem::Place(NavMeshAgent* agent, Vector3 position, bool warnOffMesh) {
    if (!_crowd) return false;
    Vector3 q;
    unsigned int ref = 0;
    if (!NearestAnywhere(position, q, ref)) {
        Log::Warning("NavMeshAgent on '" + agent->name() + "' is not close enough to the NavMesh at " +
                     Describe(position));
        return false;
    }
    // A sideways shift of more than 5 cm is reported, while a height difference is accepted up to
    // the agent height or 0.5 m, whichever is larger.
    if (warnOffMesh && (Distance2D(q, position) > 0.05f ||
                        std::fabs(q.y - position.y) > std::max(_settings.agentHeight, 0.5f)))
        Log::Warning("NavMeshAgent on '" + agent->name() + "' was not on the NavMesh at " +
                     Describe(position) + "; moved to the nearest point " + Describe(q));
    dtCrowdAgentParams params = ParamsOf(*agent, _maxRadius);
    int index = _crowd->addAgent(&q.x, &params);
    if (index < 0) {
        // Full: a crowd twice the size takes every agent again, this one included.
        agent->transform().SetPosition(q);
        // InitCrowd takes unplaced agents from their transforms, which is why the mesh point was
        // written there first. It also requests the paths of agents under way again, since a new
        // crowd knows none of them.
        InitCrowd(_capacity * 2);
        return agent->crowd.index >= 0;
    }
    agent->crowd.index = index;
    agent->transform().SetPosition(q);
    // Remembered so that the next Tick does not mistake this move for one made from outside.
    agent->crowd.lastWritten = agent->transform().position();
    ++_step;
    return true;
}

void NavigationSystem::RemoveFromCrowd(NavMeshAgent* agent) {
    if (_crowd && agent->crowd.index >= 0) _crowd->removeAgent(agent->crowd.index);
    agent->crowd.index = -1;
}

void NavigationSystem::RequestTarget(NavMeshAgent* agent) {
    if (_crowd && agent->crowd.index >= 0)
        _crowd->requestMoveTarget(agent->crowd.index, agent->crowd.targetRef, &agent->crowd.target.x);
}

// The agent must already be in the crowd. The target is replaced by the nearest mesh point, and if
// there is none in reach the method returns before touching the agent, so an earlier destination
// stays in force.
bool NavigationSystem::SetDestination(NavMeshAgent* agent, Vector3 target) {
    if (!_crowd || agent->crowd.index < 0) {
        Log::Error(
            "\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.");
        return false;
    }
    Vector3 q;
    unsigned int ref = 0;
    if (!NearestAnywhere(target, q, ref)) {
        Log::Warning("NavMeshAgent on '" + agent->name() + "': no NavMesh near the destination " +
                     Describe(target));
        return false;
    }
    auto& s = agent->crowd;
    s.hasTarget = true;
    s.arrived = s.approach = s.failed = false;
    s.target = q;
    s.targetRef = ref;
    s.far = Distance2D(V(_crowd->getAgent(s.index)->npos), q) > kFarFrom;
    ParamsChanged(agent);  // on its way now: it steers around others
    RequestTarget(agent);
    ++_step;
    return true;
}

void NavigationSystem::ResetPath(NavMeshAgent* agent) {
    auto& s = agent->crowd;
    s.hasTarget = s.arrived = s.approach = s.failed = s.far = false;
    ParamsChanged(agent);
    if (_crowd && s.index >= 0) _crowd->resetMoveTarget(s.index);
    ++_step;
}

// The destination is dropped, and the agent is taken out and added anew. Without a mesh point in
// reach the transform still goes to the position, but the agent stays outside the crowd until a
// later Warp or InitCrowd places it.
bool NavigationSystem::Warp(NavMeshAgent* agent, Vector3 position) {
    if (!_crowd) {
        agent->transform().SetPosition(position);
        return false;
    }
    RemoveFromCrowd(agent);
    auto& s = agent->crowd;
    s.hasTarget = s.arrived = s.approach = s.failed = s.far = false;  // before Place, which reads them
    if (!Place(agent, position, true)) {
        agent->transform().SetPosition(position);
        return false;
    }
    return true;
}

// The flag is ignored because ParamsOf asks the agent itself, so isStopped() must already return
// the new value when this is called.
void NavigationSystem::SetStopped(NavMeshAgent* agent, bool) {
    ParamsChanged(agent);
}

void NavigationSystem::ParamsChanged(NavMeshAgent* agent) {
    if (!_crowd || agent->crowd.index < 0) return;
    dtCrowdAgentParams params = ParamsOf(*agent, _maxRadius);
    _crowd->updateAgentParameters(agent->crowd.index, &params);
}

bool NavigationSystem::PathPending(const NavMeshAgent* agent) const {
    const auto& s = agent->crowd;
    if (!_crowd || s.index < 0 || !s.hasTarget || s.arrived) return false;
    return Pending(_crowd->getAgent(s.index)->targetState);
}

// Gives 0 without a destination, the saved distance after arrival and infinity while the path is
// pending. Otherwise it measures along the path, or straight to the goal on the last stretch.
float NavigationSystem::RemainingDistance(const NavMeshAgent* agent) const {
    const auto& s = agent->crowd;
    if (!_crowd || s.index < 0 || !s.hasTarget) return 0;
    if (s.arrived) return s.remainingAtArrival;
    if (PathPending(agent)) return INFINITY;
    // The result is reused until _step changes, so code that alters an agent's position or path
    // has to increase _step or callers get a stale distance.
    if (s.remainingStamp == _step) return s.remainingCache;
    const dtCrowdAgent* ag = _crowd->getAgent(s.index);
    float total = 0;
    if (s.approach) {
        total = glm::length(V(ag->npos) - s.goal);
    } else {
        float verts[kMaxStraightPath * 3];
        unsigned char flags[kMaxStraightPath];
        dtPolyRef refs[kMaxStraightPath];
        int n = 0;
        _query->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                                 ag->corridor.getPathCount(), verts, flags, refs, &n, kMaxStraightPath);
        const float* prev = ag->npos;
        for (int i = 0; i < n; ++i) {
            total += dtVdist(prev, &verts[i * 3]);
            prev = &verts[i * 3];
        }
    }
    s.remainingStamp = _step;
    s.remainingCache = total;
    return total;
}

Vector3 NavigationSystem::Velocity(const NavMeshAgent* agent) const {
    const auto& s = agent->crowd;
    if (!_crowd || s.index < 0 || s.arrived) return {0, 0, 0};
    return V(_crowd->getAgent(s.index)->vel);
}

// ---- the step ---------------------------------------------------------------------------------

float NavigationSystem::DistanceToGoal(const NavMeshAgent* agent, bool& goalVisible) const {
    // Returns the flat distance along the corners the crowd has looked up. Those are just the next
    // few, so if the last one is not the end of the path the result is infinity and goalVisible
    // stays false. Two corners 3 m and then 4 m apart, the second being the end, give 7.
    const dtCrowdAgent* ag = _crowd->getAgent(agent->crowd.index);
    Vector3 pos = V(ag->npos);
    goalVisible = false;
    // On the last stretch the crowd no longer keeps the path (its corridor ends underfoot).
    if (agent->crowd.approach) {
        goalVisible = true;
        return Distance2D(pos, agent->crowd.goal);
    }
    if (ag->ncorners == 0) {
        // No corner left: the end of the path is underfoot.
        goalVisible = ag->corridor.getPathCount() > 0;
        return Distance2D(pos, V(ag->corridor.getTarget()));
    }
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) return INFINITY;
    goalVisible = true;
    float d = 0;
    Vector3 prev = pos;
    for (int i = 0; i < ag->ncorners; ++i) {
        Vector3 c = V(&ag->cornerVerts[i * 3]);
        d += Distance2D(prev, c);
        prev = c;
    }
    return d;
}

void NavigationSystem::ApproachVelocity(NavMeshAgent* agent, float dt) {
    const dtCrowdAgent* ag = _crowd->getAgent(agent->crowd.index);
    Vector3 delta = agent->crowd.goal - V(ag->npos);
    delta.y = 0;
    float d = glm::length(delta);
    Vector3 v{0, 0, 0};
    if (d > 1e-6f) {
        // Brake so as to stand at the stopping distance: v = sqrt(2 a x), never past it in a step.
        float left = std::max(d - agent->stoppingDistance(), 0.0f);
        // With 0.5 m left, acceleration 8 and top speed 3.5, braking allows sqrt(2 * 8 * 0.5) =
        // 2.83 m/s. A long step of 0.25 s lowers that to 0.5 / 0.25 = 2, which ends exactly on the
        // point.
        float speed =
            std::min({ag->params.maxSpeed, std::sqrt(2 * ag->params.maxAcceleration * left), left / dt});
        v = delta / d * speed;
    }
    _crowd->requestMoveVelocity(agent->crowd.index, &v.x);
}

void NavigationSystem::Arrive(NavMeshAgent* agent, bool snapToTarget, float remaining) {
    auto& s = agent->crowd;
    dtCrowdAgent* ag = _crowd->getEditableAgent(s.index);
    if (snapToTarget) {
        Vector3 goal = s.approach ? s.goal : V(ag->corridor.getTarget()), pos = V(ag->npos);
        Vector3 flat = goal - pos;
        flat.y = 0;
        float d = glm::length(flat);
        float stop = agent->stoppingDistance();
        // The agent is put on the line to the goal, at the stopping distance from it. If it is
        // already that close, it stays where it is.
        Vector3 to = d > stop && d > 0 ? goal - flat / d * stop : pos;
        ag->corridor.movePosition(&to.x, _query, _filter.get());
        dtVcopy(ag->npos, ag->corridor.getPos());
    }
    _crowd->resetMoveTarget(s.index);
    // Velocities left over from the last step would carry the agent on past its place.
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    ag->desiredSpeed = 0;
    // Set before ParamsChanged, since ParamsOf reads arrived to decide whether to switch avoidance
    // off.
    s.arrived = true;
    s.remainingAtArrival = remaining;
    s.approach = s.far = false;
    ParamsChanged(agent);  // standing: no more steering around others
    ++_step;
}

void NavigationSystem::WriteTransform(NavMeshAgent* agent, float dt) {
    const dtCrowdAgent* ag = _crowd->getAgent(agent->crowd.index);
    Transform& t = agent->transform();
    Vector3 v = V(ag->vel);
    v.y = 0;
    const float len = glm::length(v);
    // Below 0.1 m/s the heading is kept: the direction of so small a velocity is unsteady, and at
    // zero the division by len would fail.
    if (agent->updateRotation() && !agent->crowd.arrived && len >= 0.1f) {
        Quaternion target = math::LookRotation(v / len);
        t.SetPositionAndRotation(V(ag->npos),
                                 math::RotateTowards(t.rotation(), target, agent->angularSpeed() * dt));
    } else {
        t.SetPosition(V(ag->npos));
    }
    // Read back from the transform rather than taken from the crowd, so a rounding difference
    // inside the transform does not look like an outside move to Tick.
    agent->crowd.lastWritten = t.position();
}

void NavigationSystem::Tick() {
    if (!_crowd) return;
    const float dt = Time::deltaTime();
    if (!(dt > 0)) return;  // paused game time freezes every agent
    ++_step;
    // Agents whose transform was moved from outside start again from there.
    for (size_t i = 0; i < _agents.size(); ++i) {
        NavMeshAgent* a = _agents[i];
        if (a->crowd.index < 0) continue;
        Vector3 p = a->transform().position();
        // More than 1 mm off the last written position counts as an outside move. Leaving the
        // crowd loses the path, so it is requested again unless the agent had arrived.
        if (glm::length(p - a->crowd.lastWritten) > 1e-3f) {
            RemoveFromCrowd(a);
            a->crowd.approach = false;  // placed afresh with the full steering
            if (Place(a, p, true) && a->crowd.hasTarget && !a->crowd.arrived) RequestTarget(a);
        }
        // Must come before the crowd update, which turns the requested velocity into this step's
        // movement.
        if (a->crowd.index >= 0 && a->crowd.approach && !a->isStopped()) ApproachVelocity(a, dt);
    }
    _crowd->update(dt, nullptr);
    for (NavMeshAgent* a : _agents) {
        auto& s = a->crowd;
        if (s.index < 0) continue;
        const dtCrowdAgent* ag = _crowd->getAgent(s.index);
        if (s.hasTarget && !s.arrived && !a->isStopped()) {
            // Clearing hasTarget ends the attempt, so the warning appears once per destination and
            // not on each tick.
            if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
                Log::Warning("NavMeshAgent on '" + a->name() + "': no path to " + Describe(s.target));
                s.hasTarget = false;
                s.failed = true;
                ParamsChanged(a);
            } else if (ag->targetState == DT_CROWDAGENT_TARGET_VALID ||
                       (s.approach && ag->targetState == DT_CROWDAGENT_TARGET_VELOCITY)) {
                // The avoidance quality follows the straight distance to the destination.
                const float straight = Distance2D(V(ag->npos), s.target);
                // Between 8 and 10 m nothing changes: at 9 m a far agent stays far and a near one
                // stays near.
                if (s.far ? straight < kNearAt : straight > kFarFrom) {
                    s.far = !s.far;
                    ParamsChanged(a);
                }
                bool visible = false;
                float d = DistanceToGoal(a, visible);
                float stop = a->stoppingDistance();
                if (visible) {
                    if (d <= stop) {
                        Arrive(a, false, d);
                    } else if (d <= stop + kSnap) {
                        Arrive(a, true, stop);
                    } else if (!s.approach) {
                        // Take over the last stretch once braking must begin, so the agent ends on
                        // the point instead of creeping up to it.
                        float v = ag->params.maxSpeed;
                        // Braking from 3.5 m/s at 8 m/s² takes 3.5² / 16 = 0.77 m. With radius 0.5
                        // the two radii (1.0) are larger, and one step of 0.02 s adds 0.07, so the
                        // takeover comes 1.07 m before the stopping distance.
                        float brake =
                            ag->params.maxAcceleration > 0 ? v * v / (2 * ag->params.maxAcceleration) : 0;
                        if (d <= stop + std::max(ag->params.radius * 2, brake) + v * dt) {
                            s.approach = true;
                            // The end of the corridor is saved now, because the velocity requests
                            // from the next tick on replace the crowd's own target. It can differ
                            // from s.target when Detour found just a partial path.
                            s.goal = V(ag->corridor.getTarget());
                            ParamsChanged(a);
                        }
                    }
                }
            }
        }
        WriteTransform(a, dt);
    }
}

}  // namespace engine::navigation

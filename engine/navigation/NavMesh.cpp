/*
 * Passes mesh building, mesh queries and agent calls on to the NavigationSystem. Build and Install
 * reach it through For, while the mesh queries use Find and treat null as having no mesh. Agents
 * register in OnEnable and unregister in OnDisable or on destruction; while crowd.system is null,
 * their setters only store the value and their queries return plain defaults.
 */
#include "engine/navigation/NavMesh.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

using navigation::NavigationSystem;

bool NavMesh::Build(const NavMeshBuildSettings& settings) {
    return NavigationSystem::For(Engine::Get()).Build(settings);
}

void NavMesh::Clear() {
    if (auto* s = NavigationSystem::Find()) s->Clear();
}

bool NavMesh::isBuilt() {
    auto* s = NavigationSystem::Find();
    return s && s->built();
}

int NavMesh::polygonCount() {
    auto* s = NavigationSystem::Find();
    return s ? s->polygonCount() : 0;
}

bool NavMesh::SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance) {
    // Cleared first so that a failed call leaves nothing from an earlier query.
    hit = {};
    auto* s = NavigationSystem::Find();
    // The negated comparison refuses NaN as well as negative distances.
    if (!s || !s->built() || !(maxDistance >= 0)) return false;
    Vector3 q;
    unsigned int ref = 0;
    // The cap keeps the search box finite even for an infinite maxDistance.
    float e = std::min(maxDistance, 1e4f);
    if (!s->Nearest(source, {e, e, e}, q, ref)) return false;
    float d = glm::length(q - source);
    // The box reaches further at its corners than the allowed radius. With maxDistance 1, a point
    // 0.9 away in both x and z lies inside the box but about 1.27 away, so it is refused.
    if (d > maxDistance) return false;
    hit.position = q;
    hit.distance = d;
    hit.hit = true;
    return true;
}

void NavMesh::Install(Engine& engine) {
    NavigationSystem::For(engine);
}

bool NavMeshSurface::BuildNavMesh() {
    NavMeshBuildSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentMaxClimb = agentMaxClimb;
    s.agentMaxSlope = agentMaxSlope;
    s.cellSize = cellSize;
    s.cellHeight = cellHeight;
    s.groundLayerMask = layerMask;
    return NavMesh::Build(s);
}

void NavMeshSurface::Awake() {
    NavMesh::Install(Engine::Get());
}

// ---- NavMeshAgent ----------------------------------------------------------------------------

NavMeshAgent::~NavMeshAgent() {
    // Covers an agent destroyed while still registered, which would otherwise leave the system
    // with a dangling pointer.
    if (crowd.system) crowd.system->Unregister(this);
}

void NavMeshAgent::OnEnable() {
    NavigationSystem::For(Engine::Get()).Register(this);
}

void NavMeshAgent::OnDisable() {
    if (crowd.system) crowd.system->Unregister(this);
}

void NavMeshAgent::SetSpeed(float value) {
    // ParamsChanged receives only the agent, so the new value has to be stored before the call;
    // the setters below keep the same order.
    _speed = value;
    if (crowd.system) crowd.system->ParamsChanged(this);
}

void NavMeshAgent::SetAcceleration(float value) {
    _acceleration = value;
    if (crowd.system) crowd.system->ParamsChanged(this);
}

void NavMeshAgent::SetRadius(float value) {
    _radius = value;
    if (crowd.system) crowd.system->ParamsChanged(this);
}

void NavMeshAgent::SetHeight(float value) {
    _height = value;
    if (crowd.system) crowd.system->ParamsChanged(this);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!crowd.system) {
        Log::Error(
            "\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.");
        return false;
    }
    return crowd.system->SetDestination(this, target);
}

Vector3 NavMeshAgent::destination() const {
    // Without a target this is the agent's own position, not a zero vector.
    return crowd.hasTarget ? crowd.target : transform().position();
}

bool NavMeshAgent::pathPending() const {
    return crowd.system && crowd.system->PathPending(this);
}

float NavMeshAgent::remainingDistance() const {
    // Zero also means unregistered, so it does not prove arrival by itself.
    return crowd.system ? crowd.system->RemainingDistance(this) : 0.0f;
}

bool NavMeshAgent::hasPath() const {
    return crowd.system && crowd.hasTarget && !pathPending();
}

Vector3 NavMeshAgent::velocity() const {
    return crowd.system ? crowd.system->Velocity(this) : Vector3{0, 0, 0};
}

void NavMeshAgent::SetIsStopped(bool value) {
    _isStopped = value;
    if (crowd.system) crowd.system->SetStopped(this, value);
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (crowd.system) return crowd.system->Warp(this, position);
    // A disabled agent: its object moves to the mesh, and it joins the crowd there when enabled.
    auto* s = NavigationSystem::Find();
    Vector3 q;
    unsigned int ref = 0;
    if (s && s->built() && s->NearestAnywhere(position, q, ref)) {
        transform().SetPosition(q);
        return true;
    }
    // With no mesh point found the object still moves to the requested position; false reports
    // that it was not placed on the mesh.
    transform().SetPosition(position);
    return false;
}

void NavMeshAgent::ResetPath() {
    if (crowd.system) crowd.system->ResetPath(this);
}

bool NavMeshAgent::isOnNavMesh() const {
    // Being registered is not enough: a negative index counts as off the mesh.
    return crowd.system && crowd.index >= 0;
}

}  // namespace engine

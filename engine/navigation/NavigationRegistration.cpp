// Navigation components for scene data.
#include "engine/assets/Registry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"

namespace engine {
namespace {

// Registration happens as this constant is initialised, before anything looks the component up by
// name. Values pass through the setters, so their rules hold for scene data too: a
// stoppingDistance of -1 arrives as 0.
const auto regAgent = RegisterComponent<NavMeshAgent>("NavMeshAgent", [](auto& f) {
    f.Property("speed", &NavMeshAgent::speed, &NavMeshAgent::SetSpeed);
    f.Property("acceleration", &NavMeshAgent::acceleration, &NavMeshAgent::SetAcceleration);
    f.Property("angularSpeed", &NavMeshAgent::angularSpeed, &NavMeshAgent::SetAngularSpeed);
    f.Property("stoppingDistance", &NavMeshAgent::stoppingDistance, &NavMeshAgent::SetStoppingDistance);
    f.Property("radius", &NavMeshAgent::radius, &NavMeshAgent::SetRadius);
    f.Property("height", &NavMeshAgent::height, &NavMeshAgent::SetHeight);
    f.Property("updateRotation", &NavMeshAgent::updateRotation, &NavMeshAgent::SetUpdateRotation);
    f.Property("isStopped", &NavMeshAgent::isStopped, &NavMeshAgent::SetIsStopped);
});

// The strings are the names used in scene data, so renaming one breaks scenes that hold it. Both
// values matter only for an obstacle without a collider in the physics world.
const auto regObstacle = RegisterComponent<NavMeshObstacle>("NavMeshObstacle", [](auto& f) {
    f.Property("center", &NavMeshObstacle::center, &NavMeshObstacle::SetCenter);
    f.Property("size", &NavMeshObstacle::size, &NavMeshObstacle::SetSize);
});

// These are public members without setters, so they are bound directly and no range check happens
// here. layerMask has a binding of its own because it holds layer bits, not a plain number.
const auto regSurface = RegisterComponent<NavMeshSurface>("NavMeshSurface", [](auto& f) {
    f.Field("agentRadius", &NavMeshSurface::agentRadius);
    f.Field("agentHeight", &NavMeshSurface::agentHeight);
    f.Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb);
    f.Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope);
    f.Field("cellSize", &NavMeshSurface::cellSize);
    f.Field("cellHeight", &NavMeshSurface::cellHeight);
    f.LayerMaskField("layerMask", &NavMeshSurface::layerMask);
});

}  // namespace
}  // namespace engine

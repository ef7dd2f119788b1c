#pragma once
// A character that walks on the navigation mesh. While enabled on an active object it is one agent
// of the crowd: each frame (FramePhase::Navigation, game time) it steers along its path, avoids the
// other agents and moves its object's transform (and turns it towards where it walks when
// updateRotation is set). Moving the transform from outside teleports the agent there.
//
// Arrival: once the agent is within stoppingDistance of its destination (or on it, when the
// stopping distance is 0) it stops: velocity() is exactly zero, remainingDistance() is at most the
// stopping distance, hasPath() stays true until ResetPath() or a new destination.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

namespace navigation {
class NavigationSystem;
}

class NavMeshAgent : public Component {
  public:
    ~NavMeshAgent() override;

    float speed() const { return _speed; }
    void SetSpeed(float value);
    float acceleration() const { return _acceleration; }
    void SetAcceleration(float value);
    float angularSpeed() const { return _angularSpeed; }  // degrees per second
    void SetAngularSpeed(float value) { _angularSpeed = value; }
    float stoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float value) { _stoppingDistance = value < 0 ? 0 : value; }
    float radius() const { return _radius; }
    void SetRadius(float value);
    float height() const { return _height; }
    void SetHeight(float value);
    bool updateRotation() const { return _updateRotation; }
    void SetUpdateRotation(bool value) { _updateRotation = value; }

    // Asks for a path to `target`; a target off the mesh goes to the closest point on it. False
    // (and an error in the log) when the agent is not on a mesh.
    bool SetDestination(Vector3 target);
    // The point the agent is heading for (on the mesh); its own position when it has none.
    Vector3 destination() const;
    // A path was asked for and is not computed yet.
    bool pathPending() const;
    // Length of the path still to walk; 0 without a path, infinity while the path is pending.
    float remainingDistance() const;
    bool hasPath() const;
    Vector3 velocity() const;
    bool isStopped() const { return _isStopped; }
    // Stopped, the agent keeps its path but brakes and stands; un-stopped it walks on.
    void SetIsStopped(bool value);
    // Moves the agent at once to the point of the mesh closest to `position`, dropping its path.
    bool Warp(Vector3 position);
    void ResetPath();
    bool isOnNavMesh() const;

    void OnEnable() final;
    void OnDisable() final;

    // Navigation internals: the crowd's record of this agent.
    struct CrowdState {
        navigation::NavigationSystem* system = nullptr;  // set while registered
        int index = -1;                                  // crowd slot, -1 when not on a mesh
        bool hasTarget = false;
        bool arrived = false;
        bool approach = false;  // the last stretch, steered by velocity so it ends on the point
        bool failed = false;
        bool far = false;  // the destination is far: steered with the coarse avoidance
        unsigned int targetRef = 0;
        Vector3 target{0, 0, 0};
        Vector3 goal{0, 0, 0};  // end of the path on the last stretch (the target, or the closest
                                // reachable point when the target cannot be reached)
        float remainingAtArrival = 0;
        Vector3 lastWritten{0, 0, 0};
        mutable long long remainingStamp = -1;
        mutable float remainingCache = 0;
    };
    CrowdState crowd;

  private:
    float _speed = 3.5f;
    float _acceleration = 8.0f;
    float _angularSpeed = 120.0f;
    float _stoppingDistance = 0.0f;
    float _radius = 0.5f;
    float _height = 2.0f;
    bool _updateRotation = true;
    bool _isStopped = false;
};

}  // namespace engine

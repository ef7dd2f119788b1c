/*
 * Walks agents over a navigation mesh built from colliders and checks paths, arrival, steering and
 * rebuilds. The fixture lays out ground and a building but does not build the mesh, so a test can
 * place agents before or after NavMesh::Build. SetDestination only requests a path; stepping the
 * engine computes it and moves the agent through its transform. Tests then poll Arrived or compare
 * positions in the ground plane. Expected numbers follow from a speed of 2 m/s, 60 frames a second
 * and 0.5 m clearance around obstacles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/Collider.h"

using namespace engine;

namespace {

// Ignores height, so a small vertical offset between the mesh and the ground does not count as
// distance.
float Flat(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// A 40 x 40 m ground with a 6 x 6 m building in the middle.
class NavTest : public ::testing::Test {
  protected:
    // The ground is marked by its layer and the building by its obstacle component. The box is 4 m
    // high and centred at y = 2, so it stands on the ground from 0 to 4.
    void SetUp() override {
        GameObject* ground = GameObject::Create("Ground");
        ground->SetLayer(layers::Ground);
        ground->AddComponent<PlaneCollider>()->SetSize({40, 40});
        GameObject* building = GameObject::Create("Building");
        building->transform().SetPosition({0, 2, 0});
        building->AddComponent<BoxCollider>()->SetSize({6, 4, 6});
        building->AddComponent<NavMeshObstacle>();
    }

    NavMeshAgent* Agent(Vector3 position, const std::string& name = "agent") {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        auto* a = go->AddComponent<NavMeshAgent>();
        // The time limits and distances in the tests are worked out from this speed.
        a->SetSpeed(2);
        return a;
    }
    static bool InBuilding(Vector3 p) { return std::fabs(p.x) < 3 && std::fabs(p.z) < 3; }
    // A pending path rules out arrival, so the frames before a new path is ready do not count. An
    // agent that has a path must also have a velocity of exactly zero, so one still braking inside
    // the stopping distance has not arrived yet.
    static bool Arrived(const NavMeshAgent& a) {
        Vector3 v = a.velocity();
        return !a.pathPending() && a.remainingDistance() <= a.stoppingDistance() &&
               (!a.hasPath() || glm::dot(v, v) == 0.0f);
    }
    // Steps until the walk's arrival test holds; returns the seconds it took, or -1.
    double WalkUntilArrived(NavMeshAgent& a, double limit, bool* enteredBuilding = nullptr) {
        // Measures game time, so the limit is in scaled seconds; with a time scale of 0 the clock
        // would stand still and the loop would not end.
        double start = Time::time();
        while (Time::time() - start < limit) {
            engine.Step();
            // The flag is only ever raised, so the caller has to set it to false first.
            if (enteredBuilding && InBuilding(a.transform().position())) *enteredBuilding = true;
            if (Arrived(a)) return Time::time() - start;
        }
        return -1;
    }

    Engine engine;
};

TEST_F(NavTest, WalksAroundTheBuildingAndStopsDead) {
    ASSERT_TRUE(NavMesh::Build());
    EXPECT_TRUE(NavMesh::isBuilt());
    NavMeshAgent* a = Agent({-10, 0, 0});
    ASSERT_TRUE(a->isOnNavMesh());

    ASSERT_TRUE(a->SetDestination({10, 0, 0}));
    // The request is accepted at once, but the path itself appears only with the next step.
    EXPECT_TRUE(a->pathPending());
    EXPECT_FALSE(a->hasPath());
    engine.Step();
    EXPECT_FALSE(a->pathPending());
    EXPECT_TRUE(a->hasPath());
    // Around the 6 m building with 0.5 m clearance: longer than the 20 m straight line.
    EXPECT_GT(a->remainingDistance(), 20.5f);
    // The shortest way runs past two corners at 3.5 m: about 7.4 + 7 + 7.4 = 21.8 m.
    EXPECT_LT(a->remainingDistance(), 23.0f);

    bool entered = false;
    double took = WalkUntilArrived(*a, 30, &entered);
    ASSERT_GE(took, 0) << "never arrived; at " << math::ToString(a->transform().position());
    EXPECT_FALSE(entered);
    EXPECT_LT(took, 14.0);  // ~21.8 m at 2 m/s plus turns and braking
    EXPECT_EQ(a->velocity(), Vector3(0, 0, 0));
    EXPECT_LE(a->remainingDistance(), a->stoppingDistance());
    // The path survives arrival, which is why Arrived looks at the velocity and not at hasPath
    // alone.
    EXPECT_TRUE(a->hasPath());
    EXPECT_LT(Flat(a->transform().position(), {10, 0, 0}), 0.03f);

    // Standing: nothing moves any more.
    Vector3 at = a->transform().position();
    engine.RunFrames(60);
    EXPECT_EQ(a->velocity(), Vector3(0, 0, 0));
    // Exact equality is meant: even a tiny drift over the 60 frames would fail.
    EXPECT_EQ(a->transform().position(), at);
}

TEST_F(NavTest, StopsWithinStoppingDistance) {
    ASSERT_TRUE(NavMesh::Build());
    // The line z = -8 passes well clear of the building, so the walk is straight and the stopping
    // distance is all that shapes its end.
    NavMeshAgent* a = Agent({-10, 0, -8});
    a->SetStoppingDistance(1.5f);
    a->SetDestination({10, 0, -8});
    ASSERT_GE(WalkUntilArrived(*a, 20), 0);
    EXPECT_EQ(a->velocity(), Vector3(0, 0, 0));
    EXPECT_LE(a->remainingDistance(), 1.5f);
    float d = Flat(a->transform().position(), {10, 0, -8});
    EXPECT_LE(d, 1.5f);
    // The lower bound shows that the agent used the stopping distance instead of walking on
    // towards the target.
    EXPECT_GT(d, 1.2f);
}

TEST_F(NavTest, RotatesTowardsWhereItWalks) {
    ASSERT_TRUE(NavMesh::Build());
    NavMeshAgent* a = Agent({-10, 0, -8});
    a->SetAngularSpeed(720);
    a->SetDestination({10, 0, -8});
    engine.RunFor(2);
    // A dot product of 0.95 allows about 18 degrees between the facing and the +x direction of
    // travel.
    EXPECT_GT(glm::dot(a->transform().forward(), Vector3(1, 0, 0)), 0.95f);
    a->SetUpdateRotation(false);
    a->SetDestination({-10, 0, -8});
    engine.RunFor(2);
    // The agent is now walking towards -x, yet still faces +x because it no longer turns itself.
    EXPECT_GT(glm::dot(a->transform().forward(), Vector3(1, 0, 0)), 0.95f);
}

TEST_F(NavTest, DestinationAlreadyReachedArrivesOnTheFirstStep) {
    ASSERT_TRUE(NavMesh::Build());
    NavMeshAgent* a = Agent({-10, 0, 5});
    // Even a target at the agent's own position goes through the pending state, so one step is
    // needed before it counts as arrived.
    a->SetDestination(a->transform().position());
    EXPECT_TRUE(a->pathPending());
    engine.Step();
    EXPECT_TRUE(Arrived(*a));
    EXPECT_EQ(a->velocity(), Vector3(0, 0, 0));
}

TEST_F(NavTest, DestinationOffTheMeshGoesToTheNearestPoint) {
    ASSERT_TRUE(NavMesh::Build());
    NavMeshAgent* a = Agent({-10, 0, 1});
    // Inside the building: the nearest walkable point is on its west side, 3 m + clearance out.
    ASSERT_TRUE(a->SetDestination({-1, 0, 1}));
    // destination() returns the point moved onto the mesh, not the one asked for; here x is -3 -
    // 0.5 = -3.5.
    Vector3 d = a->destination();
    EXPECT_FALSE(InBuilding(d));
    EXPECT_NEAR(d.x, -3.5f, 0.3f);
    EXPECT_NEAR(d.z, 1.0f, 0.3f);
    ASSERT_GE(WalkUntilArrived(*a, 20), 0);
    EXPECT_LT(Flat(a->transform().position(), d), 0.03f);

    // Past the edge of the ground.
    ASSERT_TRUE(a->SetDestination({30, 0, 1}));
    // The ground ends at x = 20, and the mesh stops 0.5 m short of it.
    EXPECT_NEAR(a->destination().x, 19.5f, 0.3f);
    EXPECT_NEAR(a->destination().z, 1.0f, 0.3f);
}

TEST_F(NavTest, AgentPlacedOffTheMeshIsSnappedWithAWarning) {
    ASSERT_TRUE(NavMesh::Build());
    LogCapture log;
    // The nearest way out is south: z = -3.5 is 2.5 m away, against 3 m to x = 3.5.
    NavMeshAgent* a = Agent({0.5f, 0, -1}, "lost");
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "NavMeshAgent on 'lost' was not on the NavMesh"));
    EXPECT_FALSE(InBuilding(a->transform().position()));
    EXPECT_NEAR(a->transform().position().z, -3.5f, 0.3f);

    // Without this the first agent's warning would be counted against the second.
    log.Clear();
    NavMeshAgent* fine = Agent({8, 0, 8}, "fine");
    EXPECT_TRUE(fine->isOnNavMesh());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_LT(Flat(fine->transform().position(), {8, 0, 8}), 1e-4f);
}

TEST_F(NavTest, AgentsEnabledBeforeTheBuildArePlacedByIt) {
    // This spot lies inside the building, so the later build has to move the agent as well as
    // place it.
    NavMeshAgent* a = Agent({-1, 0, 0.5f}, "early");
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination({5, 0, 5}));
    // Capturing starts after the refused call above, so the log holds what the build reports.
    LogCapture log;
    ASSERT_TRUE(NavMesh::Build());
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'early' was not on the NavMesh"));
    EXPECT_TRUE(a->SetDestination({5, 0, 5}));
}

TEST_F(NavTest, SetDestinationNeedsAnActiveAgentOnAMesh) {
    ASSERT_TRUE(NavMesh::Build());
    NavMeshAgent* a = Agent({-10, 0, 0});
    // The mesh exists and the position is on it, so the refusal below comes from the agent being
    // disabled.
    a->SetEnabled(false);
    LogCapture log;
    EXPECT_FALSE(a->SetDestination({10, 0, 0}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"SetDestination\" can only be called on an active agent"));
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasPath());
}

TEST_F(NavTest, WarpMovesAtOnceAndDropsThePath) {
    ASSERT_TRUE(NavMesh::Build());
    NavMeshAgent* a = Agent({-10, 0, 0});
    a->SetDestination({10, 0, 0});
    // Gives the agent a path and some speed, so the checks after Warp show that both are dropped.
    engine.RunFor(1);
    ASSERT_TRUE(a->Warp({5, 0, -10}));
    EXPECT_LT(Flat(a->transform().position(), {5, 0, -10}), 1e-4f);
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->pathPending());
    EXPECT_EQ(a->remainingDistance(), 0.0f);
    engine.RunFor(1);
    EXPECT_LT(Flat(a->transform().position(), {5, 0, -10}), 0.01f);

    // A disabled agent is moved too and joins the crowd there when enabled again.
    a->SetEnabled(false);
    EXPECT_TRUE(a->Warp({-5, 0, 10}));
    a->SetEnabled(true);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_LT(Flat(a->transform().position(), {-5, 0, 10}), 1e-4f);
}

TEST_F(NavTest, DisabledMovedAndEnabledAgentStartsFromItsTransform) {
    ASSERT_TRUE(NavMesh::Build());
    NavMeshAgent* a = Agent({-10, 0, 0});
    a->SetDestination({10, 0, 0});
    engine.RunFor(1);
    a->SetEnabled(false);
    // Disabling clears the velocity at once, without a step.
    EXPECT_EQ(a->velocity(), Vector3(0, 0, 0));
    // Moved while disabled: on enabling, the transform decides the position, not the place where
    // the agent left the mesh.
    a->transform().SetPosition({6, 0, 6});  // dragged
    engine.RunFor(0.5);
    a->SetEnabled(true);
    EXPECT_FALSE(a->hasPath());
    EXPECT_LT(Flat(a->transform().position(), {6, 0, 6}), 1e-4f);
    ASSERT_TRUE(a->SetDestination({6, 0, 10}));
    ASSERT_GE(WalkUntilArrived(*a, 10), 0);
    EXPECT_LT(Flat(a->transform().position(), {6, 0, 10}), 0.03f);
}

TEST_F(NavTest, MovingTheTransformTeleportsTheAgent) {
    ASSERT_TRUE(NavMesh::Build());
    NavMeshAgent* a = Agent({-10, 0, -10});
    a->SetDestination({-10, 0, 10});
    engine.RunFor(1);
    a->transform().SetPosition({10, 0, -10});
    engine.Step();
    // Looser than the check after Warp, because the agent is still walking and covers up to 2/60 =
    // 0.033 m in this step.
    EXPECT_LT(Flat(a->transform().position(), {10, 0, -10}), 0.1f);
    // Unlike Warp, moving the transform keeps the destination, so the agent walks there from its
    // new place without another call.
    ASSERT_GE(WalkUntilArrived(*a, 30), 0);
    EXPECT_LT(Flat(a->transform().position(), {-10, 0, 10}), 0.03f);
}

TEST_F(NavTest, PausedGameTimeFreezesAgents) {
    ASSERT_TRUE(NavMesh::Build());
    NavMeshAgent* a = Agent({-10, 0, -10});
    a->SetDestination({10, 0, -10});
    engine.RunFor(1);
    Time::SetTimeScale(0);
    Vector3 at = a->transform().position();
    // These two seconds cannot be game time, which stands still here; the run ends although the
    // clock that drives agents does not move.
    engine.RunFor(2);
    EXPECT_EQ(a->transform().position(), at);
    Time::SetTimeScale(1);
    engine.RunFor(1);
    // At 2 m/s the agent covers about 2 m in this second, so 1 m leaves room for getting up to
    // speed.
    EXPECT_GT(a->transform().position().x, at.x + 1);
}

TEST_F(NavTest, StoppedAgentKeepsItsPathAndStands) {
    ASSERT_TRUE(NavMesh::Build());
    NavMeshAgent* a = Agent({-10, 0, -10});
    a->SetDestination({10, 0, -10});
    engine.RunFor(2);
    a->SetIsStopped(true);
    engine.RunFor(1);
    EXPECT_EQ(a->velocity(), Vector3(0, 0, 0));
    // Stopping is a pause: the path stays, and the walk below resumes without a new
    // SetDestination.
    EXPECT_TRUE(a->hasPath());
    Vector3 at = a->transform().position();
    engine.RunFor(1);
    EXPECT_EQ(a->transform().position(), at);
    a->SetIsStopped(false);
    ASSERT_GE(WalkUntilArrived(*a, 20), 0);
    EXPECT_LT(Flat(a->transform().position(), {10, 0, -10}), 0.03f);
}

TEST_F(NavTest, ResetPathDropsTheDestination) {
    ASSERT_TRUE(NavMesh::Build());
    NavMeshAgent* a = Agent({-10, 0, -10});
    a->SetDestination({10, 0, -10});
    engine.RunFor(2);
    a->ResetPath();
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->pathPending());
    EXPECT_EQ(a->remainingDistance(), 0.0f);
    engine.RunFor(1);
    EXPECT_LT(glm::length(a->velocity()), 1e-3f);
    // Two seconds at 2 m/s bring the agent to about x = -6, so staying below 0 shows it gave up
    // the target at x = 10.
    EXPECT_LT(a->transform().position().x, 0.0f);
}

TEST_F(NavTest, SpeedChangesApplyWhileWalking) {
    ASSERT_TRUE(NavMesh::Build());
    NavMeshAgent* a = Agent({-15, 0, -10});
    a->SetDestination({15, 0, -10});
    // Leaves time to speed up and settle. The 30 m lane is long enough that neither measurement
    // falls into the braking at its end.
    engine.RunFor(2);
    EXPECT_NEAR(glm::length(a->velocity()), 2.0f, 0.05f);
    a->SetSpeed(4);
    engine.RunFor(1);
    EXPECT_NEAR(glm::length(a->velocity()), 4.0f, 0.05f);
}

TEST_F(NavTest, ManyAgentsAllArriveAndStandStill) {
    ASSERT_TRUE(NavMesh::Build());
    std::vector<NavMeshAgent*> agents;
    // Starts run from z = -9 to 7.5 and targets from 9 to -7.5, so the lines cross and the agents
    // have to pass each other around the building.
    for (int i = 0; i < 12; ++i) {
        NavMeshAgent* a = Agent({-12, 0, -9.0f + 1.5f * static_cast<float>(i)}, "a" + std::to_string(i));
        a->SetDestination({12, 0, 9.0f - 1.5f * static_cast<float>(i)});
        agents.push_back(a);
    }
    bool all = false;
    for (int frame = 0; frame < 60 * 40 && !all; ++frame) {
        engine.Step();
        // Starts afresh in each frame: the loop ends only when all twelve count as arrived in the
        // same frame. The limit is 40 s.
        all = true;
        for (auto* a : agents) all = all && Arrived(*a);
    }
    ASSERT_TRUE(all);
    for (auto* a : agents) {
        EXPECT_EQ(a->velocity(), Vector3(0, 0, 0)) << a->name();
        EXPECT_FALSE(InBuilding(a->transform().position())) << a->name();
    }
}

TEST_F(NavTest, RebuildKeepsWalkersGoingAroundTheNewObstacle) {
    ASSERT_TRUE(NavMesh::Build());
    NavMeshAgent* a = Agent({-15, 0, -10});
    a->SetDestination({15, 0, -10});
    // After at most 4 m the agent is near x = -11, so the wall still lies ahead of it.
    engine.RunFor(2);
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().SetPosition({0, 2, -10});
    // Covers x from -1 to 1 and z from -16 to -4, right across the straight line the agent was
    // following.
    wall->AddComponent<BoxCollider>()->SetSize({2, 4, 12});
    wall->AddComponent<NavMeshObstacle>();
    ASSERT_TRUE(NavMesh::Build());
    EXPECT_TRUE(a->isOnNavMesh());
    // Either state will do: the old destination must survive the rebuild, whether or not its new
    // path is ready.
    EXPECT_TRUE(a->hasPath() || a->pathPending());
    bool crossed = false;
    for (int i = 0; i < 60 * 30 && !Arrived(*a); ++i) {
        engine.Step();
        Vector3 p = a->transform().position();
        // Tests the wall's footprint around its centre at z = -10. The result is kept across
        // frames, so a single step inside is enough to fail.
        crossed = crossed || (std::fabs(p.x) < 1 && std::fabs(p.z + 10) < 6);
    }
    EXPECT_TRUE(Arrived(*a));
    EXPECT_FALSE(crossed);
    EXPECT_LT(Flat(a->transform().position(), {15, 0, -10}), 0.03f);
}

TEST_F(NavTest, CrowdGrowsForMoreAgents) {
    ASSERT_TRUE(NavMesh::Build());
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 150; ++i) {
        // Ten rows of fifteen, 1.2 m apart, from (-18, -18) to (-1.2, -7.2), which leaves them all
        // outside the building.
        Vector3 at{-18.0f + 1.2f * static_cast<float>(i % 15), 0, -18.0f + 1.2f * static_cast<float>(i / 15)};
        NavMeshAgent* a = Agent(at, "a" + std::to_string(i));
        ASSERT_TRUE(a->isOnNavMesh()) << i;
        agents.push_back(a);
    }
    std::vector<float> startZ;
    for (auto* a : agents) {
        startZ.push_back(a->transform().position().z);
        // Some targets in the last row fall inside the building, such as (-1.2, -2.2), and are
        // moved to the nearest mesh point. That is still more than the 1 m of progress asked for
        // below.
        ASSERT_TRUE(a->SetDestination(a->transform().position() + Vector3(0, 0, 5)));
    }
    engine.RunFor(3);
    int moved = 0;
    for (size_t i = 0; i < agents.size(); ++i)
        moved += agents[i]->transform().position().z > startZ[i] + 1 ? 1 : 0;
    // Counts movement rather than mere placement, so an agent that was on the mesh but never
    // steered would show.
    EXPECT_EQ(moved, 150);
}

TEST_F(NavTest, SamplePositionFindsTheClosestMeshPoint) {
    ASSERT_TRUE(NavMesh::Build());
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({5, 0, 5}, hit, 1));
    EXPECT_LT(Flat(hit.position, {5, 0, 5}), 1e-4f);
    // Inside the building, 1 m from the mesh at z = 3.5 and so well within the 3 m search radius.
    EXPECT_TRUE(NavMesh::SamplePosition({0.5f, 0, 2.5f}, hit, 3));
    EXPECT_NEAR(hit.position.z, 3.5f, 0.3f);
    EXPECT_FALSE(NavMesh::SamplePosition({0.5f, 0, 0}, hit, 1));
    // The same hit object held a success before, so this shows that a failed search resets the
    // flag.
    EXPECT_FALSE(hit.hit);
}

TEST_F(NavTest, BuildWithoutGroundFails) {
    // The fixture's engine does have ground. Creating a second, empty engine makes the static
    // NavMesh calls work on that one, so the build finds nothing to walk on.
    Engine other;
    LogCapture log;
    EXPECT_FALSE(NavMesh::Build());
    EXPECT_FALSE(NavMesh::isBuilt());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no walkable ground"));
}

TEST(NavMeshSurfaceTest, SceneWithASurfaceGetsItsMeshOnLoad) {
    Engine engine;
    engine.scenes().SetBuildList({{"Map", "map"}, {"Empty", "empty"}});
    engine.scenes().SetLoader([&](Scene& scene, const std::string& path) {
        // The "empty" scene gets no surface, which the last check relies on.
        if (path != "map") return;
        GameObject* ground = engine.CreateObject("Ground", nullptr, &scene);
        ground->SetLayer(layers::Ground);
        ground->AddComponent<PlaneCollider>();
        ground->AddComponent<NavMeshSurface>()->agentRadius = 1.0f;
    });
    ASSERT_TRUE(engine.scenes().LoadScene(0));
    EXPECT_TRUE(NavMesh::isBuilt());
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({1, 0, 1}, hit, 0.1f));
    // Built with the surface's agent radius: the mesh keeps 1 m (plus the one-cell ledge at the
    // ground's edge) from the edge of the 10 m plane; the default radius would keep 0.5 m.
    EXPECT_TRUE(NavMesh::SamplePosition({4.9f, 0, 0}, hit, 2));
    // The ground reaches x = 5; taking off the 1 m radius leaves 4, and the ledge accounts for the
    // rest. With a radius of 0.5 m the point would lie about half a metre further out and miss the
    // tolerance.
    EXPECT_NEAR(hit.position.x, 3.75f, 0.1f);
    ASSERT_TRUE(engine.scenes().LoadScene(1));
    // Loading a scene without a surface also discards the mesh of the scene before it.
    EXPECT_FALSE(NavMesh::isBuilt());
}

}  // namespace

#include <gtest/gtest.h>

#include "engine/assets/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"

using namespace engine;

namespace {

ParticleSystem* MakeSystem(const char* name, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.startLifetime = 100.0f;  // nothing dies unless a test says so
    return ps;
}

TEST(ParticleSystem, EmitsAtItsRateOverVirtualTime) {
    Engine engine;
    auto* ps = MakeSystem("smoke");
    ps->emission.rateOverTime = 20;
    engine.Step();  // starts (plays on awake) and emits from the first frame
    EXPECT_TRUE(ps->isPlaying());
    engine.RunFor(2.0 - 1.0 / 60.0);
    EXPECT_EQ(ps->particleCount(), 40);
    ps->emission.rateOverTime = 5;  // the game lowers the rate while it plays
    engine.RunFor(1.0);
    EXPECT_EQ(ps->particleCount(), 45);
    ps->emission.rateOverTime = 0;
    engine.RunFor(1.0);
    EXPECT_EQ(ps->particleCount(), 45);
}

TEST(ParticleSystem, LifetimeAndMaxParticlesBoundTheCount) {
    Engine engine;
    auto* ps = MakeSystem("sparks");
    ps->main.startLifetime = 0.5f;
    ps->emission.rateOverTime = 10;
    engine.RunFor(3.0, 0.1);
    EXPECT_EQ(ps->particleCount(), 5);  // alive: those born in the last half second
    ps->main.maxParticles = 3;
    ps->main.startLifetime = 100.0f;
    engine.RunFor(3.0, 0.1);
    EXPECT_EQ(ps->particleCount(), 3);
}

TEST(ParticleSystem, StopEndsEmissionAndParticlesRunOut) {
    Engine engine;
    auto* ps = MakeSystem("dust");
    ps->main.startLifetime = 1.0f;
    engine.RunFor(1.0, 0.1);
    ASSERT_GT(ps->particleCount(), 0);
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // until the last particle dies
    int before = ps->particleCount();
    engine.Step(0.1);
    EXPECT_LE(ps->particleCount(), before);
    engine.RunFor(1.0, 0.1);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
    ps->Play();
    engine.Step(0.1);
    EXPECT_TRUE(ps->isEmitting());
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST(ParticleSystem, PlayAndStopReachChildrenUnlessAskedNot) {
    Engine engine;
    engine.BeginBatch();  // fields set before the systems wake, as a scene load does
    auto* root = MakeSystem("root");
    auto* child = MakeSystem("child", &root->transform());
    auto* grandchild = MakeSystem("grandchild", &child->transform());
    for (auto* p : {root, child, grandchild}) p->main.playOnAwake = false;
    engine.EndBatch();
    engine.Step();
    EXPECT_FALSE(root->isPlaying());
    root->Play(false);
    EXPECT_TRUE(root->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    root->Play();
    EXPECT_TRUE(child->isPlaying());
    EXPECT_TRUE(grandchild->isPlaying());
    engine.RunFor(1.0, 0.1);
    root->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(grandchild->isPlaying());
    EXPECT_EQ(grandchild->particleCount(), 0);
}

TEST(ParticleSystem, NonLoopingDurationAndBursts) {
    Engine engine;
    auto* ps = MakeSystem("puff");
    ps->main.loop = false;
    ps->main.duration = 1.0f;
    ps->emission.rateOverTime = 0;
    ps->emission.bursts = {ParticleBurst{0.0f, 5, 1, 0.01f, 1.0f}, ParticleBurst{0.5f, 2, 3, 0.1f, 1.0f}};
    engine.RunFor(2.0, 0.05);
    EXPECT_EQ(ps->particleCount(), 11);
    EXPECT_FALSE(ps->isEmitting());
}

TEST(ParticleSystem, ActivatingTheObjectPlaysAndPausedSystemsHold) {
    Engine engine;
    auto* ps = MakeSystem("effect");
    ps->gameObject().SetActive(false);
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    engine.Step(0.1);
    EXPECT_FALSE(ps->isPlaying());
    ps->gameObject().SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    engine.RunFor(1.0, 0.1);
    int n = ps->particleCount();
    ps->Pause();
    engine.RunFor(1.0, 0.1);
    EXPECT_EQ(ps->particleCount(), n);
    ps->Play();
    engine.RunFor(1.0, 0.1);
    EXPECT_EQ(ps->particleCount(), n + 10);
}

TEST(ParticleSystem, ParticlesMoveWithTheirVelocity) {
    Engine engine;
    engine.BeginBatch();
    auto* ps = MakeSystem("jet");
    ps->main.playOnAwake = false;
    engine.EndBatch();
    ps->main.startSpeed = 2.0f;
    ps->shape.angle = 0;
    ps->shape.radius = 0;
    ps->emission.rateOverTime = 0;
    engine.Step(0.1);
    ps->Emit(1);
    engine.RunFor(1.0, 0.1);
    ASSERT_EQ(ps->particleCount(), 1);
    EXPECT_NEAR(ps->particles()[0].position.y, 2.0f, 1e-4f);
    EXPECT_NEAR(ps->particles()[0].age(), 1.0f, 1e-4f);
}

TEST(ParticleSystem, TuningFromSceneData) {
    Engine engine;
    auto* ps = MakeSystem("smoke");
    FieldContext ctx("Scenes/Game.json", "smoke", "ParticleSystem");
    ReadFields(*TypeRegistry::Find("ParticleSystem"), ps, nlohmann::json::parse(R"({
        "main": {"duration": 2, "loop": false, "startLifetime": [1, 2], "startSize": 0.5,
                 "simulationSpace": "World", "maxParticles": 50},
        "emission": {"rateOverTime": 20, "bursts": [{"time": 0.5, "count": 3}]},
        "shape": {"shapeType": "Sphere", "radius": 0.25}})"),
               ctx);
    EXPECT_EQ(ctx.errorCount(), 0);
    EXPECT_FALSE(ps->main.loop);
    EXPECT_EQ(ps->main.startLifetime, ParticleMinMax(1, 2));
    EXPECT_EQ(ps->main.simulationSpace, ParticleSystemSimulationSpace::World);
    EXPECT_EQ(ps->emission.rateOverTime, 20.0f);
    ASSERT_EQ(ps->emission.bursts.size(), 1u);
    EXPECT_EQ(ps->emission.bursts[0].count, 3);
    EXPECT_EQ(ps->shape.shapeType, ParticleSystemShapeType::Sphere);
}

}  // namespace

/*
 * Drives particle systems through an engine's virtual time and checks how many particles live, how
 * they move and how they look. MakeSystem creates a system in the running engine, the test sets
 * its modules, and Step or RunFor then advances it. Most expected counts are a rate multiplied by
 * a time, which works because the helper's long lifetime keeps particles from dying. The
 * OneParticle fixture instead follows a single particle with a two-second life. Systems that must
 * not play on waking are created between BeginBatch and EndBatch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/assets/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"

using namespace engine;

namespace {

// Needs a live Engine, which the new object goes into. Outside a batch the system wakes before the
// caller can change its fields, so playOnAwake has to be switched off inside one.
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
    // The step above already used one frame of 1/60 s, so this brings the total to 2 s, and 20 a
    // second gives 40.
    engine.RunFor(2.0 - 1.0 / 60.0);
    EXPECT_EQ(ps->particleCount(), 40);
    ps->emission.rateOverTime = 5;  // the game lowers the rate while it plays
    engine.RunFor(1.0);
    // One second at the new rate adds 5 to the 40. Nothing already emitted is recounted.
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
    // The 5 short-lived particles run out early in these 3 s. Some 30 births are due, but the cap
    // holds the count at 3.
    engine.RunFor(3.0, 0.1);
    EXPECT_EQ(ps->particleCount(), 3);
}

TEST(ParticleSystem, StopEndsEmissionAndParticlesRunOut) {
    Engine engine;
    auto* ps = MakeSystem("dust");
    ps->main.startLifetime = 1.0f;
    engine.RunFor(1.0, 0.1);
    ASSERT_GT(ps->particleCount(), 0);
    // Stop without arguments ends emission only. The system counts as playing while particles are
    // left.
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // until the last particle dies
    int before = ps->particleCount();
    engine.Step(0.1);
    EXPECT_LE(ps->particleCount(), before);
    // With the step above this makes 1.1 s since Stop, more than the lifetime of 1 s, so even the
    // youngest particle is gone.
    engine.RunFor(1.0, 0.1);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
    ps->Play();
    engine.Step(0.1);
    EXPECT_TRUE(ps->isEmitting());
    // This form removes the particles at once, so the checks need no step in between.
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
    // False keeps the call to this one system.
    root->Play(false);
    EXPECT_TRUE(root->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    // The root is already playing here, and Play must still pass on to the children, down to the
    // grandchild.
    root->Play();
    EXPECT_TRUE(child->isPlaying());
    EXPECT_TRUE(grandchild->isPlaying());
    // Lets the systems emit, so the clearing stop below has particles to remove.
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
    // The first burst gives 5 particles once at time 0. The second gives 2 particles three times,
    // 0.1 s apart from 0.5 s on, so 5 + 2 * 3 = 11.
    ps->emission.bursts = {ParticleBurst{0.0f, 5, 1, 0.01f, 1.0f}, ParticleBurst{0.5f, 2, 3, 0.1f, 1.0f}};
    // Runs past the duration of 1 s. A system that looped would emit its bursts a second time and
    // exceed 11.
    engine.RunFor(2.0, 0.05);
    EXPECT_EQ(ps->particleCount(), 11);
    EXPECT_FALSE(ps->isEmitting());
}

TEST(ParticleSystem, ActivatingTheObjectPlaysAndPausedSystemsHold) {
    Engine engine;
    auto* ps = MakeSystem("effect");
    // The system woke and began to play when it was made, so it is switched off and cleared to
    // start from nothing.
    ps->gameObject().SetActive(false);
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    engine.Step(0.1);
    EXPECT_FALSE(ps->isPlaying());
    // Activation starts the system at once, before any step.
    ps->gameObject().SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    engine.RunFor(1.0, 0.1);
    int n = ps->particleCount();
    ps->Pause();
    engine.RunFor(1.0, 0.1);
    EXPECT_EQ(ps->particleCount(), n);
    ps->Play();
    engine.RunFor(1.0, 0.1);
    // The default rate adds 10 in the second after Play. The paused second is not made up for, or
    // this would be n + 20.
    EXPECT_EQ(ps->particleCount(), n + 10);
}

TEST(ParticleSystem, ParticlesMoveWithTheirVelocity) {
    Engine engine;
    engine.BeginBatch();
    auto* ps = MakeSystem("jet");
    ps->main.playOnAwake = false;
    engine.EndBatch();
    ps->main.startSpeed = 2.0f;
    // With no angle and no radius the particle starts at the emitter's origin and goes straight
    // up, so its height is speed times time.
    ps->shape.angle = 0;
    ps->shape.radius = 0;
    ps->emission.rateOverTime = 0;
    engine.Step(0.1);
    // Emit adds a particle although Play was not called, and that particle still moves and ages in
    // the steps that follow.
    ps->Emit(1);
    engine.RunFor(1.0, 0.1);
    ASSERT_EQ(ps->particleCount(), 1);
    EXPECT_NEAR(ps->particles()[0].position.y, 2.0f, 1e-4f);
    EXPECT_NEAR(ps->particles()[0].age(), 1.0f, 1e-4f);
}

TEST(ParticleSystem, TuningFromSceneData) {
    Engine engine;
    auto* ps = MakeSystem("smoke");
    // The path and names only label the context. The data comes from the text below and no such
    // file is read.
    FieldContext ctx("Scenes/Game.json", "smoke", "ParticleSystem");
    // Reads nested modules by field name. A pair such as [1, 2] becomes a range, a name such as
    // "World" becomes an enum value, and a burst may give just its time and count.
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

TEST(ParticleCurves, InterpolateBetweenKeysAndHoldAtTheEnds) {
    ParticleCurve curve{{{0.25f, 2}, {0.5f, 4}, {1, 0}}};
    // Times before the first key take its value and times after the last key take that one's.
    // Between keys it is a straight line: 0.375 lies midway from 0.25 to 0.5, so the value is
    // midway from 2 to 4, which is 3.
    struct Case {
        float t, value;
    } cases[] = {{0, 2}, {0.25f, 2}, {0.375f, 3}, {0.5f, 4}, {0.75f, 2}, {1, 0}, {1.5f, 0}};
    for (const Case& c : cases) EXPECT_NEAR(curve.Evaluate(c.t), c.value, 1e-5f) << "t=" << c.t;
    // An empty curve gives 1, which leaves a size unchanged when multiplied by it. The empty
    // gradient below gives white for the same effect on colours.
    EXPECT_EQ(ParticleCurve{}.Evaluate(0.3f), 1.0f);

    ParticleGradient g{{{0, Color{1, 1, 1, 1}}, {1, Color{1, 0, 0, 0}}}};
    Color mid = g.Evaluate(0.5f);
    EXPECT_NEAR(mid.g, 0.5f, 1e-5f);
    EXPECT_NEAR(mid.a, 0.5f, 1e-5f);
    EXPECT_EQ(g.Evaluate(2).a, 0.0f);
    EXPECT_EQ(ParticleGradient{}.Evaluate(0.5f), Color::White());
}

// One particle straight up at 2 units/s for 2 s, emitted on the first frame.
struct OneParticle {
    // Constructed before the constructor's body, which creates the system in it. The ps pointer
    // below does not own anything.
    Engine engine;
    ParticleSystem* ps = nullptr;
    OneParticle() {
        // The batch lets playOnAwake be cleared before the system wakes.
        engine.BeginBatch();
        ps = MakeSystem("puff");
        ps->main.playOnAwake = false;
        engine.EndBatch();
        ps->main.startLifetime = 2.0f;
        ps->main.startSpeed = 2.0f;
        ps->main.startSize = 0.5f;
        ps->main.startColor = Color{0.2f, 1, 0.4f, 0.8f};
        ps->shape.angle = 0;
        ps->shape.radius = 0;
        ps->emission.rateOverTime = 0;
        // No particle exists yet after this step. Tests change the modules they need and then call
        // Emit, so the age counts from that call.
        engine.Step(0.1);
    }
    // Valid only while the particle lives. After its 2 s the list is empty and at() throws.
    const Particle& particle() const { return ps->particles().at(0); }
};

TEST(ParticleSystem, SizeAndColourFollowTheParticlesAge) {
    OneParticle f;
    // The curve multiplies the start size of 0.5. At a quarter of the life it gives 1.5, so 0.75,
    // and at three quarters it gives 2.5, so 1.25.
    f.ps->sizeOverLifetime = {true, {{{0, 1}, {1, 3}}}};
    f.ps->colorOverLifetime = {
        true, {{{0, Color{1, 1, 1, 0}}, {0.25f, Color{1, 1, 1, 1}}, {1, Color{1, 0.5f, 1, 0}}}}};
    f.ps->Emit(1);
    EXPECT_FLOAT_EQ(f.ps->CurrentSize(f.particle()), 0.5f);
    EXPECT_FLOAT_EQ(f.ps->CurrentColor(f.particle()).a, 0.0f);  // fades in from nothing

    f.engine.RunFor(0.5, 0.1);  // a quarter of its life
    EXPECT_NEAR(f.ps->CurrentSize(f.particle()), 0.75f, 1e-4f);
    Color c = f.ps->CurrentColor(f.particle());
    EXPECT_NEAR(c.a, 0.8f, 1e-4f);  // the start colour's alpha times the gradient's
    EXPECT_NEAR(c.g, 1.0f, 1e-4f);

    f.engine.RunFor(1.0, 0.1);  // three quarters
    EXPECT_NEAR(f.ps->CurrentSize(f.particle()), 1.25f, 1e-4f);
    c = f.ps->CurrentColor(f.particle());
    // Age 0.75 is two thirds of the way from the key at 0.25 to the key at 1. Green has dropped by
    // a third to about 0.667, and alpha is a third of the starting 0.8.
    EXPECT_NEAR(c.g, 1.0f * (1 - 0.5f * (2.0f / 3.0f)), 1e-4f);
    EXPECT_NEAR(c.r, 0.2f, 1e-4f);
    EXPECT_NEAR(c.a, 0.8f / 3.0f, 1e-4f);
}

TEST(ParticleSystem, WithoutColourOverLifetimeParticlesFadeOverTheirLastThird) {
    OneParticle f;
    f.ps->Emit(1);
    // The runs add up on one particle. At age 1.7 of 2 it has 0.15 of its life left, and 0.15
    // divided by a third is 0.45 of the full alpha. At 1.3 it has 0.35 left, so the fade has not
    // begun.
    struct Case {
        double run;
        float alpha;
    } cases[] = {
        {0.5, 0.8f}, {0.8, 0.8f}, {0.4, 0.8f * 0.45f}, {0.2, 0.8f * 0.15f}};  // ages 0.5, 1.3, 1.7, 1.9 of 2
    for (const Case& c : cases) {
        f.engine.RunFor(c.run, 0.1);
        EXPECT_NEAR(f.ps->CurrentColor(f.particle()).a, c.alpha, 1e-4f) << "age " << f.particle().age();
    }
    EXPECT_FLOAT_EQ(f.ps->CurrentSize(f.particle()), 0.5f);
}

TEST(ParticleSystem, DragAndSpinDoNotDependOnTheFrameRate) {
    // The same second in 10 steps and in 50 must give the same speed and rotation.
    for (double dt : {0.1, 0.02}) {
        OneParticle f;
        f.ps->limitVelocityOverLifetime = {true, 1.0f};
        f.ps->main.startRotation = 30.0f;
        f.ps->rotationOverLifetime = {true, 90.0f};
        f.ps->Emit(1);
        f.engine.RunFor(1.0, dt);
        // Drag of 1 shrinks the speed by e to the power of -1 over one second, from 2 to about
        // 0.736. Subtracting a share per step would give a different value for each dt.
        EXPECT_NEAR(f.particle().velocity.y, 2.0f * std::exp(-1.0f), 1e-4f) << "dt " << dt;
        // The start rotation of 30 plus one second at 90 degrees a second.
        EXPECT_NEAR(f.particle().rotation, 120.0f, 1e-3f) << "dt " << dt;
        // The exact height is about 1.264. The position is summed step by step and does vary with
        // dt, so it only gets an upper bound with 0.15 to spare.
        EXPECT_LT(f.particle().position.y, 2.0f * (1 - std::exp(-1.0f)) + 0.15f);
    }
}

TEST(ParticleSystem, LifetimeModulesFromSceneData) {
    Engine engine;
    auto* ps = MakeSystem("coins");
    FieldContext ctx("Prefabs/Effects/Money.json", "root", "ParticleSystem");
    ReadFields(*TypeRegistry::Find("ParticleSystem"), ps, nlohmann::json::parse(R"({
        "main": {"startRotation": [0, 360]},
        "sizeOverLifetime": {"enabled": true, "size": {"keys": [{"time": 0, "value": 0.2}, {"time": 1, "value": 1}]}},
        "colorOverLifetime": {"enabled": true, "color": {"keys": [{"time": 0.5, "color": "#FFD23F"}]}},
        "rotationOverLifetime": {"enabled": true, "angularVelocity": [-180, 180]},
        "limitVelocityOverLifetime": {"enabled": true, "drag": 2.5}})"),
               ctx);
    EXPECT_EQ(ctx.errorCount(), 0);
    EXPECT_EQ(ps->main.startRotation, ParticleMinMax(0, 360));
    ASSERT_EQ(ps->sizeOverLifetime.size.keys.size(), 2u);
    // Halfway between the keys 0.2 and 1.
    EXPECT_NEAR(ps->sizeOverLifetime.size.Evaluate(0.5f), 0.6f, 1e-5f);
    ASSERT_EQ(ps->colorOverLifetime.color.keys.size(), 1u);
    // The second pair of hex digits is green: D2 is 210, about 0.824 of 255.
    EXPECT_NEAR(ps->colorOverLifetime.color.keys[0].color.g, 0xD2 / 255.0f, 1e-3f);
    EXPECT_EQ(ps->rotationOverLifetime.angularVelocity, ParticleMinMax(-180, 180));
    EXPECT_TRUE(ps->limitVelocityOverLifetime.enabled);
    EXPECT_FLOAT_EQ(ps->limitVelocityOverLifetime.drag, 2.5f);
}

}  // namespace

namespace {

TEST(ParticleSystem, AHugeStepEndsAndTheSystemKeepsEmittingAfterIt) {
    // Work done birth by birth would not finish in reasonable time: 20 a second over 1e9 s is 2e10
    // births, and a burst each millisecond makes 1e12. The long loop holds 1e10 bursts within a
    // single pass, and the last rate is too large for an integer count.
    struct Case {
        const char* name;
        float duration;
        float rate;
        std::vector<ParticleBurst> bursts;
    } cases[] = {
        {"a looping rate", 1.0f, 20, {}},
        {"a burst repeating every millisecond", 1.0f, 20, {ParticleBurst{0.0f, 1, 0, 0.001f, 1.0f}}},
        {"a long loop of repeating bursts", 1e7f, 20, {ParticleBurst{0.0f, 1, 0, 0.001f, 0.5f}}},
        {"a rate past any count", 1.0f, 1e30f, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        auto* ps = MakeSystem("huge");
        ps->main.duration = c.duration;
        ps->emission.rateOverTime = c.rate;
        ps->emission.bursts = c.bursts;
        engine.Step();
        engine.Step(1e9);
        // Particles live 100 s, far less than the step, so those counted here must have been born
        // near its end.
        EXPECT_GT(ps->particleCount(), 0);
        EXPECT_LE(ps->particleCount(), ps->main.maxParticles);
        EXPECT_TRUE(ps->isEmitting());
        EXPECT_GE(ps->time(), 0.0f);
        // The playback time has to wrap into the loop, from 0 up to but not including the
        // duration.
        EXPECT_LT(ps->time(), c.duration);
        // What is emitted afterwards follows the rate again.
        ps->emission.bursts.clear();
        ps->emission.rateOverTime = 20;
        // Drops the particles of the huge step, so the count below starts from zero.
        ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
        ps->Play();
        engine.RunFor(1.0, 0.05);
        // One second at 20 a second, give or take one for rounding at the ends. Births still owed
        // from the huge step would push the count far higher.
        EXPECT_NEAR(ps->particleCount(), 20, 1);
    }
}

}  // namespace

/*
 * Runs Rotator components over many frames and compares the result with a rotation worked out from
 * the rate, the axis and the start. Spin attaches and sets up the component, and the engine's
 * frames do the turning. The wheel and cabin tests pair a parent with a child that turns the
 * opposite way at the same rate, so a difference between the two angles shows as a tilted cabin.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/world/Rotator.h"

using namespace vorsk;

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// The same rotation up to sign (q and -q turn alike).
void ExpectSameRotation(Quaternion a, Quaternion b) {
    // For unit quaternions the dot product is the cosine of half the angle between them. A
    // tolerance of 1e-4 thus allows about 1.6 degrees. The min in the message keeps a dot product
    // rounded to just above 1 from turning acos into NaN.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f)
        << "angle between them: " << glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

class RotatorTest : public ::testing::Test {
  protected:
    engine::Engine engine;

    // Axis and rate are set after AddComponent, so code that runs while the component is being
    // added still sees the defaults.
    Rotator* Spin(GameObject* o, Vector3 axis, float rate) {
        auto* r = o->AddComponent<Rotator>();
        r->axis = axis;
        r->degreesPerSecond = rate;
        return r;
    }
};

TEST_F(RotatorTest, TurnsAtItsRateAboutItsLocalAxisFromTheStartRotation) {
    auto* o = GameObject::Create("Wheel");
    Quaternion start = engine::math::Euler({0, 30, 0});
    o->transform().SetLocalRotation(start);
    auto* r = Spin(o, {0, 0, 2}, 45);  // axis length is irrelevant
    engine.RunFrames(120, 1.0 / 60);   // two seconds
    // 45 degrees per second for 2 s. One frame turns 0.75 degrees, so the tolerance of 0.5 does
    // not let a lost or extra frame through.
    EXPECT_NEAR(r->angle(), 90, 0.5f);
    // With start on the left, the turn is made about the object's own z axis. The other order
    // would turn it about the parent's.
    ExpectSameRotation(o->transform().localRotation(),
                       start * glm::angleAxis(glm::radians(r->angle()), Vector3{0, 0, 1}));
}

TEST_F(RotatorTest, CounterTurningChildStaysUprightOnATurningParentOverALongRun) {
    auto* wheel = GameObject::Create("Wheel");
    auto* cabin = GameObject::Create("Cabin", &wheel->transform());
    cabin->transform().SetLocalPosition({3, 0, 0});
    Spin(wheel, {0, 0, 1}, 12);
    Spin(cabin, {0, 0, 1}, -12);
    engine.RunFor(610, 1.0 / 30);  // 7320 degrees: twenty turns and a third
    ExpectSameRotation(cabin->transform().rotation(), engine::math::Identity());
    // The cabin still rides the rim: its distance from the hub is unchanged.
    EXPECT_NEAR(glm::length(cabin->transform().position() - wheel->transform().position()), 3, 1e-3f);
    // After a third of a turn the cabin that began at x = 3 is at y = 3 sin 120 degrees, about
    // 2.6.
    EXPECT_GT(std::abs(cabin->transform().position().y), 0.01f);  // and it has moved round
}

TEST_F(RotatorTest, CabinSwitchedOnLateStillHangsUpright) {
    auto* wheel = GameObject::Create("Wheel");
    Spin(wheel, {0, 0, 1}, 12);
    // The wheel has already turned 12 * 7.3 = 87.6 degrees when the cabin is created. A cabin that
    // counted only from its own first frame would hang tilted by that much.
    engine.RunFor(7.3);
    auto* cabin = GameObject::Create("Cabin", &wheel->transform());
    cabin->transform().SetLocalPosition({0, -3, 0});
    Spin(cabin, {0, 0, 1}, -12);
    engine.RunFrames(3);
    ExpectSameRotation(cabin->transform().rotation(), engine::math::Identity());
}

TEST_F(RotatorTest, GameTimeScaleStopsItUnlessItRunsOnUnscaledTime) {
    struct Case {
        bool unscaled;
        float expected;
    };
    for (Case c : {Case{false, 0}, Case{true, 30}}) {
        auto* o = GameObject::Create("Sign");
        auto* r = Spin(o, {0, 1, 0}, 30);
        r->unscaledTime = c.unscaled;
        engine::Time::SetTimeScale(0);
        engine.RunFrames(1, 1.0 / 60);
        float before = r->angle();
        engine.RunFrames(60, 1.0 / 60);
        // The time scale is static and outlasts this case, so it is put back before the check and
        // the next object.
        engine::Time::SetTimeScale(1);
        // On unscaled time 60 frames make 1 s and 30 degrees. The tolerance is a little more than
        // one frame's half degree.
        EXPECT_NEAR(r->angle() - before, c.expected, 0.6f) << "unscaled " << c.unscaled;
        engine.DestroyImmediate(o);
    }
}

TEST_F(RotatorTest, ZeroAxisLeavesTheRotationAlone) {
    auto* o = GameObject::Create("Flag");
    Quaternion start = engine::math::Euler({10, 20, 0});
    o->transform().SetLocalRotation(start);
    Spin(o, {0, 0, 0}, 90);
    engine.RunFrames(10);
    ExpectSameRotation(o->transform().localRotation(), start);
    // Normalising a zero axis would divide zero by zero, and the NaN would then spread into the
    // rotation.
    EXPECT_FALSE(std::isnan(o->transform().localRotation().w));
}

}  // namespace

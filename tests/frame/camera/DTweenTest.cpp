/*
 * Checks the spring step used for camera motion, first against numbers worked out by hand and then
 * for its behaviour over many steps. A step returns the new value and updates the velocity the
 * caller passes by reference, so that velocity must be carried from one call to the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"
#include "frame/camera/DTween.h"

using namespace vorsk;

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

TEST(DTweenTest, OneStepMatchesTheSpringFormula) {
    // v = (0 - (0 - 10) * 100 * 0.1) / (1 + 1)^2 = 25; x = 0 + 25 * 0.1 = 2.5
    float v = 0;
    EXPECT_FLOAT_EQ(DTween::Step(0.0f, 10.0f, v, 10.0f, 0.1f), 2.5f);
    EXPECT_FLOAT_EQ(v, 25.0f);
    // With velocity carried over: v = (25 - (2.5 - 10) * 10) / 4 = 25, x = 5.
    EXPECT_FLOAT_EQ(DTween::Step(2.5f, 10.0f, v, 10.0f, 0.1f), 5.0f);
}

TEST(DTweenTest, ConvergesWithoutOvershootForSmallAndHugeSteps) {
    // The divisor (1 + omega * dt)^2 keeps long steps stable. For dt = 100 the first step gives v
    // = 12100 / 1101^2 = 0.00998 and x = 0.998, just short of the target.
    for (float dt : {1.0f / 60.0f, 0.1f, 1.0f, 100.0f}) {
        float x = 0, v = 0;
        for (int i = 0; i < 2000; ++i) {
            x = DTween::Step(x, 1.0f, v, 11.0f, dt);
            ASSERT_LE(x, 1.0f + 1e-5f) << "dt " << dt << " step " << i;
            ASSERT_TRUE(std::isfinite(x));
        }
        EXPECT_NEAR(x, 1.0f, 1e-4f) << "dt " << dt;
    }
}

TEST(DTweenTest, VectorFormsStepEachComponentLikeTheFloatForm) {
    float fv = 0;
    // The reference value: v = 3 * 49 * 0.05 / 1.35^2 = 4.03, so x = 1 + 4.03 * 0.05 = 1.20.
    float fx = DTween::Step(1.0f, 4.0f, fv, 7.0f, 0.05f);
    Vector2 v2(0);
    Vector3 v3(0);
    Vector4 v4(0);
    Vector2 r2 = DTween::Step(Vector2(1, -2), Vector2(4, -2), v2, 7.0f, 0.05f);
    Vector3 r3 = DTween::Step(Vector3(1, 1, 1), Vector3(4, 4, 4), v3, 7.0f, 0.05f);
    Vector4 r4 = DTween::Step(Vector4(1), Vector4(4), v4, 7.0f, 0.05f);
    EXPECT_FLOAT_EQ(r2.x, fx);
    EXPECT_FLOAT_EQ(r2.y, -2.0f);  // already there: stays
    EXPECT_FLOAT_EQ(r3.z, fx);
    EXPECT_FLOAT_EQ(r4.w, fx);
    EXPECT_FLOAT_EQ(v3.y, fv);
}

TEST(DTweenTest, SpringRecordKeepsItsStateAcrossSteps) {
    DTween::SpringVector3 s;
    s.omega = 11;
    Vector3 v(0);
    Vector3 p(0);
    // The record starts at rest at the origin, like p and v, so both must stay equal step by step.
    for (int i = 0; i < 5; ++i) {
        p = DTween::Step(p, Vector3(3, 0, -1), v, 11.0f, 0.02f);
        DTween::Step(s, Vector3(3, 0, -1), 0.02f);
    }
    EXPECT_FLOAT_EQ(s.position.x, p.x);
    EXPECT_FLOAT_EQ(s.velocity.z, v.z);
}

TEST(DTweenTest, RotationTakesTheShortWayAndStaysNormalised) {
    Quaternion from = engine::math::Identity();
    Quaternion to = glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0));
    Quaternion farTo = -to;  // the same rotation on the far hemisphere
    Vector4 va(0), vb(0);
    Quaternion a = from, b = from;
    for (int i = 0; i < 300; ++i) {
        a = DTween::Step(a, to, va, 11.0f, 1.0f / 60.0f);
        b = DTween::Step(b, farTo, vb, 11.0f, 1.0f / 60.0f);
        ASSERT_NEAR(glm::length(a), 1.0f, 1e-5f);
        // Both ways are the same, never the long way round.
        ASSERT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-5f);
    }
    // The absolute value is needed because q and -q are the same rotation.
    EXPECT_NEAR(std::fabs(glm::dot(a, to)), 1.0f, 1e-5f);
}

// The joint rule of the thick line drawing, without a display.
#include <gtest/gtest.h>

#include "DrawLineGLSL.h"

namespace {

void expectPoint(const vec2f& actual, float x, float y) {
    EXPECT_NEAR(actual.x, x, 1e-4f);
    EXPECT_NEAR(actual.y, y, 1e-4f);
}

}  // namespace

TEST(LineJoint, StraightJointIsOffsetAlongTheNormalLeftSideFirst) {
    vec2f out[3];
    ASSERT_EQ(producePoints(makeVec2f(1, 0), makeVec2f(1, 0), makeVec2f(1, 0), 0.5f, out), 2);
    expectPoint(out[0], 1.0f, 0.5f);
    expectPoint(out[1], 1.0f, -0.5f);
}

TEST(LineJoint, RightAngleGetsAMitreKeepingTheHalfWidthOnBothLegs) {
    // Right then up: the inner corner is up-left, the outer corner down-right.
    vec2f out[3];
    ASSERT_EQ(producePoints(makeVec2f(0, 0), makeVec2f(1, 0), makeVec2f(0, 1), 0.5f, out), 2);
    expectPoint(out[0], -0.5f, 0.5f);
    expectPoint(out[1], 0.5f, -0.5f);
    // The mirrored turn keeps the left side first.
    ASSERT_EQ(producePoints(makeVec2f(0, 0), makeVec2f(1, 0), makeVec2f(0, -1), 0.5f, out), 2);
    expectPoint(out[0], 0.5f, 0.5f);
    expectPoint(out[1], -0.5f, -0.5f);
}

TEST(LineJoint, SharpTurnGetsABevelOfThreePoints) {
    vec2f out[3];
    ASSERT_EQ(producePoints(makeVec2f(0, 0), makeVec2f(1, 0), makeVec2f(-0.8f, 0.6f), 1.0f, out), 3);
    expectPoint(out[0], 0.720759f, -0.240253f);
    expectPoint(out[1], -3.0f, 1.0f);
    expectPoint(out[2], 0.333333f, 1.0f);
}

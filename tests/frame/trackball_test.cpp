/*
 * Checks the trackball rotation routines and their small vector helpers. Quaternions are stored x,
 * y, z, w with w last, so the identity is (0, 0, 0, 1). trackball turns a drag into a quaternion,
 * build_rotmatrix expands a quaternion into a 4 × 4 matrix, and add_quats composes two. add_quats
 * keeps a renormalisation counter shared across calls, so the counting test first finds where that
 * counter stands.
 */
#include <gtest/gtest.h>

#include "trackball.h"

namespace {
// Compares all four components within 1e-4.
void expectQuat(const float q[4], float x, float y, float z, float w) {
    EXPECT_NEAR(q[0], x, 1e-4f);
    EXPECT_NEAR(q[1], y, 1e-4f);
    EXPECT_NEAR(q[2], z, 1e-4f);
    EXPECT_NEAR(q[3], w, 1e-4f);
}
}  // namespace

TEST(Trackball, EqualPointsGiveTheIdentityRotation) {
    // Pre-filled with 9s to show that trackball overwrites every component.
    float q[4] = {9, 9, 9, 9};
    trackball(q, 0.3f, -0.2f, 0.3f, -0.2f);
    expectQuat(q, 0, 0, 0, 1);

    float m[4][4];
    build_rotmatrix(m, q);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m[r][c], r == c ? 1.0f : 0.0f) << r << "," << c;
}

TEST(Trackball, DragRightRotatesAboutNegativeYAndDragUpAboutX) {
    float q[4];
    trackball(q, 0, 0, 0.5f, 0);
    // Both drags cover the same distance, so they give the same w and differ only in the axis.
    expectQuat(q, 0, -0.3312f, 0, 0.9436f);
    trackball(q, 0, 0, 0, 0.5f);
    expectQuat(q, 0.3312f, 0, 0, 0.9436f);
}

TEST(Trackball, ProjectionUsesSphereNearCentreAndHyperbolaOutside) {
    // At the centre the sphere's height equals the radius. At distance 1 the hyperbola gives 0.8²
    // / 2 / 1 = 0.32.
    EXPECT_FLOAT_EQ(tb_project_to_sphere(0.8f, 0, 0), 0.8f);
    EXPECT_NEAR(tb_project_to_sphere(0.8f, 1, 0), 0.32f, 1e-6f);
}

TEST(Trackball, RotationMatrixOfQuarterTurnAboutZ) {
    // Length 2, to show that axis_to_quat normalises the axis in place.
    float axis[3] = {0, 0, 2};
    float q[4];
    axis_to_quat(axis, 3.14159265f / 2.0f, q);
    EXPECT_NEAR(axis[2], 1.0f, 1e-6f);  // normalised in place
    float m[4][4];
    build_rotmatrix(m, q);
    // Rows of the table are OpenGL's columns: m[0] is the image of the x axis read as a row.
    EXPECT_NEAR(m[0][0], 0.0f, 1e-6f);
    EXPECT_NEAR(m[0][1], -1.0f, 1e-6f);
    EXPECT_NEAR(m[1][0], 1.0f, 1e-6f);
    EXPECT_NEAR(m[2][2], 1.0f, 1e-6f);
}

TEST(Trackball, ComposingTwoHalfTurnsGivesAFullQuarter) {
    float axis[3] = {0, 0, 1};
    float eighth[4];
    axis_to_quat(axis, 3.14159265f / 4.0f, eighth);
    float dest[4];
    // Composing the π/4 turn about z with itself must equal a single π/2 turn about z.
    add_quats(eighth, eighth, dest);
    float expected[4];
    float axis2[3] = {0, 0, 1};
    axis_to_quat(axis2, 3.14159265f / 2.0f, expected);
    expectQuat(dest, expected[0], expected[1], expected[2], expected[3]);
}

TEST(Trackball, RenormalisesEvery98thCompositionOnly) {
    // Bring the shared counter to a known state: a composition whose result is off unit length
    // shows whether it was renormalised.
    float identity[4] = {0, 0, 0, 1};
    // w of 2 is off unit length, so any renormalisation shows up as a changed w.
    float scaled[4] = {0, 0, 0, 2};
    float out[4];
    int renormalisedAt = -1;
    // Up to 98 compositions drain the shared counter until one renormalises. From that point,
    // exactly 97 must pass unchanged and the 98th must renormalise.
    for (int i = 0; i < 98 && renormalisedAt < 0; ++i) {
        add_quats(identity, scaled, out);
        if (out[3] != 2.0f)
            renormalisedAt = i;
    }
    ASSERT_GE(renormalisedAt, 0);
    EXPECT_FLOAT_EQ(out[3], 0.5f);  // divided by the sum of squares, 4

    for (int i = 0; i < 97; ++i) {
        add_quats(identity, scaled, out);
        ASSERT_EQ(out[3], 2.0f) << "renormalised early at composition " << i + 1;
    }
    add_quats(identity, scaled, out);
    EXPECT_FLOAT_EQ(out[3], 0.5f);
}

TEST(Trackball, VectorHelpers) {
    float a[3], b[3], c[3];
    vset(a, 1, 0, 0);
    vset(b, 0, 1, 0);
    vcross(a, b, c);
    EXPECT_FLOAT_EQ(c[2], 1.0f);
    // The cross product of x and y written back into a yields the z axis.
    vcross(a, b, a);  // output may alias an input
    EXPECT_FLOAT_EQ(a[0], 0.0f);
    EXPECT_FLOAT_EQ(a[2], 1.0f);
    vset(a, 3, 4, 0);
    EXPECT_FLOAT_EQ(vlength(a), 5.0f);
    // (3, 4, 0) / 5 = (0.6, 0.8, 0). Against b = (0, 1, 0) this gives sum y 1.8, difference y -0.2
    // and dot 0.8.
    vnormal(a);
    EXPECT_FLOAT_EQ(a[0], 0.6f);
    vadd(a, b, c);
    EXPECT_FLOAT_EQ(c[1], 1.8f);
    vsub(a, b, c);
    EXPECT_FLOAT_EQ(c[1], -0.2f);
    EXPECT_FLOAT_EQ(vdot(a, b), 0.8f);
    vzero(c);
    EXPECT_EQ(c[0] + c[1] + c[2], 0.0f);
}

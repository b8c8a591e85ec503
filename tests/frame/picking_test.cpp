/*
 * Checks the CPU side of picking: wrapping longitudes, building a row-major MVP matrix from
 * column-major model-view and projection arrays, projecting with the divide by w, and measuring
 * distances from a picked point to each point of a set.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cudaSelection.h"

namespace {

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

struct Matrix {
    float m[16];
};

Matrix identity() {
    Matrix id;
    std::copy(kIdentity, kIdentity + 16, id.m);
    return id;
}

}  // namespace

TEST(Picking, TranslatedPositionWrapsLongitudes) {
    struct Case {
        float x, offset, expected;
    };
    // x + offset is wrapped into [-180, 180) and snapped: 10.01 gives 10, and 179.99 gives 180,
    // which wraps to -180.
    const Case cases[] = {
        {190.0f, 0.0f, -170.0f},  {-180.0f, 0.0f, -180.0f}, {-200.0f, 0.0f, 160.0f},  {10.01f, 0.0f, 10.0f},
        {179.99f, 0.0f, -180.0f}, {10.0f, 360.0f, 10.0f},   {100.0f, 90.0f, -170.0f},
    };
    for (const Case& c : cases) {
        const vec2f p = getTranslatedPos(makeVec2f(c.x, 5.0f), c.offset);
        EXPECT_FLOAT_EQ(p.x, c.expected) << c.x << " + " << c.offset;
        EXPECT_FLOAT_EQ(p.y, 5.0f);
    }
}

TEST(Picking, MVPIsProjectionTimesModelViewInRowMajorOrder) {
    // Column-major translation by (2, 3, 0) as model-view, uniform scale by 2 (w = 1) as projection.
    Matrix modelview = identity();
    modelview.m[12] = 2.0f;
    modelview.m[13] = 3.0f;
    Matrix projection = identity();
    projection.m[0] = projection.m[5] = projection.m[10] = 2.0f;
    float mvp[16];
    // Projection times model-view moves by (4, 6, 0); being row-major, the result holds this at
    // indices 3 and 7.
    computeMVPMatrix(mvp, modelview.m, projection.m);
    // Row-major: the translation lands in the last column, scaled by the projection.
    EXPECT_FLOAT_EQ(mvp[3], 4.0f);
    EXPECT_FLOAT_EQ(mvp[7], 6.0f);
    EXPECT_FLOAT_EQ(mvp[0], 2.0f);
    EXPECT_FLOAT_EQ(mvp[12], 0.0f);
    EXPECT_FLOAT_EQ(mvp[15], 1.0f);

    // (1, 1) maps to 2*1 + 4 = 6 and 2*1 + 6 = 8, with w = 1.
    const vec2f projected = getProjectedPos(makeVec2f(1.0f, 1.0f), mvp);
    EXPECT_FLOAT_EQ(projected.x, 6.0f);
    EXPECT_FLOAT_EQ(projected.y, 8.0f);
}

TEST(Picking, ProjectionDividesByW) {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 4};
    // w comes out as 4, so (2, -8) divides to (0.5, -2).
    const vec2f p = getProjectedPos(makeVec2f(2.0f, -8.0f), m);
    EXPECT_FLOAT_EQ(p.x, 0.5f);
    EXPECT_FLOAT_EQ(p.y, -2.0f);
}

TEST(Picking, DistancesToEveryPointWithIdentityMatrices) {
    Matrix modelview = identity();
    Matrix projection = identity();
    // Three prefilled entries show the output is resized to one distance per point.
    std::vector<float> out = {99.0f, 99.0f, 99.0f};
    cpuDistanceToPointSet({makeVec2f(0, 0), makeVec2f(3, 4)}, 0.0f, modelview.m, projection.m,
                          makeVec2f(0, 0), out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[1], 5.0f);

    // A point past the date line is measured where it wraps to.
    cpuDistanceToPointSet({makeVec2f(190, 0)}, 0.0f, modelview.m, projection.m, makeVec2f(-170, 0), out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FLOAT_EQ(out[0], 0.0f);

    cpuDistanceToPointSet({}, 0.0f, modelview.m, projection.m, makeVec2f(0, 0), out);
    EXPECT_TRUE(out.empty());
}

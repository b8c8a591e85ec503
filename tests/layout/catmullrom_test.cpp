/*
 * Tests `catmullRomCubic` on 2D and 3D point lists through its two call forms. One form takes a
 * fixed sample step as its fourth argument; the other takes a minimum spacing as its third. The
 * helpers build small fixed inputs and compare results with exact float equality. Each test checks
 * one rule of the output: sample positions, how short or repeated input is handled, tension
 * clamping, keeping every input point, and writing the result into the input list itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CatmullRomSpline.h"

namespace {

// Collinear points on the x axis, so every sample lands exactly on y = 0 and expected values can
// be written out exactly.
std::vector<vec2f> line3() {
    return {makeVec2f(0, 0), makeVec2f(10, 0), makeVec2f(20, 0)};
}

// Has a right-angle turn, so tension visibly changes the curve between points.
std::vector<vec2f> bent() {
    return {makeVec2f(0, 0), makeVec2f(10, 0), makeVec2f(10, 10), makeVec2f(25, 12)};
}

void expectSame(const std::vector<vec2f>& actual, const std::vector<vec2f>& expected) {
    // ASSERT stops the test on a size mismatch before the loop could index past the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t k = 0; k < actual.size(); ++k) {
        EXPECT_EQ(actual[k].x, expected[k].x) << k;
        EXPECT_EQ(actual[k].y, expected[k].y) << k;
    }
}

// Every input point appears in the output, in order.
void expectContainsInput(const std::vector<vec2f>& out, const std::vector<vec2f>& in) {
    // Greedy in-order match: k advances only when an output point equals the next input point, so
    // extra samples between inputs are skipped over.
    size_t k = 0;
    for (const vec2f& p : out) {
        if (k < in.size() && p.x == in[k].x && p.y == in[k].y)
            ++k;
    }
    EXPECT_EQ(k, in.size());
}

TEST(CatmullRomTest, FixedStepSamplesEveryStepAndRepeatsASampleOnAnInputPoint) {
    std::vector<vec2f> in = line3(), out;
    // Step 2.5 over two segments of length 10 gives 0, 2.5, 5, 7.5, 10 per segment, so the shared
    // point (10,0) appears twice: 10 samples in all.
    catmullRomCubic(in, out, 0.0f, 2.5f, 0.5f);
    expectSame(out, {makeVec2f(0, 0), makeVec2f(2.5f, 0), makeVec2f(5, 0), makeVec2f(7.5f, 0),
                     makeVec2f(10, 0), makeVec2f(10, 0), makeVec2f(12.5f, 0), makeVec2f(15, 0),
                     makeVec2f(17.5f, 0), makeVec2f(20, 0)});
    expectSame(in, line3());
}

TEST(CatmullRomTest, MinimumDistanceKeepsSamplesAtLeastThatFarFromTheLastPoint) {
    // The output starts non-empty to show it is replaced, not appended to.
    std::vector<vec2f> in = line3(), out = {makeVec2f(99, 99)};
    catmullRomCubic(in, out, 2.5f, 0.5f);
    // Same samples as the fixed-step case minus the second (10,0), which lies at distance 0 from
    // the previous point: 9 samples.
    expectSame(out,
               {makeVec2f(0, 0), makeVec2f(2.5f, 0), makeVec2f(5, 0), makeVec2f(7.5f, 0), makeVec2f(10, 0),
                makeVec2f(12.5f, 0), makeVec2f(15, 0), makeVec2f(17.5f, 0), makeVec2f(20, 0)});
}

TEST(CatmullRomTest, TwoPointsOrFewerAreCopied) {
    const std::vector<std::vector<vec2f>> inputs = {
        {}, {makeVec2f(1, 2)}, {makeVec2f(1, 2), makeVec2f(5, 2)}};
    for (std::vector<vec2f> in : inputs) {
        // Both outputs start with (7,7) so the expectation proves the copy overwrites them.
        std::vector<vec2f> minimum = {makeVec2f(7, 7)}, fixed = {makeVec2f(7, 7)};
        catmullRomCubic(in, minimum, 0.1f, 0.5f);
        catmullRomCubic(in, fixed, 0.0f, 0.1f, 0.5f);
        expectSame(minimum, in);
        expectSame(fixed, in);
    }
    std::vector<vec3f> in3 = {makeVec3f(1, 2, 3), makeVec3f(4, 5, 6)}, out3;
    catmullRomCubic(in3, out3, 0.0f, 0.7f, 0.5f);
    ASSERT_EQ(out3.size(), 2u);
    EXPECT_EQ(out3[1].z, 6.0f);
}

TEST(CatmullRomTest, TensionIsClampedToItsRange) {
    struct Case {
        float tension, equivalent;
    } cases[] = {{0.0f, 0.01f}, {-3.0f, 0.01f}, {NAN, 0.01f}, {1.5f, 1.0f}};
    for (const Case& c : cases) {
        std::vector<vec2f> in = bent(), out, expected;
        catmullRomCubic(in, out, 0.0f, 0.7f, c.tension);
        catmullRomCubic(in, expected, 0.0f, 0.7f, c.equivalent);
        expectSame(out, expected);
    }
    std::vector<vec2f> in = bent(), loose, tight;
    catmullRomCubic(in, loose, 0.0f, 0.7f, 0.01f);
    catmullRomCubic(in, tight, 0.0f, 0.7f, 1.0f);
    ASSERT_EQ(loose.size(), tight.size());
    // The two ends of the clamped range must give different curves, so clamping is not collapsing
    // every tension to one value.
    EXPECT_NE(loose[5].y, tight[5].y);
}

TEST(CatmullRomTest, RepeatedPointStandsTwiceWithoutSamplesBetween) {
    std::vector<vec2f> in = {makeVec2f(0, 0), makeVec2f(5, 0), makeVec2f(5, 0), makeVec2f(10, 0)}, out;
    catmullRomCubic(in, out, 0.0f, 2.5f, 0.5f);
    // Entries 2, 3 and 4 are all (5,0), with no samples generated between the two copies of the
    // repeated point.
    ASSERT_EQ(out.size(), 7u);
    for (int k : {2, 3, 4}) {
        EXPECT_EQ(out[k].x, 5.0f) << k;
        EXPECT_EQ(out[k].y, 0.0f) << k;
    }
    // The zero-length segment must not produce NaN or infinite samples.
    for (const vec2f& p : out)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(CatmullRomTest, InputPointsAreKeptWhateverTheMinimumDistance) {
    std::vector<vec2f> in = bent(), out;
    // A spacing of 100 exceeds every gap in `bent`, yet every input point survives, so the output
    // equals the input.
    catmullRomCubic(in, out, 100.0f, 0.5f);
    expectSame(out, in);
    catmullRomCubic(in, out, 3.0f, 0.5f);
    EXPECT_GT(out.size(), in.size());
    expectContainsInput(out, in);
    // Strictly positive gaps show the minimum-distance form never emits two equal consecutive
    // points.
    for (size_t k = 1; k < out.size(); ++k)
        EXPECT_GT(length(out[k] - out[k - 1]), 0.0f);
}

TEST(CatmullRomTest, ThreeDimensionalPointsFollowTheSameCurve) {
    std::vector<vec2f> in2 = bent(), out2;
    std::vector<vec3f> in3, out3;
    for (const vec2f& p : in2)
        in3.push_back(makeVec3f(p.x, p.y, 0.0f));
    catmullRomCubic(in2, out2, 0.0f, 0.7f, 0.5f);
    catmullRomCubic(in3, out3, 0.0f, 0.7f, 0.5f);
    ASSERT_EQ(out3.size(), out2.size());
    for (size_t k = 0; k < out2.size(); ++k) {
        // Exact equality: a z of 0 must not perturb x or y at all.
        EXPECT_EQ(out3[k].x, out2[k].x);
        EXPECT_EQ(out3[k].y, out2[k].y);
        EXPECT_EQ(out3[k].z, 0.0f);
    }
}

TEST(CatmullRomTest, NonPositiveStepCopiesTheInput) {
    // A zero, negative or NaN step or spacing makes both forms return a plain copy.
    for (float step : {0.0f, -1.0f, NAN}) {
        std::vector<vec2f> in = bent(), fixed, minimum;
        catmullRomCubic(in, fixed, 0.0f, step, 0.5f);
        catmullRomCubic(in, minimum, step, 0.5f);
        expectSame(fixed, in);
        expectSame(minimum, in);
    }
}

TEST(CatmullRomTest, OutputMayBeTheInputList) {
    std::vector<vec2f> points = line3(), separate;
    catmullRomCubic(points, separate, 0.0f, 2.5f, 0.5f);
    // Passing the same vector as input and output must give the same result as a separate output.
    catmullRomCubic(points, points, 0.0f, 2.5f, 0.5f);
    expectSame(points, separate);
}

}  // namespace

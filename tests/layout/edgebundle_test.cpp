/*
 * Tests the force-directed edge bundler in its separate steps (the four compatibility measures,
 * the list of compatible pairs, subdivision, the Gaussian kernel, normalisation and the forces)
 * and in whole runs of edgeBundle, in both the plain and the centre-pulled form. The helpers
 * bundle a copy with fixed arguments, build inputs, and check finished edges. A finished edge has
 * 32 finite points and an empty force buffer. Whole runs are checked against geometry, against
 * moved and scaled input, and bit for bit against the all-pairs construction in
 * edgebundle_reference.h, which must stay in step with the bundler for those tests to pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "EdgeBundle.h"
#include "edgebundle_reference.h"

namespace {

const float kK = 0.1f;
// The compatibility product a pair must reach to be listed, as the threshold test below shows;
// every whole run in this file except the centred ones uses these two values.
const float kThreshold = 0.6f;

// Takes the edges by value, so the caller's vector stays unbundled and can be reused as input for
// a second run.
std::vector<EBEdge> bundled(std::vector<EBEdge> edges) {
    edgeBundle(edges, kK, kThreshold, 0.0f);
    return edges;
}

std::vector<EBEdge> twoEdges(vec2f a0, vec2f a1, vec2f b0, vec2f b1) {
    return {makeEBEdge(a0, a1), makeEBEdge(b0, b1)};
}

float distance(const vec2f& a, const vec2f& b) {
    return length(a - b);
}

bool isFinite(const vec2f& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Largest side of the box around all ends.
float extent(const std::vector<EBEdge>& edges) {
    float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
    for (const EBEdge& e : edges) {
        for (const vec2f& p : {e.source, e.target}) {
            lo[0] = std::min(lo[0], p.x), lo[1] = std::min(lo[1], p.y);
            hi[0] = std::max(hi[0], p.x), hi[1] = std::max(hi[1], p.y);
        }
    }
    return std::max(hi[0] - lo[0], hi[1] - lo[1]);
}

// Copies the bytes instead of casting the pointer, which keeps the read within the strict aliasing
// rules.
uint32_t bitsOf(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// The same bits, not merely equal values: a zero's sign or a not-a-number shows as a difference.
void expectSamePointBits(const std::vector<EBEdge>& a, const std::vector<EBEdge>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t e = 0; e < a.size(); ++e) {
        // Checks the point counts before indexing, so a short edge stops the comparison instead of
        // reading past its end.
        ASSERT_EQ(a[e].points.size(), b[e].points.size()) << e;
        for (size_t i = 0; i < a[e].points.size(); ++i) {
            const vec2f& p = a[e].points[i];
            const vec2f& q = b[e].points[i];
            ASSERT_EQ(bitsOf(p.x), bitsOf(q.x))
                << "edge " << e << " point " << i << ": " << p.x << " " << q.x;
            ASSERT_EQ(bitsOf(p.y), bitsOf(q.y))
                << "edge " << e << " point " << i << ": " << p.y << " " << q.y;
        }
    }
}

// ASSERT inside this void helper returns only from the helper, so the calling test goes on and
// reports any later failures as well.
void expectFinishedEdges(const std::vector<EBEdge>& edges) {
    for (const EBEdge& e : edges) {
        ASSERT_EQ(e.points.size(), 32u);
        EXPECT_TRUE(e.forces.empty());
        for (const vec2f& p : e.points)
            ASSERT_TRUE(isFinite(p)) << p.x << " " << p.y;
    }
}

// Distance of p from the segment a-b.
float offSegment(const vec2f& p, const vec2f& a, const vec2f& b) {
    const vec2f d = b - a;
    const float dd = d * d;
    const float t = dd > 0.0f ? clamp(((p - a) * d) / dd, 0.0f, 1.0f) : 0.0f;
    return distance(p, a + d * t);
}

// Runs both overloads on the empty list; neither may add edges or fail.
TEST(EdgeBundleTest, EmptyListStaysEmpty) {
    std::vector<EBEdge> edges;
    edgeBundle(edges, kK, kThreshold, 0.0f);
    edgeBundle(edges, kK, makeVec2f(1.0f, 1.0f), 0.5f, kThreshold, 0.0f);
    EXPECT_TRUE(edges.empty());
}

// The 32 points lie strictly inside the segment at i+1 thirty-thirds, so the ends are not among
// them; for example, point 0 lies at (1,2) + (4,2)/33.
TEST(EdgeBundleTest, SingleEdgeEndsEvenlySubdividedOnItsSegment) {
    const vec2f source = makeVec2f(1.0f, 2.0f), target = makeVec2f(5.0f, 4.0f);
    std::vector<EBEdge> edges = bundled({makeEBEdge(source, target)});
    expectFinishedEdges(edges);
    EXPECT_NEAR(edges[0].source.x, source.x, 1e-5f);
    EXPECT_NEAR(edges[0].target.y, target.y, 1e-5f);
    for (int i = 0; i < 32; ++i) {
        const vec2f expected = source + (target - source) * (float(i + 1) / 33.0f);
        EXPECT_LT(distance(edges[0].points[i], expected), 1e-4f) << i;
    }
}

// For unit edges 0.1 apart, the angle, scale and visibility measures are 1 and position is 1/1.1,
// so the product 0.909 passes 0.6 and the single pair is stored with i < j. After bundling, the
// middle points meet while the ends stay 0.1 apart.
TEST(EdgeBundleTest, ParallelNeighboursAreCompatibleAndMeetInTheMiddle) {
    std::vector<EBEdge> edges =
        twoEdges(makeVec2f(0, 0), makeVec2f(1, 0), makeVec2f(0, 0.1f), makeVec2f(1, 0.1f));
    EXPECT_FLOAT_EQ(angle_compatilibity(edges[0], edges[1]), 1.0f);
    EXPECT_FLOAT_EQ(scale_compatibility(edges[0], edges[1]), 1.0f);
    EXPECT_FLOAT_EQ(visibility_compability(edges[0], edges[1]), 1.0f);
    EXPECT_FLOAT_EQ(position_compatibility(edges[0], edges[1]), 1.0f / 1.1f);
    std::vector<EBCompatiblePair> pairs;
    build_compatibility_lists(edges, kThreshold, pairs);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].i, 0);
    EXPECT_EQ(pairs[0].j, 1);
    EXPECT_NEAR(pairs[0].compatibility, 0.909f, 1e-3f);

    std::vector<EBEdge> result = bundled(edges);
    expectFinishedEdges(result);
    EXPECT_LT(distance(result[0].points[15], result[1].points[15]), 0.002f);
    EXPECT_LT(distance(result[0].points[16], result[1].points[16]), 0.002f);
    EXPECT_NEAR(distance(result[0].source, result[1].source), 0.1f, 1e-6f);
    EXPECT_NEAR(distance(result[0].target, result[1].target), 0.1f, 1e-6f);
}

// With the second edge reversed, the product is still 1/1.1, so the angle measure ignores
// direction; point 15 of one edge then meets point 31-15=16 of the other, and edge 1 keeps its own
// source at x=1.
TEST(EdgeBundleTest, OppositeEdgesPairTheirPointsInReverse) {
    std::vector<EBEdge> edges =
        twoEdges(makeVec2f(0, 0), makeVec2f(1, 0), makeVec2f(1, 0.1f), makeVec2f(0, 0.1f));
    std::vector<EBCompatiblePair> pairs;
    build_compatibility_lists(edges, kThreshold, pairs);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_NEAR(pairs[0].compatibility, 1.0f / 1.1f, 1e-6f);

    std::vector<EBEdge> result = bundled(edges);
    expectFinishedEdges(result);
    EXPECT_LT(distance(result[0].points[15], result[1].points[16]), 0.002f);
    EXPECT_LT(distance(result[0].points[0], result[1].points[31]), 0.1f);
    EXPECT_NEAR(result[1].source.x, 1.0f, 1e-6f);
}

// Visibility 0 makes the product 0, so the pair is missing even at a threshold of 1e-3.
TEST(EdgeBundleTest, CollinearEdgesThatDoNotOverlapAreNeverPaired) {
    std::vector<EBEdge> edges = twoEdges(makeVec2f(0, 0), makeVec2f(1, 0), makeVec2f(2, 0), makeVec2f(3, 0));
    EXPECT_EQ(visibility_compability(edges[0], edges[1]), 0.0f);
    for (float threshold : {0.6f, 1e-3f}) {
        std::vector<EBCompatiblePair> pairs;
        build_compatibility_lists(edges, threshold, pairs);
        EXPECT_TRUE(pairs.empty()) << threshold;
    }
}

// The product crosses 0.6 at an offset of 2/3: 1/1.6807≈0.595 is listed at 0.59 but not at 0.6,
// 1/1.6666≈0.60002 is listed, and 1/1.6=0.625 is listed.
TEST(EdgeBundleTest, PairIsListedOnlyWhenItsProductReachesTheThreshold) {
    // Side by side at offset w the product is 1 / (1 + w).
    struct Case {
        float offset, threshold;
        bool listed;
    } cases[] = {{0.6807f, 0.59f, true}, {0.6807f, 0.6f, false}, {0.6666f, 0.6f, true}, {0.6f, 0.6f, true}};
    for (const Case& c : cases) {
        std::vector<EBEdge> edges =
            twoEdges(makeVec2f(0, 0), makeVec2f(1, 0), makeVec2f(0, c.offset), makeVec2f(1, c.offset));
        std::vector<EBCompatiblePair> pairs;
        build_compatibility_lists(edges, c.threshold, pairs);
        EXPECT_EQ(pairs.size(), c.listed ? 1u : 0u) << c.offset << " " << c.threshold;
    }
}

// Moving by (130,-45) and scaling by 3, then mapping the result back, must give the plain result
// within a thousandth of the input's extent.
TEST(EdgeBundleTest, MovedOrScaledInputGivesTheResultMovedOrScaledAlike) {
    const std::vector<EBEdge> input = reference::mapLikeEdges(60, 40, 3);
    const std::vector<EBEdge> plain = bundled(input);
    const vec2f shift = makeVec2f(130.0f, -45.0f);
    const float factor = 3.0f;
    std::vector<EBEdge> moved = input;
    for (EBEdge& e : moved)
        e = makeEBEdge(e.source * factor + shift, e.target * factor + shift);
    moved = bundled(moved);
    // Points that meet jitter by the last steps of constant-magnitude attraction, which magnifies
    // the rounding of the normalisation: the agreement is about 3e-4 of the extent.
    const float tolerance = 1e-3f * extent(input);
    for (size_t e = 0; e < input.size(); ++e) {
        for (int i = 0; i < 32; ++i) {
            const vec2f back = (moved[e].points[i] - shift) / factor;
            ASSERT_LT(distance(back, plain[e].points[i]), tolerance) << e << " " << i;
        }
    }
}

// Both points lie on the y axis through the centre, so each pull has no x part; the point five
// times farther away (15 against 3) gets twice the pull, -0.4 against -0.2.
TEST(EdgeBundleTest, CentreFormPullsFarPointsHarder) {
    EBEdge e = makeEBEdge(makeVec2f(-10, 0), makeVec2f(10, 0));
    e.points = {makeVec2f(0, 3), makeVec2f(0, 15)};
    e.forces.assign(2, makeVec2f(0, 0));
    add_gravitational_forces(e, makeVec2f(0, 0), 0.5f);
    EXPECT_NEAR(e.forces[0].y, -0.1f * 2.0f, 1e-6f);
    EXPECT_NEAR(e.forces[1].y, -0.1f * 4.0f, 1e-6f);
    EXPECT_EQ(e.forces[0].x, 0.0f);
}

// The first call on an edge with no points places one point at the midpoint, 1.5. On the polyline
// (0,0)-(1,1)-(3,0), the next call steps by segment parameter rather than length: total parameters
// 2/3 and 4/3 give 2/3 along the first segment and 1/3 along the second, and the forces grow with
// the points.
TEST(EdgeBundleTest, SubdivisionStepsAlongThePolylineParameter) {
    EBEdge e = makeEBEdge(makeVec2f(0, 0), makeVec2f(3, 0));
    subdivide(e);
    ASSERT_EQ(e.points.size(), 1u);
    EXPECT_FLOAT_EQ(e.points[0].x, 1.5f);
    e.points[0] = makeVec2f(1, 1);
    subdivide(e);
    ASSERT_EQ(e.points.size(), 2u);
    ASSERT_EQ(e.forces.size(), 2u);
    EXPECT_FLOAT_EQ(e.points[0].x, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(e.points[0].y, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(e.points[1].x, 1.0f + 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(e.points[1].y, 2.0f / 3.0f);
}

// The four kernel values are the standard normal density at 0, 1, 2 and 3. For the two edges, the
// centre is (1,1) and each end's squared distance is 2, so the root of 8 over 4 gives a scale of
// 0.707 and a mapped x of -1/0.707 = -√2; unmapping restores (2,2).
TEST(EdgeBundleTest, KernelAndNormalisation) {
    std::vector<float> kernel;
    compute_gaussian_kernel(kernel);
    ASSERT_EQ(kernel.size(), 4u);
    const float expected[] = {0.39894229f, 0.24197073f, 0.05399097f, 0.0044318484f};
    for (int j = 0; j < 4; ++j)
        EXPECT_FLOAT_EQ(kernel[j], expected[j]);

    std::vector<EBEdge> edges = twoEdges(makeVec2f(0, 0), makeVec2f(2, 0), makeVec2f(0, 2), makeVec2f(2, 2));
    vec2f c;
    float scale;
    map_points(c, scale, edges);
    EXPECT_FLOAT_EQ(c.x, 1.0f);
    EXPECT_FLOAT_EQ(c.y, 1.0f);
    EXPECT_FLOAT_EQ(scale, std::sqrt(8.0f) / 4.0f);  // root of the sum over 2N, not the rms
    EXPECT_FLOAT_EQ(edges[0].source.x, -std::sqrt(2.0f));
    unmap_points(edges, c, scale);
    EXPECT_FLOAT_EQ(edges[1].target.x, 2.0f);
    EXPECT_FLOAT_EQ(edges[1].target.y, 2.0f);
}

// With compatibility 0.8, the points 5e-7 apart and the point at infinity add nothing. The points
// at (1,0) and (1,2), 2 apart, each get 0.8 toward the other, so the magnitude equals the
// compatibility and does not shrink with distance.
TEST(EdgeBundleTest, AttractionSkipsPointsTooCloseOrTooFar) {
    std::vector<EBEdge> edges = twoEdges(makeVec2f(0, 0), makeVec2f(1, 0), makeVec2f(0, 1), makeVec2f(1, 1));
    edges[0].points = {makeVec2f(0, 0), makeVec2f(0.5f, 0), makeVec2f(1, 0)};
    edges[1].points = {makeVec2f(0, 5e-7f), makeVec2f(INFINITY, 0), makeVec2f(1, 2)};
    for (EBEdge& e : edges)
        e.forces.assign(3, makeVec2f(0, 0));
    add_electrostatic_forces(edges, {0, 1, 0.8f});
    EXPECT_EQ(edges[0].forces[0].y, 0.0f);
    EXPECT_EQ(edges[0].forces[1].x, 0.0f);
    EXPECT_FLOAT_EQ(edges[0].forces[2].y, 0.8f);
    EXPECT_FLOAT_EQ(edges[1].forces[2].y, -0.8f);
}

// The fault this guards against: an edge much shorter than the others took an unstable spring
// step, its points became not-a-number, and the attraction spread that to its partners.
TEST(EdgeBundleTest, VeryShortEdgesStayStraightAndEverythingStaysFinite) {
    std::vector<EBEdge> edges = reference::mapLikeEdges(30, 20, 5);
    const size_t ordinary = edges.size();
    const vec2f a = edges[0].source;
    // Two edges about 2e-4 long, 3e-5 apart, near the first map edge, followed by two zero-length
    // edges.
    edges.push_back(makeEBEdge(a, a + makeVec2f(2e-4f, 5e-5f)));
    edges.push_back(makeEBEdge(a + makeVec2f(0, 3e-5f), a + makeVec2f(2e-4f, 8e-5f)));
    edges.push_back(makeEBEdge(a, a));
    edges.push_back(makeEBEdge(edges[1].target, edges[1].target));

    std::vector<EBCompatiblePair> pairs;
    build_compatibility_lists(edges, kThreshold, pairs);
    // The two short edges must form the last listed pair; then every short edge's points must stay
    // on its own segment within 1e-5.
    ASSERT_FALSE(pairs.empty());
    EXPECT_EQ(pairs.back().i, int(ordinary));
    EXPECT_EQ(pairs.back().j, int(ordinary) + 1);

    std::vector<EBEdge> result = bundled(edges);
    expectFinishedEdges(result);
    for (size_t e = ordinary; e < result.size(); ++e) {
        for (const vec2f& p : result[e].points)
            EXPECT_LT(offSegment(p, result[e].source, result[e].target), 1e-5f) << e;
    }
}

TEST(EdgeBundleTest, DegenerateAndRandomInputGivesFinitePoints) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f), tiny(-1e-3f, 1e-3f);
    std::vector<EBEdge> randomEdges;
    // Each third edge is shorter than a thousandth, and each seventh has zero length, since its
    // target is set back to its source.
    for (int k = 0; k < 150; ++k) {
        const vec2f p = makeVec2f(coordinate(random), coordinate(random));
        const vec2f q = k % 3 == 0 ? p + makeVec2f(tiny(random), tiny(random))
                                   : makeVec2f(coordinate(random), coordinate(random));
        randomEdges.push_back(makeEBEdge(p, k % 7 == 0 ? p : q));
    }
    const vec2f o = makeVec2f(3, 4);
    // Besides the random set, the inputs are a single point edge, three coincident point edges,
    // two identical edges and an edge with its reverse, each run in both the plain and the centred
    // form.
    const std::vector<std::vector<EBEdge>> inputs = {
        randomEdges,
        {makeEBEdge(o, o)},
        {makeEBEdge(o, o), makeEBEdge(o, o), makeEBEdge(o, o)},
        {makeEBEdge(o, o + makeVec2f(1, 0)), makeEBEdge(o, o + makeVec2f(1, 0))},
        {makeEBEdge(o, o + makeVec2f(1, 1)), makeEBEdge(o + makeVec2f(1, 1), o)},
    };
    for (const std::vector<EBEdge>& input : inputs) {
        std::vector<EBEdge> plain = input, centred = input;
        edgeBundle(plain, kK, kThreshold, 0.0f);
        edgeBundle(centred, kK, o, 0.5f, kThreshold, 0.3f);
        expectFinishedEdges(plain);
        expectFinishedEdges(centred);
    }
}

// Short, nearly parallel edges far from the origin, where the single-precision rounding of the
// measures is largest, with repeated and zero-length edges among them.
std::vector<EBEdge> smallEdgesFarAway() {
    std::mt19937 random(4);
    std::uniform_real_distribution<float> place(0.0f, 0.3f), offset(-0.01f, 0.01f);
    std::vector<EBEdge> edges;
    for (int k = 0; k < 150; ++k) {
        const vec2f p = makeVec2f(20000.0f + place(random), -15000.0f + place(random));
        edges.push_back(makeEBEdge(p, p + makeVec2f(0.05f + offset(random), 0.02f + offset(random))));
        if (k % 10 == 0)
            edges.push_back(edges.back());
        if (k % 25 == 0)
            edges.push_back(makeEBEdge(p, p));
    }
    return edges;
}

// The bundler finds pairs through a spatial index and runs on flat arrays; the plain construction
// measures every pair and works edge by edge. Both must give the same pairs and the same points.
TEST(EdgeBundleTest, AgreesWithThePlainAllPairsConstruction) {
    std::mt19937 random(2);
    std::uniform_real_distribution<float> coordinate(0.0f, 100.0f);
    std::vector<EBEdge> scattered;
    for (int k = 0; k < 200; ++k)
        scattered.push_back(makeEBEdge(makeVec2f(coordinate(random), coordinate(random)),
                                       makeVec2f(coordinate(random), coordinate(random))));
    const std::vector<EBEdge> inputs[] = {reference::mapLikeEdges(250, 60, 1), scattered,
                                          smallEdgesFarAway()};
    for (const std::vector<EBEdge>& input : inputs) {
        std::vector<EBEdge> edges = input;
        // Threshold 0 lists every pair the reference lists, and the compatibility values must
        // match exactly, not just within a tolerance.
        for (float threshold : {0.6f, 0.45f, 0.9f, 0.0f}) {
            std::vector<EBCompatiblePair> fast, plain;
            build_compatibility_lists(edges, threshold, fast);
            reference::allPairsCompatibilityList(edges, threshold, plain);
            ASSERT_EQ(fast.size(), plain.size()) << threshold;
            for (size_t k = 0; k < fast.size(); ++k) {
                ASSERT_EQ(fast[k].i, plain[k].i);
                ASSERT_EQ(fast[k].j, plain[k].j);
                ASSERT_EQ(fast[k].compatibility, plain[k].compatibility);
            }
        }
    }
    // The reference takes the centre as a pointer, and nullptr selects the plain form that
    // edgeBundle runs with four arguments.
    for (const std::vector<EBEdge>& input : {inputs[0], inputs[2]}) {
        std::vector<EBEdge> fast = input, plain = input;
        edgeBundle(fast, kK, kThreshold, 0.0f);
        reference::edgeBundle(plain, kK, nullptr, 0.0f, kThreshold, 0.0f);
        expectSamePointBits(fast, plain);
    }
    const vec2f centre = makeVec2f(40.0f, 20.0f);
    std::vector<EBEdge> fast = inputs[0], plain = inputs[0];
    edgeBundle(fast, kK, centre, 0.5f, kThreshold, 0.2f);
    reference::edgeBundle(plain, kK, &centre, 0.5f, kThreshold, 0.2f);
    expectSamePointBits(fast, plain);
}

}  // namespace

// The edge-bundle cache check on numbers that no file of the reader yields but memory may hold.
#include "EdgeBundleCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Replacing the second point of a fitting bundle with a NaN or infinite coordinate must fail with
// the outside-the-map message, while the bundle holding only the finite point passes.
TEST(EdgeBundleCacheCheck, PointsThatAreNotFiniteDoNotFit) {
    const std::vector<vec2f> positions = {makeVec2f(82.6f, 34.9f), makeVec2f(82.7f, 35.0f)};
    EdgeBundleSet expected;
    collect_straight_bundles({{0, 1, 2.0f}}, positions, 280.0f, expected);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const vec2f& bad :
         {makeVec2f(nan, 34.9f), makeVec2f(82.65f, nan), makeVec2f(inf, 34.9f), makeVec2f(82.65f, -inf)}) {
        SCOPED_TRACE(std::to_string(bad.x) + " " + std::to_string(bad.y));
        EdgeBundleSet cache = expected;
        cache.bundles[0].points = {makeVec2f(82.62f, 34.92f), bad};
        std::string problem;
        EXPECT_FALSE(check_edge_bundle_cache(cache, expected, problem));
        EXPECT_EQ(problem, "bundle 0 from 0 to 1 has a point outside the map");
    }
    EdgeBundleSet cache = expected;
    cache.bundles[0].points = {makeVec2f(82.62f, 34.92f)};
    std::string problem;
    EXPECT_TRUE(check_edge_bundle_cache(cache, expected, problem)) << problem;
}

}  // namespace

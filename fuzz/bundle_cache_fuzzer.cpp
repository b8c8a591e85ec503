// The edge-bundle cache, against the bundles of a fixed network: a cache that is read writes out
// and reads back equal, and one that passes the check holds each first-order edge of the network
// exactly once, with finite points. The rebuilt cache of the network passes the check.
#include <cmath>
#include <set>
#include <tuple>
#include <sstream>

#include "EdgeBundleCache.h"
#include "FuzzSupport.h"

namespace {

// Places 0 to 4 on a small map; place 3 has no position of its own and lies at 0 (0, 0).
std::vector<vec2f> const positions = {makeVec2f(82.6f, 34.9f), makeVec2f(82.7f, 35.0f),
                                      makeVec2f(82.65f, 35.1f), makeVec2f(0.0f, 0.0f),
                                      makeVec2f(82.8f, 34.8f)};
// The map's width in map units, as the geographic view has it.
float const mapWidth = 2.0f * 20037508.0f * 7e-6f;
std::vector<FirstOrderEdge> const edges = {{0, 1, 3.0f}, {0, 1, 1.0f}, {1, 0, 2.0f}, {1, 2, 4.0f},
                                           {2, 2, 6.0f}, {4, 0, 1.5f}, {2, 4, 2.0f}};

EdgeBundleSet const& straightBundles() {
    static EdgeBundleSet const straight = [] {
        EdgeBundleSet set;
        collect_straight_bundles(edges, positions, mapWidth, set);
        return set;
    }();
    return straight;
}

std::string written(EdgeBundleSet const& set) {
    std::ostringstream out;
    write_edge_bundle_cache(out, set);
    return out.str();
}

// The bundles of the network, bundled, written and read back, pass the check.
bool rebuiltCachePasses() {
    EdgeBundleSet rebuilt = straightBundles();
    edgeBundle(rebuilt.bundles, 0.1f, 0.6f, 0.0f);
    std::istringstream in(written(rebuilt));
    EdgeBundleSet readBack;
    std::string problem;
    return read_edge_bundle_cache(in, readBack) && readBack.bundles.size() == rebuilt.bundles.size() &&
           check_edge_bundle_cache(readBack, straightBundles(), problem);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    static bool const rebuiltPasses = rebuiltCachePasses();
    FUZZ_CHECK(rebuiltPasses);

    std::istringstream in(std::string(reinterpret_cast<char const*>(data), size));
    EdgeBundleSet cache;
    if (!read_edge_bundle_cache(in, cache))
        return 0;
    FUZZ_CHECK(cache.ends.size() == cache.bundles.size() && cache.weights.size() == cache.bundles.size());

    // Written once, the numbers are those of the file format: writing what is read back repeats it.
    std::string const first = written(cache);
    std::istringstream again(first);
    EdgeBundleSet cacheAgain;
    FUZZ_CHECK(read_edge_bundle_cache(again, cacheAgain));
    FUZZ_CHECK(cacheAgain.bundles.size() == cache.bundles.size());
    for (size_t i = 0; i < cache.bundles.size(); ++i) {
        FUZZ_CHECK(cacheAgain.ends[i].x == cache.ends[i].x && cacheAgain.ends[i].y == cache.ends[i].y);
        FUZZ_CHECK(cacheAgain.bundles[i].points.size() == cache.bundles[i].points.size());
    }
    std::istringstream third(written(cacheAgain));
    EdgeBundleSet cacheThird;
    FUZZ_CHECK(read_edge_bundle_cache(third, cacheThird) && written(cacheThird) == written(cacheAgain));

    std::string problem;
    if (!check_edge_bundle_cache(cache, straightBundles(), problem)) {
        FUZZ_CHECK(!problem.empty());
        return 0;
    }
    FUZZ_CHECK(cache.bundles.size() == straightBundles().bundles.size() && !cache.bundles.empty());
    // Fitted, the cache keeps its geometry and shows the network's weight of each of its bundles.
    EdgeBundleSet fitted = cache;
    FUZZ_CHECK(fit_edge_bundle_cache(fitted, straightBundles(), problem));
    std::multiset<std::tuple<int, int, float>> networkBundles, fittedBundles;
    for (size_t i = 0; i < fitted.bundles.size(); ++i) {
        FUZZ_CHECK(fitted.bundles[i].points.size() == cache.bundles[i].points.size());
        const EdgeBundleSet& network = straightBundles();
        networkBundles.emplace(network.ends[i].x, network.ends[i].y, network.weights[i]);
        fittedBundles.emplace(fitted.ends[i].x, fitted.ends[i].y, fitted.weights[i]);
    }
    FUZZ_CHECK(fittedBundles == networkBundles);
    // Every first-order edge of the network once, and every point a finite number.
    std::multiset<vec2i> networkEnds(straightBundles().ends.begin(), straightBundles().ends.end());
    for (size_t i = 0; i < cache.bundles.size(); ++i) {
        auto found = networkEnds.find(cache.ends[i]);
        FUZZ_CHECK(found != networkEnds.end());
        networkEnds.erase(found);
        EBEdge const& e = cache.bundles[i];
        for (vec2f const& p : {e.source, e.target})
            FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y));
        for (vec2f const& p : e.points)
            FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y));
    }
    return 0;
}

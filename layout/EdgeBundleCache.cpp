#include "EdgeBundleCache.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <map>
#include <ostream>

namespace {

vec2f positionOf(const std::vector<vec2f>& positions, const int& id) {
    if (id < 0 || id >= int(positions.size()))
        return makeVec2f(0.0f, 0.0f);
    return positions[id];
}

// The cache stores six significant digits.
bool nearlyEqual(const float& a, const float& b) {
    const double scale = std::max(1.0, std::max(std::fabs(double(a)), std::fabs(double(b))));
    return std::fabs(double(a) - double(b)) <= 1e-5 * scale;
}

bool samePoint(const vec2f& a, const vec2f& b) {
    return nearlyEqual(a.x, b.x) && nearlyEqual(a.y, b.y);
}

}  // namespace

void collect_straight_bundles(const std::vector<FirstOrderEdge>& edges, const std::vector<vec2f>& positions,
                              const float& mapWidth, EdgeBundleSet& out) {
    out = EdgeBundleSet();
    std::map<vec2i, int> bundleIndex;
    for (const FirstOrderEdge& edge : edges) {
        vec2f a = positionOf(positions, edge.from);
        vec2f b = positionOf(positions, edge.to);
        if (double(length(a - b)) < 1e-5)
            continue;
        // The way back joins the bundle of the way there.
        auto reverse = bundleIndex.find(makeVec2i(edge.to, edge.from));
        if (reverse != bundleIndex.end()) {
            out.weights[reverse->second] += edge.weight;
            continue;
        }
        if (std::fabs(double(a.x) - double(b.x)) > 0.5 * mapWidth)
            (a.x < b.x ? a.x : b.x) += mapWidth;
        out.bundles.push_back(makeEBEdge(a, b));
        out.ends.push_back(makeVec2i(edge.from, edge.to));
        out.weights.push_back(edge.weight);
        bundleIndex.emplace(makeVec2i(edge.from, edge.to), int(out.bundles.size()) - 1);
    }
}

bool read_edge_bundle_cache(std::istream& in, EdgeBundleSet& out) {
    // Everything is read into a local set first and sized only by what was actually read, so a
    // wrong count can neither allocate beyond the file nor leave half a cache.
    long long count = 0;
    if (!(in >> count) || count < 0)
        return false;
    EdgeBundleSet set;
    for (long long i = 0; i < count; ++i) {
        vec2i end;
        float weight;
        long long pointCount;
        EBEdge e;
        if (!(in >> end.x >> end.y >> weight >> pointCount) || pointCount < 0)
            return false;
        if (!(in >> e.source.x >> e.source.y))
            return false;
        for (long long k = 0; k < pointCount; ++k) {
            vec2f p;
            if (!(in >> p.x >> p.y))
                return false;
            e.points.push_back(p);
        }
        if (!(in >> e.target.x >> e.target.y))
            return false;
        set.bundles.push_back(std::move(e));
        set.ends.push_back(end);
        set.weights.push_back(weight);
    }
    out = std::move(set);
    return true;
}

void write_edge_bundle_cache(std::ostream& out, const EdgeBundleSet& set) {
    out << set.bundles.size() << '\n';
    for (size_t i = 0; i < set.bundles.size(); ++i) {
        const EBEdge& e = set.bundles[i];
        out << set.ends[i].x << ' ' << set.ends[i].y << ' ' << set.weights[i] << '\n';
        out << e.points.size() << ' ' << e.source.x << ' ' << e.source.y;
        for (const vec2f& p : e.points)
            out << ' ' << p.x << ' ' << p.y;
        out << ' ' << e.target.x << ' ' << e.target.y << '\n';
    }
}

namespace {

// A box around the ends of the expected bundles. Bundling pulls points toward other bundles, not
// away from all of them, so a point far outside is a number of other data or a damaged file.
struct MapBounds {
    vec2f low;
    vec2f high;

    bool contains(const vec2f& p) const {
        return p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y;  // false for NaN
    }
};

MapBounds boundsAround(const EdgeBundleSet& expected) {
    MapBounds bounds{makeVec2f(0.0f, 0.0f), makeVec2f(0.0f, 0.0f)};
    if (expected.bundles.empty())
        return bounds;
    bounds.low = bounds.high = expected.bundles.front().source;
    for (const EBEdge& e : expected.bundles) {
        for (const vec2f& p : {e.source, e.target}) {
            bounds.low = makeVec2f(std::min(bounds.low.x, p.x), std::min(bounds.low.y, p.y));
            bounds.high = makeVec2f(std::max(bounds.high.x, p.x), std::max(bounds.high.y, p.y));
        }
    }
    // Widened by half the larger side, and at least by what the file's six digits may round.
    const float largest = std::max({std::fabs(bounds.low.x), std::fabs(bounds.low.y),
                                    std::fabs(bounds.high.x), std::fabs(bounds.high.y), 1.0f});
    const float margin = std::max(0.5f * std::max(bounds.high.x - bounds.low.x, bounds.high.y - bounds.low.y),
                                  1e-4f * largest);
    bounds.low -= makeVec2f(margin, margin);
    bounds.high += makeVec2f(margin, margin);
    return bounds;
}

bool insideBounds(const EBEdge& e, const MapBounds& bounds) {
    return bounds.contains(e.source) && bounds.contains(e.target) &&
           std::all_of(e.points.begin(), e.points.end(), [&](const vec2f& p) { return bounds.contains(p); });
}

std::string describeBundle(const size_t& i, const vec2i& ends) {
    return "bundle " + std::to_string(i) + " from " + std::to_string(ends.x) + " to " +
           std::to_string(ends.y);
}

// The expected bundle that each cache bundle stands for, in match; false with the reason in problem
// when the cache does not fit, as check_edge_bundle_cache says.
bool matchBundles(const EdgeBundleSet& cache, const EdgeBundleSet& expected, std::string& problem,
                  std::vector<size_t>& match) {
    match.assign(cache.bundles.size(), 0);
    if (cache.bundles.size() != expected.bundles.size()) {
        problem = "it holds " + std::to_string(cache.bundles.size()) + " bundles, the network has " +
                  std::to_string(expected.bundles.size());
        return false;
    }
    const MapBounds bounds = boundsAround(expected);
    // Each cache bundle takes one expected bundle of its own; as the counts are equal, every
    // first-order edge of the network is then drawn exactly once.
    std::multimap<vec2i, size_t> expectedByEnds;
    for (size_t i = 0; i < expected.ends.size(); ++i)
        expectedByEnds.emplace(expected.ends[i], i);
    std::vector<bool> taken(expected.bundles.size(), false);
    for (size_t i = 0; i < cache.bundles.size(); ++i) {
        const EBEdge& e = cache.bundles[i];
        if (!insideBounds(e, bounds)) {
            problem = describeBundle(i, cache.ends[i]) + " has a point outside the map";
            return false;
        }
        auto [first, last] = expectedByEnds.equal_range(cache.ends[i]);
        auto fits = [&](const auto& entry) {
            const EBEdge& straight = expected.bundles[entry.second];
            return samePoint(e.source, straight.source) && samePoint(e.target, straight.target);
        };
        auto free =
            std::find_if(first, last, [&](const auto& entry) { return !taken[entry.second] && fits(entry); });
        if (free != last) {
            taken[free->second] = true;
            match[i] = free->second;
            continue;
        }
        problem = describeBundle(i, cache.ends[i]) + (std::any_of(first, last, fits)
                                                          ? " repeats an edge that an earlier bundle has"
                                                          : " is no first-order edge of the network");
        return false;
    }
    return true;
}

}  // namespace

bool check_edge_bundle_cache(const EdgeBundleSet& cache, const EdgeBundleSet& expected,
                             std::string& problem) {
    std::vector<size_t> match;
    return matchBundles(cache, expected, problem, match);
}

bool fit_edge_bundle_cache(EdgeBundleSet& cache, const EdgeBundleSet& expected, std::string& problem) {
    std::vector<size_t> match;
    if (!matchBundles(cache, expected, problem, match))
        return false;
    for (size_t i = 0; i < match.size(); ++i)
        cache.weights[i] = expected.weights[match[i]];
    return true;
}

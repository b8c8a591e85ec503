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

bool check_edge_bundle_cache(const EdgeBundleSet& cache, const EdgeBundleSet& expected,
                             std::string& problem) {
    if (cache.bundles.size() != expected.bundles.size()) {
        problem = "it holds " + std::to_string(cache.bundles.size()) + " bundles, the network has " +
                  std::to_string(expected.bundles.size());
        return false;
    }
    std::multimap<vec2i, size_t> expectedByEnds;
    for (size_t i = 0; i < expected.ends.size(); ++i)
        expectedByEnds.emplace(expected.ends[i], i);
    for (size_t i = 0; i < cache.bundles.size(); ++i) {
        const EBEdge& e = cache.bundles[i];
        auto [first, last] = expectedByEnds.equal_range(cache.ends[i]);
        bool fits = std::any_of(first, last, [&](const auto& entry) {
            const EBEdge& straight = expected.bundles[entry.second];
            return samePoint(e.source, straight.source) && samePoint(e.target, straight.target);
        });
        if (!fits) {
            problem = "bundle " + std::to_string(i) + " from " + std::to_string(cache.ends[i].x) + " to " +
                      std::to_string(cache.ends[i].y) + " is no first-order edge of the network";
            return false;
        }
    }
    return true;
}

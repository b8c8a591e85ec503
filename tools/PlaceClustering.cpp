/*
 * Clusters points by k-means. farthestPointSeeds picks well-separated starting centres, assign
 * gives each point its nearest centre, and cluster alternates centre updates with reassignment for
 * a fixed number of rounds before renumbering the ids. No step draws random numbers, so the same
 * points always give the same groups.
 */
#include "PlaceClustering.h"

#include <algorithm>
#include <limits>
#include <map>

namespace {

constexpr int iterations = 30;

double squaredDistance(const PlanePoint& a, const PlanePoint& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

}  // namespace

std::vector<PlanePoint> PlaceClustering::farthestPointSeeds(const std::vector<PlanePoint>& points, int k) {
    // The first point is always the first seed. nearest holds each point's squared distance to its
    // closest seed so far and is updated only against the newest seed. The point with the largest
    // value is taken next, the lowest index on ties.
    std::vector<PlanePoint> seeds = {points[0]};
    std::vector<double> nearest(points.size(), std::numeric_limits<double>::max());
    while (int(seeds.size()) < k) {
        size_t farthest = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            nearest[i] = std::min(nearest[i], squaredDistance(points[i], seeds.back()));
            if (nearest[i] > nearest[farthest]) {
                farthest = i;
            }
        }
        seeds.push_back(points[farthest]);
    }
    return seeds;
}

std::vector<int> PlaceClustering::assign(const std::vector<PlanePoint>& points,
                                         const std::vector<PlanePoint>& centres) {
    std::vector<int> owner(points.size(), 0);
    for (size_t i = 0; i < points.size(); ++i) {
        for (size_t c = 1; c < centres.size(); ++c) {
            // The comparison is strict, so a point equally close to two centres goes to the lower
            // index.
            if (squaredDistance(points[i], centres[c]) < squaredDistance(points[i], centres[owner[i]])) {
                owner[i] = int(c);
            }
        }
    }
    return owner;
}

std::vector<int> PlaceClustering::cluster(const std::vector<PlanePoint>& points, int k) {
    if (points.empty()) {
        return {};
    }
    k = std::min<int>(k, int(points.size()));
    std::vector<PlanePoint> centres = farthestPointSeeds(points, k);
    std::vector<int> owner = assign(points, centres);
    // The loop runs a fixed 30 rounds with no convergence test.
    for (int iteration = 0; iteration < iterations; ++iteration) {
        std::vector<PlanePoint> sums(k, {0.0, 0.0});
        std::vector<int> sizes(k, 0);
        for (size_t i = 0; i < points.size(); ++i) {
            sums[owner[i]].x += points[i].x;
            sums[owner[i]].y += points[i].y;
            ++sizes[owner[i]];
        }
        for (int c = 0; c < k; ++c) {
            // An emptied cluster keeps its centre; the renumbering below drops it if it stays empty.
            if (sizes[c] > 0) {
                centres[c] = {sums[c].x / sizes[c], sums[c].y / sizes[c]};
            }
        }
        owner = assign(points, centres);
    }
    std::map<int, int> dense;
    for (int& id : owner) {
        // size() is read before the insertion, so ids follow the order of first appearance: owners
        // {2, 2, 0, 1} become {0, 0, 1, 2}. emplace leaves an existing mapping alone.
        id = dense.emplace(id, int(dense.size())).first->second;
    }
    return owner;
}

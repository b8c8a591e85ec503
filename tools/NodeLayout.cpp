/*
 * Computes where each higher-order node is drawn and which group it belongs to. The constructor
 * converts region locations to kilometres, spreads them into place anchors and clusters the spread
 * anchors. position then puts a path's node near the anchor of its last place, using a hash of the
 * whole path for a small, repeatable offset.
 */
#include "NodeLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Kilometres: places closer than this are pushed apart.
constexpr double minPlaceSpacing = 1.0;
constexpr int spreadIterations = 80;
constexpr double pullBack = 0.02;
// Indexed by the capped path length. Entries 0 and 1 are never used as radii, because order 1
// returns the anchor itself.
constexpr double ringRadius[] = {0.0, 0.0, 0.28, 0.42};

uint64_t pathHash(const PlacePath& path) {
    uint64_t h = 1469598103934665603ULL;
    for (int id : path) {
        h = (h ^ uint64_t(uint32_t(id))) * 1099511628211ULL;
    }
    // The final shift folds high bits into the low ones, which the modulo-1000 draws in position
    // read.
    return h ^ (h >> 29);
}

PlanePoint unitToward(const PlanePoint& from, const PlanePoint& to) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Coincident points get the direction (1, 0), so two places at the same spot are still pushed
    // apart, along x.
    return length > 1e-9 ? PlanePoint{dx / length, dy / length} : PlanePoint{1.0, 0.0};
}

}  // namespace

NodeLayout::NodeLayout(const std::vector<TaxiRegion>& regions, int numGroups) {
    for (const TaxiRegion& region : regions) {
        PlanePoint p;
        CityGeography::toKm(region.location, p.x, p.y);
        placeAnchors.push_back(p);
    }
    spreadAnchors();
    placeGroups = PlaceClustering::cluster(placeAnchors, numGroups);
}

int NodeLayout::numGroups() const {
    // Cluster ids are dense from 0, so the largest id plus one is the count.
    return placeGroups.empty() ? 0 : *std::max_element(placeGroups.begin(), placeGroups.end()) + 1;
}

void NodeLayout::spreadAnchors() {
    // Each of the 80 rounds first pushes close pairs apart and then pulls every anchor back by
    // pullBack of its offset from this untouched copy, so the anchors stay near their geography.
    const std::vector<PlanePoint> original = placeAnchors;
    const size_t n = placeAnchors.size();
    for (int iteration = 0; iteration < spreadIterations; ++iteration) {
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = i + 1; j < n; ++j) {
                PlanePoint& a = placeAnchors[i];
                PlanePoint& b = placeAnchors[j];
                const double d = std::hypot(b.x - a.x, b.y - a.y);
                if (d >= minPlaceSpacing) {
                    continue;
                }
                const PlanePoint u = unitToward(a, b);
                // Each side moves half the shortfall: a pair 0.4 km apart moves 0.3 km each way
                // and ends 1 km apart. Anchors move in place, so later pairs in the same sweep see
                // the new positions.
                const double push = 0.5 * (minPlaceSpacing - d);
                a = {a.x - u.x * push, a.y - u.y * push};
                b = {b.x + u.x * push, b.y + u.y * push};
            }
        }
        for (size_t i = 0; i < n; ++i) {
            placeAnchors[i].x += pullBack * (original[i].x - placeAnchors[i].x);
            placeAnchors[i].y += pullBack * (original[i].y - placeAnchors[i].y);
        }
    }
}

PlanePoint NodeLayout::position(const PlacePath& path) const {
    const PlanePoint& anchor = placeAnchors[path.back()];
    const int order = std::min<int>(int(path.size()), 3);
    if (order == 1) {
        return anchor;
    }
    // Point towards the previous place, and for order 3 lean towards the one before it, so nodes
    // with similar histories sit side by side.
    PlanePoint direction = unitToward(anchor, placeAnchors[path[path.size() - 2]]);
    if (order == 3) {
        const PlanePoint older = unitToward(anchor, placeAnchors[path[path.size() - 3]]);
        direction = unitToward({0.0, 0.0}, {2.0 * direction.x + older.x, 2.0 * direction.y + older.y});
    }
    const uint64_t h = pathHash(path);
    // The angle lies in [-0.3, 0.3) radians. The radius is between 0.85 and just under 1.15 times
    // the ring radius, for example about 0.28 km for order 2.
    const double angle = (double(h % 1000) / 1000.0 - 0.5) * 0.6;
    const double radius = ringRadius[order] * (0.85 + 0.3 * double((h >> 20) % 1000) / 1000.0);
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {anchor.x + radius * (c * direction.x - s * direction.y),
            anchor.y + radius * (s * direction.x + c * direction.y)};
}

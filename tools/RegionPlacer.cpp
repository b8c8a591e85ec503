/*
 * Builds the region list. It starts from the fixed landmarks and reserves their names, then fills
 * each borough up to its count with generated regions, each given a spread-out location, a kind, a
 * popularity and a unique name, and finally sorts the list. All randomness comes from the one
 * generator passed in, consumed in a fixed order, so one seed gives one layout.
 */
#include "RegionPlacer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "RegionNamer.h"

namespace {

// Borough indices in the geography's borough order, used by the landmarks and by chooseKind.
constexpr int manhattan = 0;
constexpr int queens = 2;
constexpr int bronx = 3;

// Candidates tried per region: the one farthest from every region placed so far wins, which
// spreads the regions evenly without a grid look.
constexpr int candidatesPerRegion = 24;

}  // namespace

std::vector<int> RegionPlacer::regionsPerBorough() {
    // 262 in all. The landmarks count towards their borough's total.
    return {69, 61, 69, 43, 20};
}

std::vector<TaxiRegion> RegionPlacer::landmarks() const {
    // Popularity of the hubs is fixed rather than drawn: the airports carry a steady share of all
    // trips, the venues are quiet except in their event weeks.
    return {{"Jamaica Bay Airport", queens, {-73.785, 40.646}, RegionKind::Airport, 30.0},
            {"Flushing Bay Airport", queens, {-73.872, 40.774}, RegionKind::Airport, 18.0},
            {"Meadows Tennis Center", queens, {-73.846, 40.750}, RegionKind::Venue, 0.4},
            {"Riverside Stadium", bronx, {-73.918, 40.829}, RegionKind::Venue, 0.5}};
}

std::vector<TaxiRegion> RegionPlacer::place(DatagenRandom& random) const {
    std::vector<TaxiRegion> placed = landmarks();
    RegionNamer namer;
    for (const TaxiRegion& landmark : placed) {
        namer.reserve(landmark.name);
    }
    const std::vector<int> counts = regionsPerBorough();
    for (int b = 0; b < city.numBoroughs(); ++b) {
        int have = int(
            std::count_if(placed.begin(), placed.end(), [b](const TaxiRegion& r) { return r.borough == b; }));
        // have starts at the number of landmarks already in this borough. Queens holds three, so
        // it gets 66 generated regions.
        for (; have < counts[b]; ++have) {
            const GeoPoint p = spreadPoint(b, placed, random);
            const RegionKind kind = chooseKind(b, p, random);
            // The lognormal factor has median 1, so the base popularity is the typical value and a
            // few regions come out several times larger.
            const double popularity = basePopularity(b, kind) * std::exp(0.8 * random.normal());
            placed.push_back({namer.nextName(random), b, p, kind, popularity});
        }
    }
    std::stable_sort(placed.begin(), placed.end(), [](const TaxiRegion& a, const TaxiRegion& b) {
        return a.borough != b.borough ? a.borough < b.borough : a.name < b.name;
    });
    return placed;
}

GeoPoint RegionPlacer::spreadPoint(int borough, const std::vector<TaxiRegion>& placed,
                                   DatagenRandom& random) const {
    // The first random point is reused as candidate 0. Each candidate is scored by its distance to
    // the nearest region already placed, in any borough, and the largest score wins.
    GeoPoint best = randomPointIn(borough, random);
    double bestDistance = -1.0;
    for (int c = 0; c < candidatesPerRegion; ++c) {
        const GeoPoint candidate = c == 0 ? best : randomPointIn(borough, random);
        double nearest = std::numeric_limits<double>::max();
        for (const TaxiRegion& region : placed) {
            nearest = std::min(nearest, CityGeography::distanceKm(candidate, region.location));
        }
        if (nearest > bestDistance) {
            bestDistance = nearest;
            best = candidate;
        }
    }
    return best;
}

GeoPoint RegionPlacer::randomPointIn(int borough, DatagenRandom& random) const {
    GeoPoint lo, hi;
    city.bounds(borough, lo, hi);
    // Rejection sampling within the borough's bounding box, so the number of draws varies with the
    // borough's shape.
    for (;;) {
        const GeoPoint p = {random.uniform(lo.lon, hi.lon), random.uniform(lo.lat, hi.lat)};
        if (city.contains(borough, p)) {
            return p;
        }
    }
}

RegionKind RegionPlacer::chooseKind(int borough, const GeoPoint& p, DatagenRandom& random) const {
    if (borough == manhattan) {
        // Financial district in the south, nightlife in the villages, offices in midtown, homes
        // further north.
        if (p.lat < 40.716) {
            return RegionKind::Business;
        }
        if (p.lat < 40.740) {
            return random.chance(0.7) ? RegionKind::Nightlife : RegionKind::Residential;
        }
        if (p.lat < 40.768) {
            return random.chance(0.8) ? RegionKind::Business : RegionKind::Nightlife;
        }
        if (p.lat < 40.800) {
            return random.chance(0.25) ? RegionKind::Nightlife : RegionKind::Residential;
        }
        return RegionKind::Residential;
    }
    // Outer-borough downtowns lie across the river from the island.
    const double toMidtown = CityGeography::distanceKm(p, {-73.985, 40.745});
    const double businessChance = toMidtown < 6.0 ? 0.35 : 0.07;
    // One draw decides the kind. Within 6 km of midtown, u below 0.35 gives Business, below 0.45
    // Nightlife, and otherwise Residential; farther out the cut-offs are 0.07 and 0.17.
    const double u = random.uniform();
    if (u < businessChance) {
        return RegionKind::Business;
    }
    return u < businessChance + 0.1 ? RegionKind::Nightlife : RegionKind::Residential;
}

double RegionPlacer::basePopularity(int borough, RegionKind kind) const {
    static const double byBorough[] = {1.0, 0.45, 0.35, 0.28, 0.14};
    double factor = 1.0;
    if (kind == RegionKind::Business) {
        factor = 2.4;
    } else if (kind == RegionKind::Nightlife) {
        factor = 1.7;
    }
    // byBorough is indexed by borough and has five entries. For example, a Bronx nightlife region
    // has base 0.28 × 1.7 = 0.476.
    return byBorough[borough] * factor;
}

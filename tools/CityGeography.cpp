/*
 * Holds hand-drawn outlines for five boroughs and answers point, bounds and distance questions
 * about them. newYorkCity puts the outlines into boroughs in a fixed order, and that order gives
 * the index b that contains, bounds and borough take. contains calls polygonContains, an even-odd
 * crossing test, on each ring of one borough. distanceKm and toKm treat degrees as flat
 * kilometres, using the two scale constants.
 */
#include "CityGeography.h"

#include <cmath>

namespace {

// Kilometres per degree at the city's latitude.
constexpr double kmPerDegreeLat = 111.2;
// 111.2 times the cosine of about 40.7 degrees, the latitude the outlines lie at.
constexpr double kmPerDegreeLon = 84.3;

GeoPolygon manhattanOutline() {
    return {{-74.018, 40.700}, {-74.012, 40.715}, {-74.013, 40.740}, {-74.010, 40.757}, {-73.995, 40.775},
            {-73.965, 40.820}, {-73.946, 40.851}, {-73.928, 40.878}, {-73.911, 40.874}, {-73.933, 40.835},
            {-73.934, 40.808}, {-73.929, 40.797}, {-73.943, 40.777}, {-73.962, 40.755}, {-73.971, 40.740},
            {-73.972, 40.727}, {-73.977, 40.711}, {-73.999, 40.706}};
}

GeoPolygon brooklynOutline() {
    return {{-73.962, 40.737}, {-73.947, 40.722}, {-73.931, 40.702}, {-73.898, 40.686}, {-73.874, 40.676},
            {-73.862, 40.648}, {-73.868, 40.610}, {-73.890, 40.585}, {-73.930, 40.572}, {-74.000, 40.573},
            {-74.012, 40.582}, {-74.038, 40.612}, {-74.030, 40.640}, {-74.018, 40.668}, {-74.016, 40.680},
            {-73.997, 40.697}, {-73.977, 40.703}, {-73.968, 40.718}};
}

GeoPolygon queensOutline() {
    return {{-73.957, 40.745}, {-73.935, 40.772}, {-73.915, 40.786}, {-73.880, 40.785}, {-73.850, 40.790},
            {-73.800, 40.795}, {-73.770, 40.788}, {-73.745, 40.770}, {-73.700, 40.752}, {-73.705, 40.700},
            {-73.725, 40.660}, {-73.745, 40.630}, {-73.770, 40.620}, {-73.790, 40.630}, {-73.830, 40.640},
            {-73.855, 40.650}, {-73.870, 40.680}, {-73.895, 40.690}, {-73.925, 40.705}, {-73.940, 40.725}};
}

GeoPolygon rockawayOutline() {
    return {{-73.940, 40.541}, {-73.880, 40.556}, {-73.800, 40.585}, {-73.745, 40.596},
            {-73.742, 40.606}, {-73.800, 40.597}, {-73.880, 40.569}, {-73.940, 40.553}};
}

GeoPolygon bronxOutline() {
    return {{-73.927, 40.808}, {-73.912, 40.798}, {-73.880, 40.804}, {-73.850, 40.800},
            {-73.815, 40.803}, {-73.790, 40.812}, {-73.772, 40.835}, {-73.783, 40.872},
            {-73.805, 40.893}, {-73.840, 40.902}, {-73.870, 40.908}, {-73.900, 40.915},
            {-73.918, 40.912}, {-73.922, 40.890}, {-73.905, 40.879}, {-73.926, 40.840}};
}

GeoPolygon statenIslandOutline() {
    return {{-74.250, 40.505}, {-74.235, 40.550}, {-74.205, 40.600}, {-74.195, 40.635}, {-74.160, 40.645},
            {-74.100, 40.648}, {-74.070, 40.640}, {-74.058, 40.610}, {-74.075, 40.590}, {-74.110, 40.560},
            {-74.150, 40.535}, {-74.200, 40.505}, {-74.245, 40.495}};
}

}  // namespace

// Casts a ray from p towards larger longitude and flips inside at each edge it crosses; an odd
// count means inside. An empty polygon never enters the loop, so it gives false.
bool polygonContains(const GeoPolygon& polygon, const GeoPoint& p) {
    bool inside = false;
    // j trails i and starts at the last point, so the edge from the last point back to the first
    // closes the ring.
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const GeoPoint& a = polygon[i];
        const GeoPoint& b = polygon[j];
        // The first test only passes when a and b lie on opposite sides of p.lat, so b.lat - a.lat
        // is never zero in the division.
        if ((a.lat > p.lat) != (b.lat > p.lat) &&
            p.lon < (b.lon - a.lon) * (p.lat - a.lat) / (b.lat - a.lat) + a.lon) {
            inside = !inside;
        }
    }
    return inside;
}

CityGeography CityGeography::newYorkCity() {
    CityGeography city;
    // Queens has two rings, so a point on either one counts as inside Queens.
    city.boroughs = {{"Manhattan", {manhattanOutline()}},
                     {"Brooklyn", {brooklynOutline()}},
                     {"Queens", {queensOutline(), rockawayOutline()}},
                     {"Bronx", {bronxOutline()}},
                     {"Staten Island", {statenIslandOutline()}}};
    return city;
}

bool CityGeography::contains(int b, const GeoPoint& p) const {
    // b must lie in [0, numBoroughs()).
    for (const GeoPolygon& polygon : boroughs[b].polygons) {
        if (polygonContains(polygon, p)) {
            return true;
        }
    }
    return false;
}

void CityGeography::bounds(int b, GeoPoint& lo, GeoPoint& hi) const {
    // The sentinels are replaced by the first point; a borough with no points would leave lo above
    // hi.
    lo = {1e9, 1e9};
    hi = {-1e9, -1e9};
    for (const GeoPolygon& polygon : boroughs[b].polygons) {
        for (const GeoPoint& p : polygon) {
            lo = {std::fmin(lo.lon, p.lon), std::fmin(lo.lat, p.lat)};
            hi = {std::fmax(hi.lon, p.lon), std::fmax(hi.lat, p.lat)};
        }
    }
}

// Treats the city as flat: 0.01 degrees of longitude gives 0.843 km, and 0.01 of latitude gives
// 1.112 km.
double CityGeography::distanceKm(const GeoPoint& a, const GeoPoint& b) {
    const double dx = (a.lon - b.lon) * kmPerDegreeLon;
    const double dy = (a.lat - b.lat) * kmPerDegreeLat;
    return std::sqrt(dx * dx + dy * dy);
}

// The city's corner (minLon, minLat) maps to (0, 0); maxLon and maxLat map to about 0.56 × 84.3 =
// 47.2 km and 0.43 × 111.2 = 47.8 km.
void CityGeography::toKm(const GeoPoint& p, double& x, double& y) {
    x = (p.lon - minLon) * kmPerDegreeLon;
    y = (p.lat - minLat) * kmPerDegreeLat;
}

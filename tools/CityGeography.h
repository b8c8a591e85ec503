// The city that the synthetic taxi data set is set in: five boroughs with hand-drawn outlines
// inside New York City's real extent, in longitude and latitude (degrees).
#ifndef MOXVIEW_CITY_GEOGRAPHY_H
#define MOXVIEW_CITY_GEOGRAPHY_H

#include <string>
#include <vector>

struct GeoPoint {
    double lon;
    double lat;
};

using GeoPolygon = std::vector<GeoPoint>;

struct Borough {
    std::string name;
    // Outer rings, not closed (the last point does not repeat the first).
    std::vector<GeoPolygon> polygons;
};

class CityGeography {
public:
    // Manhattan (a long narrow island), Brooklyn, Queens (with a separate peninsula), the Bronx and
    // Staten Island, in this order.
    static CityGeography newYorkCity();

    int numBoroughs() const { return int(boroughs.size()); }
    const Borough& borough(int b) const { return boroughs[b]; }
    bool contains(int b, const GeoPoint& p) const;
    void bounds(int b, GeoPoint& lo, GeoPoint& hi) const;

    static double distanceKm(const GeoPoint& a, const GeoPoint& b);
    // Local planar coordinates in kilometres, good enough across one city.
    static void toKm(const GeoPoint& p, double& x, double& y);

    // The city's extent, which every outline point lies in.
    static constexpr double minLon = -74.26;
    static constexpr double maxLon = -73.70;
    static constexpr double minLat = 40.49;
    static constexpr double maxLat = 40.92;

private:
    std::vector<Borough> boroughs;
};

bool polygonContains(const GeoPolygon& polygon, const GeoPoint& p);

#endif

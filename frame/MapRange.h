// The part of the globe that the geographic view's map shows. The map is spherical Web Mercator,
// whose y grows without bound towards the poles: a latitude of 90 degrees gives an infinite y, and
// in single precision one within about 0.01 degree of a pole already does, so that a single such
// place would send the camera, which looks at the mean of the places, to infinity. Like every
// Web-Mercator map it stops where it becomes square, at about 85.05 degrees north and south, and
// its two edges are the longitudes -180 and 180.
#ifndef MOXVIEW_MAP_RANGE_H
#define MOXVIEW_MAP_RANGE_H

#include <cmath>

#include "typeOperation.h"

constexpr float kMapMaxLongitude = 180.0f;
constexpr float kMapMaxLatitude = 85.0511287798f;
// For messages about locations off the map.
constexpr const char* kMapSpan = "the map spans longitudes -180 to 180 and latitudes -85.05 to 85.05";

// Whether a (longitude, latitude) in degrees lies on the map; false for NaN and infinities.
inline bool isOnMap(const vec2f& lonLat) {
    return std::fabs(lonLat.x) <= kMapMaxLongitude && std::fabs(lonLat.y) <= kMapMaxLatitude;
}

#endif

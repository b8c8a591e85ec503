// One taxi region (first-order place) of the synthetic data set.
#ifndef MOXVIEW_TAXI_REGION_H
#define MOXVIEW_TAXI_REGION_H

#include <string>

#include "CityGeography.h"

enum class RegionKind { Residential, Business, Nightlife, Airport, Venue };

struct TaxiRegion {
    std::string name;
    int borough;
    GeoPoint location;
    RegionKind kind;
    // Relative attraction of the region in an ordinary week.
    double popularity;
};

#endif

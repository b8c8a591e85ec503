// Places the taxi regions in their boroughs: fixed landmarks (two airports, a tennis centre and a
// stadium) and then evenly spread neighbourhoods, many in the small island borough and few in the
// large outer ones, each with a kind and a popularity.
#ifndef MOXVIEW_REGION_PLACER_H
#define MOXVIEW_REGION_PLACER_H

#include <vector>

#include "CityGeography.h"
#include "DatagenRandom.h"
#include "TaxiRegion.h"

class RegionPlacer {
public:
    explicit RegionPlacer(const CityGeography& city) : city(city) {}

    // Regions ordered by borough, then by name.
    std::vector<TaxiRegion> place(DatagenRandom& random) const;

    // Number of regions per borough, in the borough order of the geography (like the city's
    // taxi zones: about 260 in all).
    static std::vector<int> regionsPerBorough();

private:
    std::vector<TaxiRegion> landmarks() const;
    GeoPoint spreadPoint(int borough, const std::vector<TaxiRegion>& placed, DatagenRandom& random) const;
    GeoPoint randomPointIn(int borough, DatagenRandom& random) const;
    RegionKind chooseKind(int borough, const GeoPoint& p, DatagenRandom& random) const;
    double basePopularity(int borough, RegionKind kind) const;

    const CityGeography& city;
};

#endif

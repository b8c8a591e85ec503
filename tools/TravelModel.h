// Where a cab goes next. A gravity model (popular places attract, distance repels, trips tend to
// stay in their borough) gives the first-order choice; rules that look one or two places back
// give the higher-order effects: commute chains, airport runs and return trips.
#ifndef MOXVIEW_TRAVEL_MODEL_H
#define MOXVIEW_TRAVEL_MODEL_H

#include <cstdint>
#include <map>
#include <vector>

#include "DatagenRandom.h"
#include "TaxiCalendar.h"
#include "TaxiRegion.h"

// A commuter's route start -> a -> b -> end, taken one trip at a time by successive cabs' fares.
struct CommuteRoute {
    int start;
    int a;
    int b;
    int end;
};

// The places a cab has been at: current place c, the one before (p1) and the one before that
// (p2); -1 where the shift has no such place yet.
struct TravelHistory {
    int p2;
    int p1;
    int c;
};

class TravelModel {
public:
    TravelModel(const std::vector<TaxiRegion>& regions, DatagenRandom& random);

    // Sets the attraction of every place for one week; call before drawing that week's trips.
    void prepareWeek(const WeekProfile& week, DatagenRandom& random);

    // The next place of a cab with home borough homeBorough (-1: none) after the given history.
    // commuteChance scales the commute rules (weekends and holidays have fewer).
    int nextPlace(const TravelHistory& h, int homeBorough, double commuteChance, DatagenRandom& random) const;

    int numPlaces() const { return int(regions.size()); }

private:
    void buildRoutes(DatagenRandom& random);
    void buildGravity(const std::vector<double>& popularity);
    double gravityWeight(int from, int to, const std::vector<double>& popularity) const;
    int drawGravity(int from, int preferredBorough, DatagenRandom& random) const;
    int drawAirport(DatagenRandom& random) const;
    double returnChance(int place) const;

    static uint64_t pairKey(int x, int y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); }
    static uint64_t tripleKey(int x, int y, int z) {
        return (uint64_t(uint32_t(x)) << 42) | (uint64_t(uint32_t(y)) << 21) | uint32_t(z);
    }

    const std::vector<TaxiRegion>& regions;
    std::vector<int> airports;
    int numBoroughs;
    // cumulative[preferred borough + 1][from]: cumulative gravity weights over destinations.
    std::vector<std::vector<std::vector<double>>> cumulative;
    std::vector<CommuteRoute> commuteRoutes;
    std::map<int, std::vector<int>> routesByStart;
    std::map<uint64_t, int> secondLeg;  // (start, a) -> b
    std::map<uint64_t, int> thirdLeg;   // (start, a, b) -> end
};

#endif

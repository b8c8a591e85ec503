/*
 * Chooses a cab's next region. Construction records the airports and the borough count, builds the
 * gravity tables from the base popularities and then draws a fixed set of commute routes.
 * prepareWeek rebuilds only the gravity tables, from noisy popularities adjusted by the week's
 * plan, so routes stay the same across weeks. nextPlace tries its history rules in a fixed order
 * and returns from the first that fires; it falls back to a gravity draw. All draws come from the
 * caller's DatagenRandom, so results follow from the seed and from the order of the calls.
 */
#include "TravelModel.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "CityGeography.h"

namespace {

constexpr double decayKm = 1.3;
constexpr double airportDecayKm = 14.0;
constexpr double preferredBoroughFactor = 2.5;
// Hub pairs shared by several routes, and routes per hub pair: sharing the middle legs is what
// makes the third place back matter.
constexpr int routeFamilies = 150;
constexpr int routesPerFamily = 3;
constexpr double errandLoopChance = 0.25;
constexpr int usualDestinations = 10;

// Symmetric in its arguments. Staten Island is checked before Manhattan, so 0→4 gives 0.25, 1→2
// gives 0.6, 0→3 gives 1.0 and 4→4 gives 1.6.
double boroughAffinity(int from, int to) {
    if (from == to) {
        return 1.6;
    }
    constexpr int manhattan = 0;
    constexpr int statenIsland = 4;
    if (from == statenIsland || to == statenIsland) {
        return 0.25;
    }
    return from == manhattan || to == manhattan ? 1.0 : 0.6;
}

}  // namespace

// Only a reference to regions is held, so that vector must outlive the model.
TravelModel::TravelModel(const std::vector<TaxiRegion>& regions, DatagenRandom& random)
    : regions(regions), numBoroughs(0) {
    for (size_t i = 0; i < regions.size(); ++i) {
        numBoroughs = std::max(numBoroughs, regions[i].borough + 1);
        if (regions[i].kind == RegionKind::Airport) {
            airports.push_back(int(i));
        }
    }
    std::vector<double> popularity;
    for (const TaxiRegion& r : regions) {
        popularity.push_back(r.popularity);
    }
    buildGravity(popularity);
    buildRoutes(random);
}

void TravelModel::prepareWeek(const WeekProfile& week, DatagenRandom& random) {
    std::vector<double> popularity;
    for (size_t i = 0; i < regions.size(); ++i) {
        // Every week differs a little everywhere, besides its planned changes.
        double p = regions[i].popularity * std::exp(0.12 * random.normal());
        if (regions[i].kind == RegionKind::Airport) {
            p *= week.airportFactor;
        }
        if (int(i) == week.eventRegion) {
            p *= week.eventBoost;
        }
        popularity.push_back(p);
    }
    buildGravity(popularity);
}

// Zero for the same place, so every trip moves the cab. Example: same borough, 1.3 km apart,
// popularity 2 gives 2 × e^-1 × 1.6 ≈ 1.18. With airportDecayKm, a 13 km airport trip still keeps
// e^(-13/14) ≈ 0.40 of its weight.
double TravelModel::gravityWeight(int from, int to, const std::vector<double>& popularity) const {
    if (from == to) {
        return 0.0;
    }
    const TaxiRegion& a = regions[from];
    const TaxiRegion& b = regions[to];
    const double d = CityGeography::distanceKm(a.location, b.location);
    const bool airportTrip = a.kind == RegionKind::Airport || b.kind == RegionKind::Airport;
    const double decay = std::exp(-d / (airportTrip ? airportDecayKm : decayKm));
    return popularity[to] * decay * boroughAffinity(a.borough, b.borough);
}

void TravelModel::buildGravity(const std::vector<double>& popularity) {
    const int n = numPlaces();
    std::vector<std::vector<double>> base(n, std::vector<double>(n));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            base[i][j] = gravityWeight(i, j, popularity);
        }
        // Fares go to a limited set of usual destinations; the rest of the city is reached
        // through the history rules, not by a long tail of one-off trips.
        std::vector<double> sorted = base[i];
        std::sort(sorted.begin(), sorted.end(), std::greater<double>());
        // The cutoff is the tenth-largest weight, or the smallest weight when there are 10 places
        // or fewer. Ties with it are kept, so a row may keep more than ten destinations.
        const double cutoff = sorted[std::min<int>(usualDestinations, n) - 1];
        for (double& w : base[i]) {
            if (w < cutoff) {
                w = 0.0;
            }
        }
    }
    // Slot 0 is for "no preferred borough" (-1). Each row is a running sum, so its last entry is
    // the row total. Destinations in the preferred borough count 2.5 times.
    cumulative.assign(numBoroughs + 1, std::vector<std::vector<double>>(n, std::vector<double>(n)));
    for (int preferred = -1; preferred < numBoroughs; ++preferred) {
        for (int i = 0; i < n; ++i) {
            std::vector<double>& row = cumulative[preferred + 1][i];
            double sum = 0.0;
            for (int j = 0; j < n; ++j) {
                sum += base[i][j] * (regions[j].borough == preferred ? preferredBoroughFactor : 1.0);
                row[j] = sum;
            }
        }
    }
}

int TravelModel::drawGravity(int from, int preferredBorough, DatagenRandom& random) const {
    // preferredBorough must lie in -1 .. numBoroughs-1; the uniform number picks a destination
    // through the running sums.
    return pickFromCumulative(cumulative[preferredBorough + 1][from], random.uniform());
}

int TravelModel::drawAirport(DatagenRandom& random) const {
    std::vector<double> weights;
    for (int a : airports) {
        // Uses the base popularity, so weekly airport factors do not change which airport is
        // chosen here.
        weights.push_back(regions[a].popularity);
    }
    return airports[random.pickWeighted(weights)];
}

// Called with the previous place: the chance that the cab goes straight back there depends on that
// place's kind.
double TravelModel::returnChance(int place) const {
    switch (regions[place].kind) {
        case RegionKind::Residential:
            return 0.3;
        case RegionKind::Venue:
            return 0.4;
        case RegionKind::Nightlife:
            return 0.25;
        default:
            return 0.2;
    }
}

void TravelModel::buildRoutes(DatagenRandom& random) {
    std::vector<double> popularity;
    for (const TaxiRegion& r : regions) {
        // Routes run between ordinary neighbourhoods, not through the hubs.
        const bool hub = r.kind == RegionKind::Airport || r.kind == RegionKind::Venue;
        // The square root flattens popularity, so route origins are spread more widely than fares.
        popularity.push_back(hub ? 0.0 : std::sqrt(r.popularity));
    }
    for (int family = 0; family < routeFamilies; ++family) {
        const int a = random.pickWeighted(popularity);
        // Each draw consumes random numbers even when the family or route is skipped, so changing
        // these checks changes every later draw for the same seed.
        int b = drawGravity(a, -1, random);
        if (popularity[b] == 0.0) {
            continue;
        }
        for (int k = 0; k < routesPerFamily; ++k) {
            const int start = drawGravity(a, regions[a].borough, random);
            // Half of the commuters go home at the end of their route.
            const int end = random.chance(0.5) ? start : drawGravity(b, -1, random);
            // Keeps each (start, a) and (start, a, b) key mapped to a single route, the first one
            // drawn. It also rejects routes that fold back onto a or b, or that begin at a hub.
            if (start == a || start == b || end == b || popularity[start] == 0.0 ||
                secondLeg.count(pairKey(start, a)) || thirdLeg.count(tripleKey(start, a, b))) {
                continue;
            }
            commuteRoutes.push_back({start, a, b, end});
            routesByStart[start].push_back(int(commuteRoutes.size()) - 1);
            secondLeg[pairKey(start, a)] = b;
            thirdLeg[tripleKey(start, a, b)] = end;
        }
    }
}

// On a shift's first trip, p1 is -1, so only the route-start rule and gravity apply. Example: a
// cab that has just gone start→a→b matches the third leg with chance 0.7 × commuteChance, which is
// 0.245 when commuteChance is 0.35.
int TravelModel::nextPlace(const TravelHistory& h, int homeBorough, double commuteChance,
                           DatagenRandom& random) const {
    if (h.p2 >= 0) {
        const auto third = thirdLeg.find(tripleKey(h.p2, h.p1, h.c));
        if (third != thirdLeg.end() && random.chance(0.7 * commuteChance)) {
            return third->second;
        }
    }
    if (h.p1 >= 0) {
        const auto second = secondLeg.find(pairKey(h.p1, h.c));
        if (second != secondLeg.end() && random.chance(0.65 * commuteChance)) {
            return second->second;
        }
        // Dropped at the airport: the next fare most likely heads back towards where the cab came from.
        if (regions[h.c].kind == RegionKind::Airport && random.chance(0.55)) {
            // After an airport drop-off, 55% of cabs take this branch. Of those, 30% go straight
            // back to p1; the rest make a gravity draw that favours p1's borough.
            return random.chance(0.3) ? h.p1 : drawGravity(h.c, regions[h.p1].borough, random);
        }
        // Came from the airport: many cabs pick up a fare back out there.
        if (regions[h.p1].kind == RegionKind::Airport && random.chance(0.3)) {
            const int airport = drawAirport(random);
            // When the airport drawn is the current one, the remaining rules decide instead.
            if (airport != h.c) {
                return airport;
            }
        }
        // Errands: out from home, one more stop, then home again.
        if (h.p2 >= 0 && h.p2 != h.c && regions[h.p2].kind == RegionKind::Residential &&
            random.chance(errandLoopChance)) {
            return h.p2;
        }
        if (random.chance(returnChance(h.p1))) {
            return h.p1;
        }
    }
    const auto starts = routesByStart.find(h.c);
    if (starts != routesByStart.end() && random.chance(0.25 * commuteChance)) {
        const std::vector<int>& ids = starts->second;
        // Sends the cab to the route's second place a, so the next call can match the second-leg
        // rule for (start, a).
        return commuteRoutes[ids[random.uniformInt(int(ids.size()))]].a;
    }
    return drawGravity(h.c, homeBorough, random);
}

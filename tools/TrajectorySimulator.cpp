/*
 * Simulates one week of cab shifts as lists of region indexes. The constructor groups region
 * indexes by borough. simulateWeek first lets the travel model set that week's weights, then works
 * out the number of cabs for each day and simulates one shift per cab. Each shift picks a start in
 * its home borough and then asks the model for each next place, passing a sliding window of the
 * last three places.
 */
#include "TrajectorySimulator.h"

#include <cmath>

namespace {

constexpr int minTripsPerShift = 8;
constexpr int maxTripsPerShift = 18;
constexpr double weekendCabFactor = 0.85;
constexpr double weekendCommuteFactor = 0.35;

}  // namespace

TrajectorySimulator::TrajectorySimulator(const std::vector<TaxiRegion>& regions, TravelModel& model,
                                         double scale)
    : model(model), scale(scale) {
    for (size_t i = 0; i < regions.size(); ++i) {
        // Borough indexes need not be contiguous; a borough without regions stays as an empty
        // list.
        if (regions[i].borough >= int(regionsOfBorough.size())) {
            regionsOfBorough.resize(regions[i].borough + 1);
        }
        regionsOfBorough[regions[i].borough].push_back(int(i));
    }
}

std::vector<Trajectory> TrajectorySimulator::simulateWeek(const WeekProfile& week, DatagenRandom& random) {
    model.prepareWeek(week, random);
    std::vector<Trajectory> trajectories;
    for (int day = week.firstDay; day < week.firstDay + week.numDays; ++day) {
        const bool weekend = TaxiCalendar::isWeekend(day);
        // With scale 1 and tripFactor 1, a weekend day gets 4000 × 0.85 = 3400 cabs, which lround
        // turns into a whole count.
        const double cabs = cabsPerDay * scale * week.tripFactor * (weekend ? weekendCabFactor : 1.0);
        const double commuteChance = week.commuteFactor * (weekend ? weekendCommuteFactor : 1.0);
        for (int cab = 0; cab < int(std::lround(cabs)); ++cab) {
            trajectories.push_back(simulateShift(drawHomeBorough(random), commuteChance, random));
        }
    }
    return trajectories;
}

int TrajectorySimulator::drawHomeBorough(DatagenRandom& random) const {
    // Most cabs work the island; the rest stay in their outer borough.
    static const std::vector<double> shares = {0.4, 0.24, 0.2, 0.11, 0.05};
    std::vector<double> weights(regionsOfBorough.size(), 0.0);
    // Only the first five boroughs have shares; any later or empty borough keeps weight 0, so
    // simulateShift can rely on a non-empty start list.
    for (size_t b = 0; b < weights.size() && b < shares.size(); ++b) {
        weights[b] = regionsOfBorough[b].empty() ? 0.0 : shares[b];
    }
    return random.pickWeighted(weights);
}

Trajectory TrajectorySimulator::simulateShift(int homeBorough, double commuteChance,
                                              DatagenRandom& random) const {
    // Shifts start anywhere in the home borough (where the driver lives or the garage is), which
    // also makes every region appear in every week.
    const std::vector<int>& starts = regionsOfBorough[homeBorough];
    Trajectory places = {starts[random.uniformInt(int(starts.size()))]};
    // The +1 makes maxTripsPerShift reachable when uniformInt(n) draws from 0 to n-1. A shift then
    // has trips + 1 places.
    const int trips = minTripsPerShift + random.uniformInt(maxTripsPerShift - minTripsPerShift + 1);
    TravelHistory history = {-1, -1, places.back()};
    for (int t = 0; t < trips; ++t) {
        const int next = model.nextPlace(history, homeBorough, commuteChance, random);
        places.push_back(next);
        // Slides the window: the old p1 becomes p2, the old current place becomes p1, and the new
        // place becomes current.
        history = {history.p1, history.c, next};
    }
    return places;
}

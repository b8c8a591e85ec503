// Simulates the shifts of the city's cabs: each cab starts somewhere in its home borough and
// makes one trip after another; the places it visits in one shift are one trajectory.
#ifndef MOXVIEW_TRAJECTORY_SIMULATOR_H
#define MOXVIEW_TRAJECTORY_SIMULATOR_H

#include <vector>

#include "DatagenRandom.h"
#include "TaxiCalendar.h"
#include "TravelModel.h"

using Trajectory = std::vector<int>;

class TrajectorySimulator {
public:
    // scale multiplies the number of cabs per day (1 gives the default data set).
    TrajectorySimulator(const std::vector<TaxiRegion>& regions, TravelModel& model, double scale);

    std::vector<Trajectory> simulateWeek(const WeekProfile& week, DatagenRandom& random);

    static constexpr int cabsPerDay = 4000;

private:
    Trajectory simulateShift(int homeBorough, double commuteChance, DatagenRandom& random) const;
    int drawHomeBorough(DatagenRandom& random) const;

    TravelModel& model;
    double scale;
    std::vector<std::vector<int>> regionsOfBorough;
};

#endif

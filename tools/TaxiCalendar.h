// The weeks of July and August that the data set covers, one network each, with what makes each
// week different (a holiday, an event at a venue, the late-summer lull).
#ifndef MOXVIEW_TAXI_CALENDAR_H
#define MOXVIEW_TAXI_CALENDAR_H

#include <string>
#include <vector>

#include "TaxiRegion.h"

struct WeekProfile {
    // Short name, also the network's file name: "Jul01" is the week starting on July 1.
    std::string name;
    // Day index of the week's Monday, counted from July 1.
    int firstDay;
    int numDays;
    // Multiplies the number of cabs on the road.
    double tripFactor;
    // Multiplies the chance of commute chains (people on holiday do not commute).
    double commuteFactor;
    // Multiplies the attraction of the airports.
    double airportFactor;
    // The venue that holds an event this week (-1 for none) and how much more it attracts.
    int eventRegion;
    double eventBoost;
};

class TaxiCalendar {
public:
    // July 1 is a Monday; the last week ends with August 31 and has six days.
    static std::vector<WeekProfile> julyAugust(const std::vector<TaxiRegion>& regions);
    static bool isWeekend(int day) { return day % 7 >= 5; }
};

#endif

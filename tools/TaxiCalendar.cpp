#include "TaxiCalendar.h"

namespace {

int findRegion(const std::vector<TaxiRegion>& regions, const std::string& name) {
    for (size_t i = 0; i < regions.size(); ++i) {
        if (regions[i].name == name) {
            return int(i);
        }
    }
    return -1;
}

}  // namespace

std::vector<WeekProfile> TaxiCalendar::julyAugust(const std::vector<TaxiRegion>& regions) {
    const int stadium = findRegion(regions, "Riverside Stadium");
    const int tennis = findRegion(regions, "Meadows Tennis Center");
    return {
        // Independence Day week: fewer commutes, more travellers.
        {"Jul01", 0, 7, 0.92, 0.45, 1.6, -1, 1.0},
        {"Jul08", 7, 7, 1.0, 1.0, 1.0, -1, 1.0},
        {"Jul15", 14, 7, 1.04, 1.0, 1.0, -1, 1.0},
        // A home series at the stadium.
        {"Jul22", 21, 7, 1.0, 0.95, 1.0, stadium, 30.0},
        {"Jul29", 28, 7, 1.0, 1.05, 1.0, -1, 1.0},
        {"Aug05", 35, 7, 0.97, 1.0, 1.1, -1, 1.0},
        // The late-summer lull: the city is away.
        {"Aug12", 42, 7, 0.72, 0.6, 1.3, -1, 1.0},
        {"Aug19", 49, 7, 0.95, 0.9, 1.1, -1, 1.0},
        // The tennis tournament opens; the month ends on Saturday.
        {"Aug26", 56, 6, 1.0, 0.85, 1.2, tennis, 40.0},
    };
}

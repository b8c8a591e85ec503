#include "OutlyingPositions.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

double const kOutlierSpreads = 1000.0;

// Of a list that is not empty; the mean of the two middle values for an even count.
double median(std::vector<double> values) {
    size_t const middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + middle, values.end());
    double const upper = values[middle];
    if (values.size() % 2 == 1)
        return upper;
    double const lower = *std::max_element(values.begin(), values.begin() + middle);
    return 0.5 * (lower + upper);
}

// Leaving out the coordinates equal to the median keeps an axis on which most positions agree (a
// column of nodes with a few beside it) from having no spread, which would make every coordinate
// off that column an outlier. 0 when all agree.
double bulkSpread(std::vector<double> const& values, double const& centre) {
    std::vector<double> distances;
    for (double v : values)
        if (v != centre)
            distances.push_back(std::fabs(v - centre));
    return distances.empty() ? 0.0 : median(distances);
}

// values[k] is a coordinate of positions[owners[k]]. In double: the distance between two far
// floats exceeds what a float holds.
void markOutlyingCoordinates(std::vector<double> const& values, std::vector<size_t> const& owners,
                             std::vector<bool>& outlying) {
    if (values.empty())
        return;
    double const centre = median(values);
    double const limit = kOutlierSpreads * bulkSpread(values, centre);
    for (size_t k = 0; k < values.size(); ++k)
        if (std::fabs(values[k] - centre) > limit)
            outlying[owners[k]] = true;
}

}  // namespace

std::vector<bool> findOutlyingPositions(std::vector<vec2f> const& positions) {
    std::vector<size_t> owners;
    std::vector<double> xs, ys;
    for (size_t i = 0; i < positions.size(); ++i) {
        vec2f const& p = positions[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            continue;
        owners.push_back(i);
        xs.push_back(double(p.x));
        ys.push_back(double(p.y));
    }
    std::vector<bool> outlying(positions.size(), false);
    markOutlyingCoordinates(xs, owners, outlying);
    markOutlyingCoordinates(ys, owners, outlying);
    return outlying;
}

#include "OutlyingPositions.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace {

double const kOutlierSpans = 1000.0;
size_t const kPositionsPerStray = 5;

// One axis's coordinates, kept in ascending order, of which those in [first, last) remain. In
// double: the distance between two far floats exceeds what a float holds.
class AxisStrays {
public:
    explicit AxisStrays(std::vector<double> coordinates)
        : values(std::move(coordinates)),
          first(0),
          last(values.size()),
          strayBudget(values.size() / kPositionsPerStray) {
        std::sort(values.begin(), values.end());
    }

    // Leaves out far groups one at a time, each the smallest at its end, until none is left: each
    // group left out narrows the rest, which may make another group far from it.
    void leaveOutFarGroups() {
        while (leaveOutAtTop() || leaveOutAtBottom()) {
        }
    }
    double lowestKept() const { return values[first]; }
    double highestKept() const { return values[last - 1]; }

private:
    size_t leftOut() const { return first + (values.size() - last); }

    // The group [split, last) is far from the rest [first, split).
    bool leaveOutAtTop() {
        for (size_t k = 1; leftOut() + k <= strayBudget; ++k) {
            size_t const split = last - k;
            if (isFarFrom(values[split] - values[split - 1], values[split - 1] - values[first])) {
                last = split;
                return true;
            }
        }
        return false;
    }

    // The group [first, split) is far from the rest [split, last).
    bool leaveOutAtBottom() {
        for (size_t k = 1; leftOut() + k <= strayBudget; ++k) {
            size_t const split = first + k;
            if (isFarFrom(values[split] - values[split - 1], values[last - 1] - values[split])) {
                first = split;
                return true;
            }
        }
        return false;
    }

    static bool isFarFrom(double gap, double restSpan) {
        return restSpan > 0.0 && gap > kOutlierSpans * restSpan;
    }

    std::vector<double> values;
    size_t first, last;
    size_t const strayBudget;
};

// values[k] is a coordinate of positions[owners[k]].
void markOutlyingCoordinates(std::vector<double> const& values, std::vector<size_t> const& owners,
                             std::vector<bool>& outlying) {
    if (values.empty())
        return;
    AxisStrays axis(values);
    axis.leaveOutFarGroups();
    for (size_t k = 0; k < values.size(); ++k)
        if (values[k] < axis.lowestKept() || values[k] > axis.highestKept())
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

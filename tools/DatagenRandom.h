// A small, fully specified pseudo-random generator for the data generator.
// The standard library's distributions differ between implementations; this one gives the same
// numbers everywhere for the same seed, so a seed reproduces a data set byte for byte.
#ifndef MOXVIEW_DATAGEN_RANDOM_H
#define MOXVIEW_DATAGEN_RANDOM_H

#include <cstdint>
#include <vector>

class DatagenRandom {
public:
    explicit DatagenRandom(uint64_t seed);

    uint64_t next();
    // Uniform in [0, 1).
    double uniform();
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Uniform in [0, n); n must be positive.
    int uniformInt(int n);
    bool chance(double p) { return uniform() < p; }
    // Standard normal deviate.
    double normal();
    // Index drawn with probability proportional to the weights; the weights must not all be zero.
    int pickWeighted(const std::vector<double>& weights);
    // A generator for an independent sub-stream, so that adding draws to one part of the
    // generator does not shift the numbers of every later part.
    DatagenRandom fork(uint64_t salt);

private:
    uint64_t state[4];
};

// Index drawn from a table of cumulative weights (last entry = total), by binary search.
int pickFromCumulative(const std::vector<double>& cumulative, double u);

#endif

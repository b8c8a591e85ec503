/*
 * Provides a seeded random generator for the data generator and draws from it. The constructor
 * expands one 64-bit seed into four state words through splitMix. next mixes those words, and
 * uniform, uniformInt, normal, pickWeighted and fork all draw from next. pickFromCumulative
 * instead takes its uniform value from the caller.
 */
#include "DatagenRandom.h"

#include <algorithm>
#include <cmath>

namespace {

uint64_t splitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

uint64_t rotateLeft(uint64_t x, int k) {
    // k must lie between 1 and 63, since a shift by 64 is undefined; the callers here pass 7 and
    // 45.
    return (x << k) | (x >> (64 - k));
}

}  // namespace

DatagenRandom::DatagenRandom(uint64_t seed) {
    uint64_t x = seed;
    for (uint64_t& s : state) {
        s = splitMix(x);
    }
}

uint64_t DatagenRandom::next() {
    const uint64_t result = rotateLeft(state[1] * 5, 7) * 9;
    const uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = rotateLeft(state[3], 45);
    return result;
}

double DatagenRandom::uniform() {
    // Keeps the top 53 bits and divides by 2^53, which gives a value in [0, 1).
    return double(next() >> 11) * (1.0 / 9007199254740992.0);
}

int DatagenRandom::uniformInt(int n) {
    return int(uniform() * n);
}

double DatagenRandom::normal() {
    // 1 - uniform() lies in (0, 1], so log never gets 0. This is the Box–Muller form with one
    // output, and 6.283185307179586 is 2π.
    const double u1 = 1.0 - uniform();
    const double u2 = uniform();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
}

int DatagenRandom::pickWeighted(const std::vector<double>& weights) {
    double total = 0.0;
    for (double w : weights) {
        total += w;
    }
    // With weights {2, 0, 1}: total is 3, and u = 2.4 is not below 2, leaving 0.4; it is not below
    // 0 either, and 0.4 < 1 picks index 2. A zero weight can never be picked here, and if the list
    // is empty or all zero the result is 0.
    double u = uniform() * total;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (u < weights[i]) {
            return int(i);
        }
        u -= weights[i];
    }
    // Rounding can leave u just above the last weight: fall back to the last positive one.
    for (size_t i = weights.size(); i-- > 0;) {
        if (weights[i] > 0.0) {
            return int(i);
        }
    }
    return 0;
}

DatagenRandom DatagenRandom::fork(uint64_t salt) {
    // Fork uses up one draw of this generator, so forking changes what this generator gives next.
    // Different salts give the child different seeds.
    return DatagenRandom(next() ^ (salt * 0xD1B54A32D192ED03ULL));
}

int pickFromCumulative(const std::vector<double>& cumulative, double u) {
    const double target = u * cumulative.back();
    // cumulative must be non-empty and non-decreasing. With {1, 1, 3} and u = 0.5, target is 1.5
    // and upper_bound gives index 2; an entry equal to the one before it adds no width and is
    // never picked.
    const auto it = std::upper_bound(cumulative.begin(), cumulative.end(), target);
    int index = int(it - cumulative.begin());
    if (index < int(cumulative.size())) {
        return index;
    }
    // Rounding put the target on the total: take the last entry that has a weight of its own.
    index = int(cumulative.size()) - 1;
    while (index > 0 && cumulative[index] <= cumulative[index - 1]) {
        --index;
    }
    return index;
}

#include "EdgeBundle.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <unordered_map>

// Built with EDGE_BUNDLE_SCALAR_ONLY, the bundler leaves out its vector forms: the tests build it so
// once more to hold the scalar path to the same bits as the vector one.
#if defined(__SSE2__) && !defined(EDGE_BUNDLE_SCALAR_ONLY)
#define EDGE_BUNDLE_HAS_SSE2_KERNELS 1
#include <immintrin.h>
#endif

namespace {

const int kCycleCount = 6;
const int kFirstIterationCount = 90;
const float kFirstStep = 0.1f;
const float kIterationDecay = 0.66667f;

// Edges whose average length is this small have no meaningful ratio or distance measure.
const double kMinAverageLength = 1e-6;

// The smallest float above 1e-6: a point pair closer than 1e-6 has no direction to attract along.
// Comparing the float distance with it equals comparing the distance with 1e-6 in double.
float smallestFloatAbove(double limit) {
    const float f = float(limit);
    return double(f) > limit ? f : std::nextafter(f, FLT_MAX);
}
const float kMinAttractionDistance = smallestFloatAbove(1e-6);

// An edge this short (in the normalised space, relative to the spring constant) makes the explicit
// spring step of the first cycle overshoot, and the overshoot grows without bound. Such edges stay
// straight and take no part in the forces; the absolute floor covers a zero or tiny spring constant.
const float kMinMovingLengthPerK = kFirstStep;
const float kMinMovingLength = 1e-6f;

// The spatial index serves only while a query reaches at most this many cells of its own size: at
// low thresholds the bounds of the measures prune too little for it to pay.
const double kMaxIndexedCellReach = 4.0;
// Absolute slack of the visibility bound, relative to the largest coordinate: the exact measure
// projects points in single precision.
const double kVisibilitySlack = 1e-5;
// Relative slack on the threshold for the index bounds, far above the rounding of the exact measures.
const float kIndexThresholdSlack = 0.99f;

bool attracts(const float& distance) {
    return distance >= kMinAttractionDistance && distance <= FLT_MAX;
}

// The attraction of one point pair: d rescaled to length C, or nothing when d is too short or not
// finite. Both the building block and the bundling loop use exactly this arithmetic.
float attractionComponent(const float& d, const float& distance, const float& C) {
    return attracts(distance) ? d * (C / distance) : 0.0f;
}

float springConstant(const float& K, const float& edgeLength, const int& pointCount) {
    return K / (edgeLength * float(pointCount + 1));
}

float springComponent(const float& prev, const float& p, const float& next, const float& k) {
    return k * ((prev + next) - 2.0f * p);
}

// Returns false (and no force) for a point on the centre, where the pull has no direction.
bool gravityForce(const vec2f& p, const vec2f& centre, const float& exponent, vec2f& force) {
    vec2f d = centre - p;
    float L = length(d);
    if (!(L > 0.0f) || !(L <= FLT_MAX))
        return false;
    vec2f u = d * (1.0f / L);
    float magnitude = float(std::pow(double(L + 1.0f), double(exponent)) * double(0.1f));
    force = magnitude * u;
    return true;
}

// The measures from their inputs. The public measures and the pair search both go through these,
// so both give the same bits.

float angleMeasure(const vec2f& unitP, const vec2f& unitQ) {
    return std::fabs(unitP * unitQ);
}

float scaleMeasure(const float& lp, const float& lq) {
    const float lavg = 0.5f * (lp + lq);
    if (!(double(lavg) > kMinAverageLength))
        return 0.0f;
    const float lmin = std::min(lp, lq), lmax = std::max(lp, lq);
    return 2.0f / (lavg / lmin + lmax / lavg);
}

float positionMeasure(const float& lp, const float& lq, const vec2f& midP, const vec2f& midQ) {
    const float lavg = 0.5f * (lp + lq);
    if (!(double(lavg) > kMinAverageLength))
        return 0.0f;
    return float(double(lavg) / double(lavg + length(midP - midQ)));
}

// Q given by its source, its direction d = target - source, d . d and its midpoint.
struct ProjectionLine {
    vec2f source, direction;
    float squaredLength;
    vec2f mid;
};

ProjectionLine lineOf(const EBEdge& Q) {
    const vec2f d = Q.target - Q.source;
    return {Q.source, d, d * d, 0.5f * (Q.source + Q.target)};
}

vec2f projectOnto(const vec2f& p, const ProjectionLine& Q) {
    return Q.source + Q.direction * ((Q.direction * (p - Q.source)) / Q.squaredLength);
}

// The visibility of the edge from source to target seen from Q.
float visibilityFrom(const vec2f& source, const vec2f& target, const ProjectionLine& Q) {
    const vec2f I0 = projectOnto(source, Q);
    const vec2f I1 = projectOnto(target, Q);
    const vec2f Im = 0.5f * (I0 + I1);
    const vec2f offset = Im - Q.mid;
    const vec2f span = I0 - I1;
    const float V = 1.0f - 2.0f * std::sqrt((offset * offset) / (span * span));
    return V > 0.0f ? V : 0.0f;
}

// What the measures need of one edge, worked out once per edge when many pairs are measured.
struct EdgeGeometry {
    vec2f source, target, unit;
    float length;
    ProjectionLine line;
};

EdgeGeometry geometryOf(const EBEdge& e) {
    const vec2f d = e.target - e.source;
    return {e.source, e.target, normalize(d), length(d), lineOf(e)};
}

float compatibility(const EdgeGeometry& P, const EdgeGeometry& Q) {
    const float visibility =
        std::min(visibilityFrom(P.source, P.target, Q.line), visibilityFrom(Q.source, Q.target, P.line));
    return angleMeasure(P.unit, Q.unit) * scaleMeasure(P.length, Q.length) *
           positionMeasure(P.length, Q.length, P.line.mid, Q.line.mid) * visibility;
}

bool pointsPairInOrder(const EBEdge& P, const EBEdge& Q) {
    return (P.source - P.target) * (Q.source - Q.target) > 0.0f;
}

// Places 2m points at equal steps of the polyline parameter of source, points[0..m-1], target.
void subdividePolyline(const vec2f& source, const vec2f& target, const vec2f* points, int m, vec2f* out) {
    if (m == 0) {
        out[0] = 0.5f * (source + target);
        return;
    }
    const float step = float(m + 1) / float(2 * m + 1);
    float t = 0.0f;
    int segment = 0;
    for (int k = 0; k < 2 * m; ++k) {
        t += step;
        if (t > 1.0f && segment < m) {
            t -= 1.0f;
            ++segment;
        }
        vec2f a = segment == 0 ? source : points[segment - 1];
        vec2f b = segment == m ? target : points[segment];
        out[k] = a + (b - a) * t;
    }
}

// ---- Candidate pairs -------------------------------------------------------------------------

// Largest length ratio lmax/lmin whose scale measure 2 / (lavg/lmin + lmax/lavg) reaches t.
double lengthRatioBound(double t) {
    double a = 4.0 / t - 4.0;
    double y = 0.5 * (a + std::sqrt(a * a + 16.0));
    return std::max(1.0, y - 1.0);
}

// Finds, for every edge, the later edges that may reach the threshold. A kept pair has every
// measure at or above the threshold (the others are at most 1), so the lengths differ by a bounded
// ratio and the midpoints lie within a bounded multiple of the average length. Edges are grouped by
// binary order of magnitude of their length, each group on a grid of cells as wide as its longest
// edges, so that a query visits only a few cells per group. Within those cells a closed form of all
// four measures in double precision, with slack for the rounding of the exact measures, leaves
// little more than the pairs that are kept for the exact measures.
class CandidateIndex {
public:
    CandidateIndex(const std::vector<EBEdge>& edges, float threshold) {
        double t = double(threshold) * kIndexThresholdSlack;
        if (!(t > 0.0))
            return;
        threshold_ = t;
        ratio_ = lengthRatioBound(t) * 1.01;
        reach_ = std::max(0.0, 1.0 / t - 1.0);
        if (!(0.5 * (1.0 + ratio_) * reach_ <= kMaxIndexedCellReach))
            return;
        usable_ = true;
        for (size_t i = 0; i < edges.size(); ++i) {
            summaries_.push_back(summary(int(i), edges[i]));
            for (const vec2f& p : {edges[i].source, edges[i].target})
                largestCoordinate_ =
                    std::max({largestCoordinate_, double(std::fabs(p.x)), double(std::fabs(p.y))});
        }
        for (const Summary& e : summaries_) {
            if (indexable(e))
                insert(e);
        }
    }

    bool usable() const { return usable_; }

    // Later edges that may pair with edge i, ascending.
    void candidates(int i, std::vector<int>& out) const {
        out.clear();
        const Summary& e = summaries_[i];
        if (!indexable(e))
            return;
        const double lo = e.length / ratio_, hi = e.length * ratio_;
        for (int order = std::ilogb(lo); order <= std::ilogb(hi); ++order) {
            auto group = groups_.find(order);
            if (group == groups_.end())
                continue;
            double longest = std::min(hi, std::ldexp(1.0, order + 1));
            double radius = 0.5 * (e.length + longest) * reach_ * 1.001;
            collect(e, group->second, order, radius, lo, hi, out);
        }
        std::sort(out.begin(), out.end());
    }

private:
    struct Summary {
        int index;
        float length;
        float midX, midY;
        float unitX, unitY;
    };
    // The edges of one cell in ascending order, field by field, so that screening them vectorises.
    struct Members {
        std::vector<int> index;
        std::vector<float> length, midX, midY, unitX, unitY;
        void add(const Summary& e) {
            index.push_back(e.index);
            length.push_back(e.length);
            midX.push_back(e.midX);
            midY.push_back(e.midY);
            unitX.push_back(e.unitX);
            unitY.push_back(e.unitY);
        }
        Summary at(size_t k) const { return {index[k], length[k], midX[k], midY[k], unitX[k], unitY[k]}; }
    };
    using Cells = std::unordered_map<std::uint64_t, Members>;

    static Summary summary(int index, const EBEdge& e) {
        const vec2f mid = mid_point(e);
        const float L = length(e);
        const vec2f d = e.target - e.source;
        return {index, L, mid.x, mid.y, float(double(d.x) / L), float(double(d.y) / L)};
    }

    static bool indexable(const Summary& e) {
        return e.length > 0.0f && e.length <= FLT_MAX && std::isfinite(e.midX) && std::isfinite(e.midY);
    }

    // The visibility of P from Q in closed form: P's ends project onto Q's line |P| Ca apart, and
    // their midpoint lands (mP - mQ) . uQ from Q's midpoint. The exact measure projects in single
    // precision, whose rounding grows with the size of the coordinates, hence the slack.
    double visibilityBound(const Summary& P, const Summary& Q, double angle, double dx, double dy) const {
        const double span = double(P.length) * angle;
        const double offset = std::fabs(dx * Q.unitX + dy * Q.unitY);
        const double slack = kVisibilitySlack * largestCoordinate_ / span;
        return 1.0 - 2.0 * offset / span + slack;
    }

    // The product of the four measures in double precision, given the angle measure and the
    // midpoint offset; a pair below the (slackened) threshold is out.
    bool mayReachThreshold(const Summary& P, const Summary& Q, double angle, double dx, double dy) const {
        const double visibility =
            std::min({1.0, visibilityBound(P, Q, angle, dx, dy), visibilityBound(Q, P, angle, -dx, -dy)});
        if (visibility < threshold_)
            return false;
        const double lp = P.length, lq = Q.length;
        const double average = 0.5 * (lp + lq);
        const double scale = 2.0 / (average / std::min(lp, lq) + std::max(lp, lq) / average);
        const double position = average / (average + std::sqrt(dx * dx + dy * dy));
        return angle * scale * position * visibility >= threshold_;
    }

    static double cellWidth(int order) { return std::ldexp(1.0, order + 1); }

    static std::int64_t cellCoordinate(double v, double width) {
        const double limit = 1e9;
        return std::int64_t(std::max(-limit, std::min(limit, std::floor(v / width))));
    }

    static std::uint64_t cellKey(std::int64_t x, std::int64_t y) {
        return (std::uint64_t(x) << 32) ^ (std::uint64_t(y) & 0xffffffffu);
    }

    void insert(const Summary& e) {
        const int order = std::ilogb(e.length);
        const double width = cellWidth(order);
        groups_[order][cellKey(cellCoordinate(e.midX, width), cellCoordinate(e.midY, width))].add(e);
    }

    void collect(const Summary& e, const Cells& cells, int order, double radius, double lo, double hi,
                 std::vector<int>& out) const {
        const double width = cellWidth(order);
        const std::int64_t x0 = cellCoordinate(e.midX - radius, width),
                           x1 = cellCoordinate(e.midX + radius, width);
        const std::int64_t y0 = cellCoordinate(e.midY - radius, width),
                           y1 = cellCoordinate(e.midY + radius, width);
        for (std::int64_t x = x0; x <= x1; ++x) {
            for (std::int64_t y = y0; y <= y1; ++y) {
                auto cell = cells.find(cellKey(x, y));
                if (cell == cells.end())
                    continue;
                // A cell lists its edges in ascending order: only the later ones count.
                const Members& members = cell->second;
                const size_t first = std::upper_bound(members.index.begin(), members.index.end(), e.index) -
                                     members.index.begin();
                screen(e, members, first, lo, hi);
                for (size_t k = first; k < members.index.size(); ++k) {
                    if (!passed_[k - first])
                        continue;
                    const Summary f = members.at(k);
                    const double dx = double(f.midX) - e.midX, dy = double(f.midY) - e.midY;
                    const double angle = std::fabs(double(e.unitX) * f.unitX + double(e.unitY) * f.unitY);
                    if (mayReachThreshold(e, f, angle, dx, dy))
                        out.push_back(f.index);
                }
            }
        }
    }

    // Marks the members from first on that pass every measure's own bound, in forms without
    // division (the visibilities multiplied out). Single precision suffices: the bounds carry a
    // slack far above its rounding.
    void screen(const Summary& e, const Members& members, size_t first, double lo, double hi) const {
        const size_t count = members.index.size() - first;
        passed_.resize(count);
        const float* length = members.length.data() + first;
        const float* midX = members.midX.data() + first;
        const float* midY = members.midY.data() + first;
        const float* unitX = members.unitX.data() + first;
        const float* unitY = members.unitY.data() + first;
        const float lower = float(lo), upper = float(hi), threshold = float(threshold_);
        const float reachFactor = float(0.5 * reach_ * 1.001), openness = float(1.0 - threshold_);
        const float tolerance = float(kVisibilitySlack * largestCoordinate_);
        const float eLength = e.length, eMidX = e.midX, eMidY = e.midY, eUnitX = e.unitX, eUnitY = e.unitY;
        int* passed = passed_.data();
        for (size_t k = 0; k < count; ++k) {
            const float dx = midX[k] - eMidX, dy = midY[k] - eMidY;
            const float angle = std::fabs(eUnitX * unitX[k] + eUnitY * unitY[k]);
            const float reach = (eLength + length[k]) * reachFactor;
            const float offsetOnMember = std::fabs(dx * unitX[k] + dy * unitY[k]);
            const float offsetOnEdge = std::fabs(dx * eUnitX + dy * eUnitY);
            passed[k] = (length[k] >= lower) & (length[k] <= upper) & (dx * dx + dy * dy <= reach * reach) &
                        (angle >= threshold) &
                        (2.0f * offsetOnMember <= eLength * angle * openness + tolerance) &
                        (2.0f * offsetOnEdge <= length[k] * angle * openness + tolerance);
        }
    }

    bool usable_ = false;
    double threshold_ = 0.0;
    double ratio_ = 0.0;
    double reach_ = 0.0;
    double largestCoordinate_ = 0.0;
    std::vector<Summary> summaries_;
    std::unordered_map<int, Cells> groups_;
    mutable std::vector<int> passed_;
};

// ---- Bundling state ----------------------------------------------------------------------------

// What one pair needs in every iteration, worked out once.
struct PairTerm {
    int p;
    int q;
    float compatibility;
    bool inOrder;
};

#if defined(EDGE_BUNDLE_HAS_SSE2_KERNELS) && defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define EDGE_BUNDLE_HAS_AVX2_KERNELS 1
// Eight-lane forms of the attraction loops, for processors that have AVX2 (chosen at run time).
// They perform the same correctly rounded operations as the scalar code, lane by lane.
#pragma GCC push_options
#pragma GCC target("avx2")
namespace avx2 {

inline void attraction8(__m256 dx, __m256 dy, __m256 C, __m256& ax, __m256& ay) {
    const __m256 distance = _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy)));
    const __m256 valid =
        _mm256_and_ps(_mm256_cmp_ps(distance, _mm256_set1_ps(kMinAttractionDistance), _CMP_GE_OQ),
                      _mm256_cmp_ps(distance, _mm256_set1_ps(FLT_MAX), _CMP_LE_OQ));
    const __m256 factor = _mm256_div_ps(C, distance);
    ax = _mm256_and_ps(valid, _mm256_mul_ps(dx, factor));
    ay = _mm256_and_ps(valid, _mm256_mul_ps(dy, factor));
}

// Edges of at least 8 B points: 8 B points of P at a time against every partner of the run.
template <int B>
void attractRunByBlocks(const float* points, float* forces, int n, const PairTerm* begin,
                        const PairTerm* end) {
    static const __m256i orders[2] = {_mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0),
                                      _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)};
    const size_t block = 2 * size_t(n);
    const float* px = points + begin->p * block;
    float* fpx = forces + begin->p * block;
    for (int c = 0; c < n; c += 8 * B) {
        __m256 pX[B], pY[B], sumX[B], sumY[B];
        for (int b = 0; b < B; ++b) {
            pX[b] = _mm256_loadu_ps(px + c + 8 * b);
            pY[b] = _mm256_loadu_ps(px + n + c + 8 * b);
            sumX[b] = _mm256_loadu_ps(fpx + c + 8 * b);
            sumY[b] = _mm256_loadu_ps(fpx + n + c + 8 * b);
        }
        for (const PairTerm* term = begin; term != end; ++term) {
            const __m256i order = orders[term->inOrder];
            const __m256 C = _mm256_set1_ps(term->compatibility);
            for (int b = 0; b < B; ++b) {
                const int q = term->inOrder ? c + 8 * b : n - 8 - c - 8 * b;
                const float* qx = points + term->q * block + q;
                float* fqx = forces + term->q * block + q;
                const __m256 qX = _mm256_permutevar8x32_ps(_mm256_loadu_ps(qx), order);
                const __m256 qY = _mm256_permutevar8x32_ps(_mm256_loadu_ps(qx + n), order);
                __m256 ax, ay;
                attraction8(_mm256_sub_ps(qX, pX[b]), _mm256_sub_ps(qY, pY[b]), C, ax, ay);
                sumX[b] = _mm256_add_ps(sumX[b], ax);
                sumY[b] = _mm256_add_ps(sumY[b], ay);
                _mm256_storeu_ps(fqx,
                                 _mm256_sub_ps(_mm256_loadu_ps(fqx), _mm256_permutevar8x32_ps(ax, order)));
                _mm256_storeu_ps(
                    fqx + n, _mm256_sub_ps(_mm256_loadu_ps(fqx + n), _mm256_permutevar8x32_ps(ay, order)));
            }
        }
        for (int b = 0; b < B; ++b) {
            _mm256_storeu_ps(fpx + c + 8 * b, sumX[b]);
            _mm256_storeu_ps(fpx + n + c + 8 * b, sumY[b]);
        }
    }
}

// Edges of four points: the four points of P against two partners per vector. Returns where the
// partners that did not fill a vector begin; the caller adds those one by one.
const PairTerm* attractRunOfFours(const float* points, float* forces, const PairTerm* begin,
                                  const PairTerm* end) {
    const int n = 4, block = 8;
    // Lane order per combination of the two partners' directions.
    static const __m256i orders[2][2] = {
        {_mm256_setr_epi32(3, 2, 1, 0, 7, 6, 5, 4), _mm256_setr_epi32(3, 2, 1, 0, 4, 5, 6, 7)},
        {_mm256_setr_epi32(0, 1, 2, 3, 7, 6, 5, 4), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)}};
    const float* px = points + begin->p * block;
    float* fpx = forces + begin->p * block;
    const __m256 pX = _mm256_setr_m128(_mm_loadu_ps(px), _mm_loadu_ps(px));
    const __m256 pY = _mm256_setr_m128(_mm_loadu_ps(px + n), _mm_loadu_ps(px + n));
    __m128 sumX = _mm_loadu_ps(fpx), sumY = _mm_loadu_ps(fpx + n);
    const PairTerm* term = begin;
    for (; term + 2 <= end; term += 2) {
        const float* q0 = points + term[0].q * block;
        const float* q1 = points + term[1].q * block;
        const __m256i order = orders[term[0].inOrder][term[1].inOrder];
        const __m256 qX =
            _mm256_permutevar8x32_ps(_mm256_setr_m128(_mm_loadu_ps(q0), _mm_loadu_ps(q1)), order);
        const __m256 qY =
            _mm256_permutevar8x32_ps(_mm256_setr_m128(_mm_loadu_ps(q0 + n), _mm_loadu_ps(q1 + n)), order);
        const __m256 C =
            _mm256_setr_m128(_mm_set1_ps(term[0].compatibility), _mm_set1_ps(term[1].compatibility));
        __m256 ax, ay;
        attraction8(_mm256_sub_ps(qX, pX), _mm256_sub_ps(qY, pY), C, ax, ay);
        sumX = _mm_add_ps(_mm_add_ps(sumX, _mm256_castps256_ps128(ax)), _mm256_extractf128_ps(ax, 1));
        sumY = _mm_add_ps(_mm_add_ps(sumY, _mm256_castps256_ps128(ay)), _mm256_extractf128_ps(ay, 1));
        ax = _mm256_permutevar8x32_ps(ax, order);
        ay = _mm256_permutevar8x32_ps(ay, order);
        float* f0 = forces + term[0].q * block;
        float* f1 = forces + term[1].q * block;
        _mm_storeu_ps(f0, _mm_sub_ps(_mm_loadu_ps(f0), _mm256_castps256_ps128(ax)));
        _mm_storeu_ps(f0 + n, _mm_sub_ps(_mm_loadu_ps(f0 + n), _mm256_castps256_ps128(ay)));
        _mm_storeu_ps(f1, _mm_sub_ps(_mm_loadu_ps(f1), _mm256_extractf128_ps(ax, 1)));
        _mm_storeu_ps(f1 + n, _mm_sub_ps(_mm_loadu_ps(f1 + n), _mm256_extractf128_ps(ay, 1)));
    }
    _mm_storeu_ps(fpx, sumX);
    _mm_storeu_ps(fpx + n, sumY);
    return term;
}

// The two floats at a followed by the two at b (__m64 may alias floats).
inline __m128 pairsOf(const float* a, const float* b) {
    const __m128 low = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(a));
    return _mm_loadh_pi(low, reinterpret_cast<const __m64*>(b));
}

// Subtracts the low two lanes of v from the floats at a and the high two from those at b.
inline void subtractPairs(float* a, float* b, __m128 v) {
    const __m128 both = _mm_sub_ps(pairsOf(a, b), v);
    _mm_storel_pi(reinterpret_cast<__m64*>(a), both);
    _mm_storeh_pi(reinterpret_cast<__m64*>(b), both);
}

// Edges of two points: the two points of P against four partners per vector, partner k in lanes
// 2k and 2k+1. Returns where the partners that did not fill a vector begin.
const PairTerm* attractRunOfTwos(const float* points, float* forces, const PairTerm* begin,
                                 const PairTerm* end) {
    const int block = 4;
    // Lane order per combination of the four partners' directions (bit k for partner k).
    struct Orders {
        alignas(32) int lanes[16][8];
        Orders() {
            for (int bits = 0; bits < 16; ++bits) {
                for (int k = 0; k < 4; ++k) {
                    const bool inOrder = bits & (1 << k);
                    lanes[bits][2 * k] = 2 * k + (inOrder ? 0 : 1);
                    lanes[bits][2 * k + 1] = 2 * k + (inOrder ? 1 : 0);
                }
            }
        }
    };
    static const Orders orders;
    const float* px = points + begin->p * block;
    float* fpx = forces + begin->p * block;
    const __m256 pX = _mm256_setr_ps(px[0], px[1], px[0], px[1], px[0], px[1], px[0], px[1]);
    const __m256 pY = _mm256_setr_ps(px[2], px[3], px[2], px[3], px[2], px[3], px[2], px[3]);
    __m128 sumX = _mm_setr_ps(fpx[0], fpx[1], 0.0f, 0.0f), sumY = _mm_setr_ps(fpx[2], fpx[3], 0.0f, 0.0f);
    const PairTerm* term = begin;
    for (; term + 4 <= end; term += 4) {
        const float* q[4];
        float* f[4];
        int bits = 0;
        for (int k = 0; k < 4; ++k) {
            q[k] = points + term[k].q * block;
            f[k] = forces + term[k].q * block;
            bits |= int(term[k].inOrder) << k;
        }
        const __m256i order = _mm256_load_si256(reinterpret_cast<const __m256i*>(orders.lanes[bits]));
        const __m256 qX =
            _mm256_permutevar8x32_ps(_mm256_setr_m128(pairsOf(q[0], q[1]), pairsOf(q[2], q[3])), order);
        const __m256 qY = _mm256_permutevar8x32_ps(
            _mm256_setr_m128(pairsOf(q[0] + 2, q[1] + 2), pairsOf(q[2] + 2, q[3] + 2)), order);
        const __m256 C = _mm256_setr_ps(term[0].compatibility, term[0].compatibility, term[1].compatibility,
                                        term[1].compatibility, term[2].compatibility, term[2].compatibility,
                                        term[3].compatibility, term[3].compatibility);
        __m256 ax, ay;
        attraction8(_mm256_sub_ps(qX, pX), _mm256_sub_ps(qY, pY), C, ax, ay);
        const __m128 lowX = _mm256_castps256_ps128(ax), highX = _mm256_extractf128_ps(ax, 1);
        const __m128 lowY = _mm256_castps256_ps128(ay), highY = _mm256_extractf128_ps(ay, 1);
        sumX = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_add_ps(sumX, lowX), _mm_movehl_ps(lowX, lowX)), highX),
                          _mm_movehl_ps(highX, highX));
        sumY = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_add_ps(sumY, lowY), _mm_movehl_ps(lowY, lowY)), highY),
                          _mm_movehl_ps(highY, highY));
        ax = _mm256_permutevar8x32_ps(ax, order);
        ay = _mm256_permutevar8x32_ps(ay, order);
        subtractPairs(f[0], f[1], _mm256_castps256_ps128(ax));
        subtractPairs(f[2], f[3], _mm256_extractf128_ps(ax, 1));
        subtractPairs(f[0] + 2, f[1] + 2, _mm256_castps256_ps128(ay));
        subtractPairs(f[2] + 2, f[3] + 2, _mm256_extractf128_ps(ay, 1));
    }
    alignas(16) float x[4], y[4];
    _mm_store_ps(x, sumX);
    _mm_store_ps(y, sumY);
    fpx[0] = x[0];
    fpx[1] = x[1];
    fpx[2] = y[0];
    fpx[3] = y[1];
    return term;
}

}  // namespace avx2
#pragma GCC pop_options
#endif

// The subdivision points and forces of all edges in one cycle, in flat arrays: every edge holds the
// same number n of points, and edge e owns the block [2ne, 2n(e+1)) of each array, its n x
// coordinates followed by its n y coordinates.
class PointField {
public:
    PointField(const std::vector<EBEdge>& edges, const std::vector<char>& moving)
        : edgeCount_(int(edges.size())), moving_(moving) {
        for (const EBEdge& e : edges) {
            sources_.push_back(e.source);
            targets_.push_back(e.target);
            lengths_.push_back(length(e));
        }
    }

    void subdivide() {
        const int m = n_;
        const int doubled = m == 0 ? 1 : 2 * m;
        std::vector<vec2f> old(m), fresh(doubled);
        std::vector<float> points(size_t(edgeCount_) * 2 * doubled);
        for (int e = 0; e < edgeCount_; ++e) {
            for (int i = 0; i < m; ++i)
                old[i] = point(e, i);
            subdividePolyline(sources_[e], targets_[e], old.data(), m, fresh.data());
            float* block = &points[size_t(e) * 2 * doubled];
            for (int i = 0; i < doubled; ++i) {
                block[i] = fresh[i].x;
                block[doubled + i] = fresh[i].y;
            }
        }
        n_ = doubled;
        points_.swap(points);
        forces_.assign(points_.size(), 0.0f);
    }

    void addSpringForces(const float& K) {
        const int n = n_;
        for (int e = 0; e < edgeCount_; ++e) {
            if (!moving_[e])
                continue;
            const float k = springConstant(K, lengths_[e], n);
            const float* x = xs(e);
            const float* y = x + n;
            float* fx = fxs(e);
            float* fy = fx + n;
            for (int i = 0; i < n; ++i) {
                const float prevX = i == 0 ? sources_[e].x : x[i - 1];
                const float prevY = i == 0 ? sources_[e].y : y[i - 1];
                const float nextX = i == n - 1 ? targets_[e].x : x[i + 1];
                const float nextY = i == n - 1 ? targets_[e].y : y[i + 1];
                fx[i] += springComponent(prevX, x[i], nextX, k);
                fy[i] += springComponent(prevY, y[i], nextY, k);
            }
        }
    }

    void addGravitationalForces(const vec2f& centre, const float& exponent) {
        for (int e = 0; e < edgeCount_; ++e) {
            if (!moving_[e])
                continue;
            for (int i = 0; i < n_; ++i) {
                vec2f force;
                if (gravityForce(point(e, i), centre, exponent, force)) {
                    fxs(e)[i] += force.x;
                    fxs(e)[n_ + i] += force.y;
                }
            }
        }
    }

    // Adds the attraction of every pair. Each force sums its terms in the same order as when the
    // pairs are visited one by one in list order, so the result is the same to the last bit: the
    // list is ordered by first edge, and within the run of pairs sharing a first edge P every
    // partner occurs once, so P's forces may take the whole run point by point, with the running
    // sums held in registers. The vector forms cover whole vectors of partners and leave the rest
    // of a run to the point-by-point form.
    void addAttractions(const std::vector<PairTerm>& terms, const std::vector<size_t>& runs) {
        for (size_t r = 0; r + 1 < runs.size(); ++r) {
            const PairTerm* begin = terms.data() + runs[r];
            const PairTerm* end = terms.data() + runs[r + 1];
            const PairTerm* rest = attractRunInVectors(begin, end);
            for (; rest != end; ++rest) {
                for (int c = 0; c < n_; ++c)
                    attractPoints(*rest, c);
            }
        }
    }

    void applyForces(const float& step) {
        for (size_t i = 0; i < points_.size(); ++i)
            points_[i] += step * forces_[i];
        std::fill(forces_.begin(), forces_.end(), 0.0f);
    }

    void writePoints(std::vector<EBEdge>& edges) const {
        for (int e = 0; e < edgeCount_; ++e) {
            edges[e].points.resize(n_);
            for (int i = 0; i < n_; ++i)
                edges[e].points[i] = point(e, i);
        }
    }

private:
    float* xs(int e) { return &points_[size_t(e) * 2 * n_]; }
    float* fxs(int e) { return &forces_[size_t(e) * 2 * n_]; }
    vec2f point(int e, int i) const {
        const size_t base = size_t(e) * 2 * n_;
        return makeVec2f(points_[base + i], points_[base + n_ + i]);
    }

#if defined(EDGE_BUNDLE_HAS_AVX2_KERNELS)
    static bool hasAvx2() {
        static const bool supported = __builtin_cpu_supports("avx2");
        return supported;
    }
#endif

    int partner(const PairTerm& term, int c) const {
        return term.inOrder ? c : n_ - 1 - c;
    }

    void attractPoints(const PairTerm& term, int c) {
        const int q = partner(term, c);
        const float dx = xs(term.q)[q] - xs(term.p)[c], dy = xs(term.q)[n_ + q] - xs(term.p)[n_ + c];
        const float distance = std::sqrt(dx * dx + dy * dy);
        const float ax = attractionComponent(dx, distance, term.compatibility);
        const float ay = attractionComponent(dy, distance, term.compatibility);
        fxs(term.p)[c] += ax;
        fxs(term.p)[n_ + c] += ay;
        fxs(term.q)[q] -= ax;
        fxs(term.q)[n_ + q] -= ay;
    }

    // Returns where the partners that the vector forms left begin.
    const PairTerm* attractRunInVectors(const PairTerm* begin, [[maybe_unused]] const PairTerm* end) {
#if defined(EDGE_BUNDLE_HAS_AVX2_KERNELS)
        if (n_ >= 2 && hasAvx2()) {
            float* points = points_.data();
            float* forces = forces_.data();
            if (n_ == 2)
                return avx2::attractRunOfTwos(points, forces, begin, end);
            if (n_ == 4)
                return avx2::attractRunOfFours(points, forces, begin, end);
            if (n_ == 8)
                avx2::attractRunByBlocks<1>(points, forces, n_, begin, end);
            else
                avx2::attractRunByBlocks<2>(points, forces, n_, begin, end);
            return end;
        }
#endif
#if defined(EDGE_BUNDLE_HAS_SSE2_KERNELS)
        if (n_ == 1)
            return attractRunOfOnes(begin, end);
#endif
        return begin;
    }

#if defined(EDGE_BUNDLE_HAS_SSE2_KERNELS)
    // Four lanes of attractionComponent; sqrt and division are correctly rounded, as in the scalar.
    static void attraction4(__m128 dx, __m128 dy, __m128 C, __m128& ax, __m128& ay) {
        const __m128 distance = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)));
        const __m128 valid = _mm_and_ps(_mm_cmpge_ps(distance, _mm_set1_ps(kMinAttractionDistance)),
                                        _mm_cmple_ps(distance, _mm_set1_ps(FLT_MAX)));
        const __m128 factor = _mm_div_ps(C, distance);
        ax = _mm_and_ps(valid, _mm_mul_ps(dx, factor));
        ay = _mm_and_ps(valid, _mm_mul_ps(dy, factor));
    }

    // Edges of one point: P's point against four partners per vector.
    const PairTerm* attractRunOfOnes(const PairTerm* begin, const PairTerm* end) {
        const __m128 pX = _mm_set1_ps(points_[begin->p * 2]), pY = _mm_set1_ps(points_[begin->p * 2 + 1]);
        float sumX = forces_[begin->p * 2], sumY = forces_[begin->p * 2 + 1];
        const PairTerm* term = begin;
        for (; term + 4 <= end; term += 4) {
            const float* q[4];
            for (int k = 0; k < 4; ++k)
                q[k] = &points_[term[k].q * 2];
            const __m128 C = _mm_setr_ps(term[0].compatibility, term[1].compatibility, term[2].compatibility,
                                         term[3].compatibility);
            __m128 vx, vy;
            attraction4(_mm_sub_ps(_mm_setr_ps(q[0][0], q[1][0], q[2][0], q[3][0]), pX),
                        _mm_sub_ps(_mm_setr_ps(q[0][1], q[1][1], q[2][1], q[3][1]), pY), C, vx, vy);
            alignas(16) float ax[4], ay[4];
            _mm_store_ps(ax, vx);
            _mm_store_ps(ay, vy);
            for (int k = 0; k < 4; ++k) {
                sumX += ax[k];
                sumY += ay[k];
                forces_[term[k].q * 2] -= ax[k];
                forces_[term[k].q * 2 + 1] -= ay[k];
            }
        }
        forces_[begin->p * 2] = sumX;
        forces_[begin->p * 2 + 1] = sumY;
        return term;
    }
#endif

    int edgeCount_;
    int n_ = 0;
    std::vector<char> moving_;
    std::vector<vec2f> sources_, targets_;
    std::vector<float> lengths_;
    std::vector<float> points_, forces_;
};

std::vector<char> movingEdges(const std::vector<EBEdge>& edges, const float& K) {
    const float shortest = std::max(kMinMovingLengthPerK * K, kMinMovingLength);
    std::vector<char> moving;
    for (const EBEdge& e : edges) {
        const float L = length(e);
        moving.push_back(L > shortest && L <= FLT_MAX);
    }
    return moving;
}

std::vector<PairTerm> pairTerms(const std::vector<EBEdge>& edges, const std::vector<EBCompatiblePair>& pairs,
                                const std::vector<char>& moving) {
    std::vector<PairTerm> terms;
    terms.reserve(pairs.size());
    for (const EBCompatiblePair& pair : pairs) {
        if (moving[pair.i] && moving[pair.j])
            terms.push_back(
                {pair.i, pair.j, pair.compatibility, pointsPairInOrder(edges[pair.i], edges[pair.j])});
    }
    return terms;
}

// Where each run of pairs sharing the first edge starts, and the end of the list.
std::vector<size_t> runsOfFirstEdge(const std::vector<PairTerm>& terms) {
    std::vector<size_t> runs;
    for (size_t k = 0; k < terms.size(); ++k) {
        if (k == 0 || terms[k].p != terms[k - 1].p)
            runs.push_back(k);
    }
    runs.push_back(terms.size());
    return runs;
}

void bundle(std::vector<EBEdge>& edges, const float& K, const vec2f* centre, const float& exponent,
            const float& threshold, const float& s) {
    for (EBEdge& e : edges) {
        e.points.clear();
        e.forces.clear();
    }
    std::vector<EBCompatiblePair> pairs;
    build_compatibility_lists(edges, threshold, pairs);

    vec2f c;
    float scale;
    map_points(c, scale, edges);
    const vec2f gravityCentre = centre ? (*centre - c) / scale : makeVec2f(0.0f, 0.0f);

    const std::vector<char> moving = movingEdges(edges, K);
    const std::vector<PairTerm> terms = pairTerms(edges, pairs, moving);
    const std::vector<size_t> runs = runsOfFirstEdge(terms);
    PointField field(edges, moving);
    float step = kFirstStep;
    int iterations = kFirstIterationCount;
    for (int cycle = 0; cycle < kCycleCount; ++cycle) {
        field.subdivide();
        for (int iteration = 0; iteration < iterations; ++iteration) {
            field.addSpringForces(K);
            if (centre)
                field.addGravitationalForces(gravityCentre, exponent);
            field.addAttractions(terms, runs);
            field.applyForces(step);
        }
        iterations = int(float(iterations) * kIterationDecay);
        step = 0.5f * step;
    }
    field.writePoints(edges);

    std::vector<float> kernel;
    compute_gaussian_kernel(kernel);
    for (EBEdge& e : edges) {
        smoothing(e, kernel);
        straightening(e, s);
    }
    unmap_points(edges, c, scale);
}

}  // namespace

EBEdge makeEBEdge(const vec2f& source, const vec2f& target) {
    EBEdge e;
    e.source = source;
    e.target = target;
    return e;
}

void edgeBundle(std::vector<EBEdge>& edges, const float& K, const float& threshold, const float& s) {
    bundle(edges, K, nullptr, 0.0f, threshold, s);
}

void edgeBundle(std::vector<EBEdge>& edges, const float& K, const vec2f& centre, const float& exponent,
                const float& threshold, const float& s) {
    bundle(edges, K, &centre, exponent, threshold, s);
}

vec2f mid_point(const EBEdge& e) {
    return 0.5f * (e.source + e.target);
}

float length(const EBEdge& e) {
    return length(e.target - e.source);
}

vec2f project(const vec2f& p, const EBEdge& Q) {
    return projectOnto(p, lineOf(Q));
}

float edge_visibility(const EBEdge& P, const EBEdge& Q) {
    return visibilityFrom(P.source, P.target, lineOf(Q));
}

float angle_compatilibity(const EBEdge& P, const EBEdge& Q) {
    return angleMeasure(normalize(P.target - P.source), normalize(Q.target - Q.source));
}

float scale_compatibility(const EBEdge& P, const EBEdge& Q) {
    return scaleMeasure(length(P), length(Q));
}

float position_compatibility(const EBEdge& P, const EBEdge& Q) {
    return positionMeasure(length(P), length(Q), mid_point(P), mid_point(Q));
}

float visibility_compability(const EBEdge& P, const EBEdge& Q) {
    return std::min(edge_visibility(P, Q), edge_visibility(Q, P));
}

void build_compatibility_lists(std::vector<EBEdge>& edges, const float& threshold,
                               std::vector<EBCompatiblePair>& out) {
    const int N = int(edges.size());
    CandidateIndex index(edges, threshold);
    std::vector<EdgeGeometry> geometries;
    for (const EBEdge& e : edges)
        geometries.push_back(geometryOf(e));
    std::vector<int> candidates;
    for (int i = 0; i < N; ++i) {
        if (index.usable()) {
            index.candidates(i, candidates);
        } else {
            candidates.clear();
            for (int j = i + 1; j < N; ++j)
                candidates.push_back(j);
        }
        for (int j : candidates) {
            const float C = compatibility(geometries[i], geometries[j]);
            if (C >= threshold)
                out.push_back({i, j, C});
        }
    }
}

void map_points(vec2f& c, float& scale, std::vector<EBEdge>& edges) {
    c = makeVec2f(0.0f, 0.0f);
    scale = 1.0f;
    if (edges.empty())
        return;
    const float ends = float(2 * edges.size());
    for (const EBEdge& e : edges)
        c += e.source + e.target;
    c *= 1.0f / ends;
    float squares = 0.0f;
    for (EBEdge& e : edges) {
        e.source -= c;
        e.target -= c;
        squares += e.source * e.source + e.target * e.target;
    }
    scale = std::sqrt(squares) / ends;
    // Ends that all coincide leave nothing to normalise; a unit scale keeps the mapping invertible.
    if (!(scale > 0.0f) || !(scale <= FLT_MAX))
        scale = 1.0f;
    const float inverse = 1.0f / scale;
    for (EBEdge& e : edges) {
        e.source *= inverse;
        e.target *= inverse;
    }
}

void unmap_points(std::vector<EBEdge>& edges, const vec2f& c, const float& scale) {
    for (EBEdge& e : edges) {
        e.source = e.source * scale + c;
        e.target = e.target * scale + c;
        for (vec2f& p : e.points)
            p = p * scale + c;
    }
}

void subdivide(EBEdge& e) {
    const int m = int(e.points.size());
    std::vector<vec2f> fresh(m == 0 ? 1 : 2 * m);
    subdividePolyline(e.source, e.target, e.points.data(), m, fresh.data());
    e.points.swap(fresh);
    e.forces.resize(e.points.size(), makeVec2f(0.0f, 0.0f));
}

void add_spring_forces(EBEdge& e, const float& K) {
    const int n = int(e.points.size());
    const float k = springConstant(K, length(e), n);
    if (!std::isfinite(k))
        return;
    for (int i = 0; i < n; ++i) {
        const vec2f& prev = i == 0 ? e.source : e.points[i - 1];
        const vec2f& next = i == n - 1 ? e.target : e.points[i + 1];
        e.forces[i].x += springComponent(prev.x, e.points[i].x, next.x, k);
        e.forces[i].y += springComponent(prev.y, e.points[i].y, next.y, k);
    }
}

void add_electrostatic_forces(std::vector<EBEdge>& edges, const EBCompatiblePair& pair) {
    EBEdge& P = edges[pair.i];
    EBEdge& Q = edges[pair.j];
    const int n = int(std::min(P.points.size(), Q.points.size()));
    const bool inOrder = pointsPairInOrder(P, Q);
    for (int c = 0; c < n; ++c) {
        const int q = inOrder ? c : n - 1 - c;
        const vec2f d = Q.points[q] - P.points[c];
        const float distance = length(d);
        const vec2f a = makeVec2f(attractionComponent(d.x, distance, pair.compatibility),
                                  attractionComponent(d.y, distance, pair.compatibility));
        P.forces[c] += a;
        Q.forces[q] -= a;
    }
}

void add_gravitational_forces(EBEdge& e, const vec2f& centre, const float& exponent) {
    for (size_t i = 0; i < e.points.size(); ++i) {
        vec2f force;
        if (gravityForce(e.points[i], centre, exponent, force))
            e.forces[i] += force;
    }
}

void apply_forces(EBEdge& e, const float& step) {
    for (size_t i = 0; i < e.points.size(); ++i) {
        e.points[i] += step * e.forces[i];
        e.forces[i] = makeVec2f(0.0f, 0.0f);
    }
}

void compute_gaussian_kernel(std::vector<float>& kernel) {
    const float sigma = 1.0f;
    const int halfWidth = int(3.0 * std::ceil(sigma));
    kernel.resize(halfWidth + 1);
    const float factor = 1.0f / (std::sqrt(6.2831855f) * sigma);
    for (int j = 0; j <= halfWidth; ++j) {
        const float exponent = -float(j * j) / (2.0f * sigma * sigma);
        kernel[j] = float(double(factor) * std::exp(double(exponent)));
    }
}

void smoothing(EBEdge& e, std::vector<float>& kernel) {
    const int n = int(e.points.size());
    for (int c = 0; c < n; ++c) {
        vec2f sum = kernel[0] * e.points[c];
        float weight = kernel[0];
        for (int i = 1; i < int(kernel.size()); ++i) {
            if (c - i < -1 || c + i > n)
                break;
            const vec2f& a = c - i == -1 ? e.source : e.points[c - i];
            const vec2f& b = c + i == n ? e.target : e.points[c + i];
            sum += kernel[i] * (a + b);
            weight += 2.0f * kernel[i];
        }
        e.points[c] = sum / weight;
    }
}

void straightening(EBEdge& e, const float& s) {
    if (double(s) < 1e-6)
        return;
    const vec2f d = (e.target - e.source) / float(e.points.size() + 1);
    vec2f line = e.source;
    for (vec2f& p : e.points) {
        line += d;
        p = (1.0f - s) * p + s * line;
    }
}

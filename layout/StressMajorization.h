#ifndef MOXVIEW_LAYOUT_STRESSMAJORIZATION_H
#define MOXVIEW_LAYOUT_STRESSMAJORIZATION_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "ConjugateGraident.h"
#include "MatrixData.h"

// Stress majorization: nodes are placed so that their Euclidean distances approach their graph
// distances, by repeatedly minimising a quadratic majorant of the stress (one Laplacian solve per
// coordinate and step). Matrices are row-pointer arrays: D and the weights are n x n, X is dim x n
// (row d holds coordinate d of every node).

const int kStressMajorizationIterations = 200;

template <class T>
T distance(T** X, int const& dim, int const& i, int const& j) {
    T sum = 0;
    for (int k = 0; k < dim; ++k) {
        const T diff = X[k][i] - X[k][j];
        sum += diff * diff;
    }
    return std::sqrt(sum);
}

// Coincident nodes have no direction to push each other in; they contribute nothing for that step.
template <class T>
T minimumSeparation() {
    T threshold = static_cast<T>(1e-5);
    if (static_cast<double>(threshold) <= 1e-5) {
        threshold = std::nextafter(threshold, std::numeric_limits<T>::infinity());
    }
    return threshold;  // the smallest T strictly above 1e-5 in double
}

template <class T>
void updateLz(T** Lz, T** Lw, T** D, T** X, int const& dim, int const& n) {
    const T threshold = minimumSeparation<T>();
    for (int i = 0; i < n; ++i) {
        double diagonal = 0.0;
        for (int j = 0; j < n; ++j) {
            if (j == i) {
                continue;
            }
            const T delta = distance(X, dim, i, j);
            Lz[i][j] = (delta >= threshold && Lw[i][j] != T(0)) ? Lw[i][j] * D[i][j] / delta : T(0);
            diagonal -= Lz[i][j];
        }
        Lz[i][i] = static_cast<T>(diagonal);
    }
}

// All-pairs shortest paths in place; the diagonal becomes the shortest cycle through the node
// when that is shorter than the given value.
template <class T>
void floydWarshall(T** D, int n) {
    for (int k = 0; k < n; ++k) {
        const T* rowK = D[k];
        for (int i = 0; i < n; ++i) {
            T* rowI = D[i];
            const T dik = rowI[k];
            for (int j = 0; j < n; ++j) {
                const T s = dik + rowK[j];
                if (s < rowI[j]) {
                    rowI[j] = s;
                }
            }
        }
    }
}

// When every edge has length 1 and every other pair carries one common "no edge" value of at
// least n - 1, breadth-first search from each node gives exactly the Floyd-Warshall result in
// O(n (n + m)) instead of O(n^3). Returns false, leaving D alone, for any other input.
template <class T>
bool unitShortestPaths(T** D, int n) {
    bool haveNoEdge = false;
    T noEdge = T(0);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const T d = D[i][j];
            if (d == T(1) || (i == j && d == T(0))) {
                continue;
            }
            if (!haveNoEdge) {
                noEdge = d;
                haveNoEdge = true;
            }
            if (!(d == noEdge)) {
                return false;
            }
        }
    }
    if (haveNoEdge && !(noEdge >= static_cast<T>(n - 1))) {
        return false;
    }

    // Out- and in-neighbours in compressed rows: the searches walk them n times.
    std::vector<int> outStart(n + 1, 0), inStart(n + 1, 0);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            if (i != j && D[i][j] == T(1)) {
                ++outStart[i + 1];
                ++inStart[j + 1];
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        outStart[i + 1] += outStart[i];
        inStart[i + 1] += inStart[i];
    }
    std::vector<int> out(outStart[n]), in(inStart[n]);
    std::vector<int> outFill(outStart.begin(), outStart.end() - 1),
        inFill(inStart.begin(), inStart.end() - 1);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            if (i != j && D[i][j] == T(1)) {
                out[outFill[i]++] = j;
                in[inFill[j]++] = i;
            }
        }
    }
    std::vector<int> hops(n), queue(n);
    for (int s = 0; s < n; ++s) {
        std::fill(hops.begin(), hops.end(), -1);
        hops[s] = 0;
        int head = 0, tail = 0;
        queue[tail++] = s;
        while (head < tail) {
            const int u = queue[head++];
            for (int e = outStart[u]; e < outStart[u + 1]; ++e) {
                const int v = out[e];
                if (hops[v] < 0) {
                    hops[v] = hops[u] + 1;
                    queue[tail++] = v;
                }
            }
        }
        for (int t = 0; t < n; ++t) {
            if (t != s && hops[t] > 0) {
                D[s][t] = static_cast<T>(hops[t]);
            }
        }
        for (int e = inStart[s]; e < inStart[s + 1]; ++e) {
            const int k = in[e];
            if (hops[k] >= 0) {
                D[s][s] = std::min(D[s][s], static_cast<T>(hops[k] + 1));
            }
        }
    }
    return true;
}

template <class T>
void shortestPaths(T** D, int n) {
    if (!unitShortestPaths(D, n)) {
        floydWarshall(D, n);
    }
}

// w / d^2, or 0 for a pair that must not pull: no path (a distance whose square overflows float,
// such as the customary 1e30) or a distance that is not positive.
template <class T>
T pairWeight(T w, T d) {
    const float single = static_cast<float>(d);
    if (!(d > T(0)) || !std::isfinite(single * single)) {
        return T(0);
    }
    return w / (d * d);
}

// Replaces the weights W by the weighted Laplacian with off-diagonal entries -w/d^2; each row sums
// to zero.
template <class T>
void weightedLaplacian(T** W, T** D, int n) {
    for (int i = 0; i < n; ++i) {
        double diagonal = 0.0;
        for (int j = 0; j < n; ++j) {
            if (j != i) {
                W[i][j] = -pairWeight(W[i][j], D[i][j]);
                diagonal -= W[i][j];
            }
        }
        W[i][i] = static_cast<T>(diagonal);
    }
}

// Sum over pairs i < j with a path of (|x_i - x_j| - d_ij)^2 / d_ij^2.
template <class T>
double layoutStress(T** D, T** X, int n, int dim) {
    double stress = 0.0;
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            const double w = pairWeight(1.0, static_cast<double>(D[i][j]));
            if (w > 0.0) {
                const double gap = static_cast<double>(distance(X, dim, i, j)) - D[i][j];
                stress += w * gap * gap;
            }
        }
    }
    return stress;
}

// Coordinates in [0, 100) in steps of 0.001; the same seed gives the same start.
template <class T>
void randomStart(T** X, int n, int dim, unsigned seed) {
    std::srand(seed);
    for (int d = 0; d < dim; ++d) {
        for (int i = 0; i < n; ++i) {
            X[d][i] = static_cast<T>(static_cast<float>(std::rand() % 100000) / 1000.0f);
        }
    }
}

template <class T>
void randomStart(T** X, int n, int dim) {
    randomStart(X, n, dim, static_cast<unsigned>(std::time(nullptr)));
}

namespace stress_detail {

// The smallest squared distance whose square root reaches the separation threshold, so that
// testing the square decides exactly as testing the distance would.
template <class T>
T squaredThreshold(T threshold) {
    T squared = threshold * threshold;
    while (std::sqrt(squared) < threshold) {
        squared = std::nextafter(squared, std::numeric_limits<T>::infinity());
    }
    for (T below = std::nextafter(squared, T(0)); std::sqrt(below) >= threshold;
         below = std::nextafter(squared, T(0))) {
        squared = below;
    }
    return squared;
}

// c holds squared distances on entry; on exit c[j] = K[j] / |x_i - x_j|, or 0 for coincident nodes.
template <class T>
void pullCoefficients(T* c, const T* K, int n, T minimumSquared) {
    for (int j = 0; j < n; ++j) {
        c[j] = c[j] >= minimumSquared ? K[j] / std::sqrt(c[j]) : T(0);
    }
}

// sum_j c[j] (x[j] - xi), accumulated in double.
template <class T>
double weightedDifferences(const T* c, const T* x, T xi, int n) {
    double sum = 0.0;
    for (int j = 0; j < n; ++j) {
        sum += static_cast<double>(c[j] * (x[j] - xi));
    }
    return sum;
}

// The same, and also subtracts each term from other[j]: for a symmetric K the pair's term enters
// row j with the opposite sign.
template <class T>
double weightedDifferencesAndScatter(const T* c, const T* x, T xi, double* other, int n) {
    double sum = 0.0;
    for (int j = 0; j < n; ++j) {
        const double term = static_cast<double>(c[j] * (x[j] - xi));
        sum += term;
        other[j] -= term;
    }
    return sum;
}

#if defined(__SSE2__)
// The loops below run over all pairs in every step. The compiler keeps a square root scalar (it
// may set errno), so they are written four lanes wide.
inline void pullCoefficients(float* c, const float* K, int n, float minimumSquared) {
    const __m128 minimum = _mm_set1_ps(minimumSquared);
    const __m128 half = _mm_set1_ps(0.5f), threeHalves = _mm_set1_ps(1.5f);
    int j = 0;
    for (; j + 4 <= n; j += 4) {
        const __m128 squared = _mm_loadu_ps(c + j);
        // The hardware estimate of 1/sqrt has 12 bits; one Newton step brings it to about 22.
        const __m128 estimate = _mm_rsqrt_ps(squared);
        const __m128 inverse = _mm_mul_ps(
            estimate,
            _mm_sub_ps(threeHalves, _mm_mul_ps(_mm_mul_ps(half, squared), _mm_mul_ps(estimate, estimate))));
        const __m128 pull = _mm_mul_ps(_mm_loadu_ps(K + j), inverse);
        _mm_storeu_ps(c + j, _mm_and_ps(_mm_cmpge_ps(squared, minimum), pull));
    }
    for (; j < n; ++j) {
        c[j] = c[j] >= minimumSquared ? K[j] / std::sqrt(c[j]) : 0.0f;
    }
}

inline double weightedDifferences(const float* c, const float* x, float xi, int n) {
    const __m128 origin = _mm_set1_ps(xi);
    __m128d s0 = _mm_setzero_pd(), s1 = _mm_setzero_pd();
    int j = 0;
    for (; j + 4 <= n; j += 4) {
        const __m128 term = _mm_mul_ps(_mm_loadu_ps(c + j), _mm_sub_ps(_mm_loadu_ps(x + j), origin));
        s0 = _mm_add_pd(s0, _mm_cvtps_pd(term));
        s1 = _mm_add_pd(s1, _mm_cvtps_pd(_mm_movehl_ps(term, term)));
    }
    double lanes[2];
    _mm_storeu_pd(lanes, _mm_add_pd(s0, s1));
    double sum = lanes[0] + lanes[1];
    for (; j < n; ++j) {
        sum += static_cast<double>(c[j] * (x[j] - xi));
    }
    return sum;
}

inline double weightedDifferencesAndScatter(const float* c, const float* x, float xi, double* other, int n) {
    const __m128 origin = _mm_set1_ps(xi);
    __m128d s0 = _mm_setzero_pd(), s1 = _mm_setzero_pd();
    int j = 0;
    for (; j + 4 <= n; j += 4) {
        const __m128 term = _mm_mul_ps(_mm_loadu_ps(c + j), _mm_sub_ps(_mm_loadu_ps(x + j), origin));
        const __m128d lo = _mm_cvtps_pd(term);
        const __m128d hi = _mm_cvtps_pd(_mm_movehl_ps(term, term));
        s0 = _mm_add_pd(s0, lo);
        s1 = _mm_add_pd(s1, hi);
        _mm_storeu_pd(other + j, _mm_sub_pd(_mm_loadu_pd(other + j), lo));
        _mm_storeu_pd(other + j + 2, _mm_sub_pd(_mm_loadu_pd(other + j + 2), hi));
    }
    double lanes[2];
    _mm_storeu_pd(lanes, _mm_add_pd(s0, s1));
    double sum = lanes[0] + lanes[1];
    for (; j < n; ++j) {
        const double term = static_cast<double>(c[j] * (x[j] - xi));
        sum += term;
        other[j] -= term;
    }
    return sum;
}
#endif

// c[j] = |x_i - x_(first + j)|^2 for j < length.
template <class T>
void squaredDistances(T** X, int dim, int i, int first, int length, T* c) {
    std::fill(c, c + length, T(0));
    for (int d = 0; d < dim; ++d) {
        const T* x = X[d] + first;
        const T xi = X[d][i];
        for (int j = 0; j < length; ++j) {
            const T diff = x[j] - xi;
            c[j] += diff * diff;
        }
    }
}

// One row of Lz X without storing Lz: Lz[i][j] = K[i][j] / |x_i - x_j| with K = Lw .* D, and
// since the row sums to zero, (Lz x)_i = sum_j Lz[i][j] (x_j - x_i).
template <class T>
void lzRowTimesX(const T* K, T** X, int n, int dim, int i, T minimumSquared, std::vector<T>& coefficient,
                 std::vector<std::vector<double>>& b) {
    T* c = coefficient.data();
    squaredDistances(X, dim, i, 0, n, c);
    pullCoefficients(c, K, n, minimumSquared);
    for (int d = 0; d < dim; ++d) {
        b[d][i] = weightedDifferences(c, X[d], X[d][i], n);
    }
}

// Lz X from the upper triangle of a symmetric K: each pair's distance and coefficient are
// computed once and serve both of its rows.
template <class T>
void lzTimesXSymmetric(T** K, T** X, int n, int dim, T minimumSquared, std::vector<T>& coefficient,
                       std::vector<std::vector<double>>& b) {
    for (int d = 0; d < dim; ++d) {
        std::fill(b[d].begin(), b[d].end(), 0.0);
    }
    T* c = coefficient.data();
    for (int i = 0; i + 1 < n; ++i) {
        const int first = i + 1, length = n - first;
        squaredDistances(X, dim, i, first, length, c);
        pullCoefficients(c, K[i] + first, length, minimumSquared);
        for (int d = 0; d < dim; ++d) {
            b[d][i] += weightedDifferencesAndScatter(c, X[d] + first, X[d][i], b[d].data() + first, length);
        }
    }
}

}  // namespace stress_detail

// Relative residual at which each Laplacian solve stops: the majorant only needs to be lowered,
// not minimised exactly, and the next step starts from this solution.
const double kMajorizationSolveTolerance = 1e-3;

// Runs the majorization steps on a prepared problem: D holds shortest-path distances and Lw the
// weighted Laplacian. Every connected part keeps the mean of its start coordinates.
template <class T>
void runMajorization(T** D, T** X, T** Lw, int n, int dim, int iterations) {
    if (n <= 0 || dim <= 0) {
        return;
    }
    // K = Lw .* D stands in for Lz, which is never stored: Lz[i][j] = K[i][j] / |x_i - x_j|.
    MatrixData<T> kMatrix(n, n);
    T** K = kMatrix.getMatrixPointer();
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            K[i][j] = (j == i || Lw[i][j] == T(0)) ? T(0) : Lw[i][j] * D[i][j];
        }
    }
    const cg::FloatingParts parts = cg::findFloatingParts(Lw, n);
    // Lw is symmetric exactly when K is (both come from W and D), which the usual undirected
    // input gives; then every pass reads only the upper triangles.
    const cg::SolveSettings settings{kMajorizationSolveTolerance, n,
                                     cg::isSymmetric(K, n) && cg::isSymmetric(Lw, n)};
    const T minimumSquared = stress_detail::squaredThreshold(minimumSeparation<T>());
    std::vector<T> coefficient(n);
    std::vector<std::vector<double>> b(dim, std::vector<double>(n)), x(dim, std::vector<double>(n));

    for (int iteration = 0; iteration < iterations; ++iteration) {
        if (settings.symmetric) {
            stress_detail::lzTimesXSymmetric(K, X, n, dim, minimumSquared, coefficient, b);
        } else {
            for (int i = 0; i < n; ++i) {
                stress_detail::lzRowTimesX(K[i], X, n, dim, i, minimumSquared, coefficient, b);
            }
        }
        for (int d = 0; d < dim; ++d) {
            std::copy(X[d], X[d] + n, x[d].begin());
        }
        cg::solveConjugateGradient(Lw, b, x, n, parts, settings);
        for (int d = 0; d < dim; ++d) {
            for (int i = 0; i < n; ++i) {
                X[d][i] = static_cast<T>(x[d][i]);
            }
        }
    }
}

// D: ideal distances in (pairs without an edge carry a value whose square overflows float, such
// as 1e30), shortest-path distances out. X: start coordinates unless random, layout out.
// W: pair weights in, weighted Laplacian out.
template <class T>
void stressMajorization(T** D, T** X, T** W, int const& n, int const& dim, bool const& random) {
    if (random) {
        randomStart(X, n, dim);
    }
    shortestPaths(D, n);
    weightedLaplacian(W, D, n);
    runMajorization(D, X, W, n, dim, kStressMajorizationIterations);
}

template <class T>
void stressMajorization(T** D, T** X, int const& n, int const& dim, bool const& random) {
    MatrixData<T> weights(n, n, T(1));
    stressMajorization(D, X, weights.getMatrixPointer(), n, dim, random);
}

// Maximum-entropy stress: the stress pull towards graph distances plus, over every pair, an
// entropy push of strength alpha that spreads the nodes (q >= 0 pushes, q < 0 pulls). Each sweep
// moves the nodes one after another, later nodes seeing the new places of earlier ones.
template <class T>
void maxentStressMajorization(T** D, T** X, int const& n, int const& dim, T const& alpha, T const& q,
                              bool const& random) {
    if (random) {
        randomStart(X, n, dim);
    }
    shortestPaths(D, n);
    const T threshold = minimumSeparation<T>();
    const T h = q >= T(0) ? alpha : -alpha;
    std::vector<double> rowWeight(n, 0.0);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            if (j != i) {
                rowWeight[i] += pairWeight(T(1), D[i][j]);
            }
        }
    }
    std::vector<double> moved(dim);
    for (int sweep = 0; sweep < kStressMajorizationIterations; ++sweep) {
        for (int i = 0; i < n; ++i) {
            // A node with no path to any other has nothing to balance the push against.
            if (rowWeight[i] <= 0.0) {
                continue;
            }
            std::fill(moved.begin(), moved.end(), 0.0);
            for (int j = 0; j < n; ++j) {
                if (j == i) {
                    continue;
                }
                const T delta = distance(X, dim, i, j);
                const double w = pairWeight(T(1), D[i][j]) / rowWeight[i];
                const bool apart = delta >= threshold;
                const double stretch = apart && w > 0.0 ? static_cast<double>(D[i][j]) / delta : 0.0;
                const double push =
                    apart ? h / rowWeight[i] / std::pow(static_cast<double>(delta), 2.0 + q) : 0.0;
                for (int d = 0; d < dim; ++d) {
                    const double away = static_cast<double>(X[d][i]) - X[d][j];
                    moved[d] += w * (X[d][j] + stretch * away) + push * away;
                }
            }
            for (int d = 0; d < dim; ++d) {
                X[d][i] = static_cast<T>(moved[d]);
            }
        }
    }
}

#endif

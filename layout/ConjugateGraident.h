#ifndef MOXVIEW_LAYOUT_CONJUGATEGRAIDENT_H
#define MOXVIEW_LAYOUT_CONJUGATEGRAIDENT_H

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Conjugate-gradient solver for the symmetric positive (semi-)definite systems of the stress layout.
// Matrices may be single precision; every sum is accumulated in double, because in float the
// rounding of long sums leaks residual into the null space of a graph Laplacian and the solve
// never settles.

namespace cg {

// Four independent partial sums keep the loop pipelined (and vectorisable) without reassociation
// flags; the products of float values are exact in double, so only the sums round, and finely.
template <class A, class B>
double dotProduct(const A* a, const B* b, int n) {
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        s0 += static_cast<double>(a[k]) * static_cast<double>(b[k]);
        s1 += static_cast<double>(a[k + 1]) * static_cast<double>(b[k + 1]);
        s2 += static_cast<double>(a[k + 2]) * static_cast<double>(b[k + 2]);
        s3 += static_cast<double>(a[k + 3]) * static_cast<double>(b[k + 3]);
    }
    for (; k < n; ++k) {
        s0 += static_cast<double>(a[k]) * static_cast<double>(b[k]);
    }
    return (s0 + s1) + (s2 + s3);
}

#if defined(__SSE2__)
// The product of a single-precision matrix row with a double vector is the inner loop of every
// solve; written out so that it runs two lanes wide with four independent sums.
inline double dotProduct(const float* a, const double* b, int n) {
    __m128d s0 = _mm_setzero_pd(), s1 = _mm_setzero_pd(), s2 = _mm_setzero_pd(), s3 = _mm_setzero_pd();
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        const __m128 a0 = _mm_loadu_ps(a + k);
        const __m128 a1 = _mm_loadu_ps(a + k + 4);
        s0 = _mm_add_pd(s0, _mm_mul_pd(_mm_cvtps_pd(a0), _mm_loadu_pd(b + k)));
        s1 = _mm_add_pd(s1, _mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(a0, a0)), _mm_loadu_pd(b + k + 2)));
        s2 = _mm_add_pd(s2, _mm_mul_pd(_mm_cvtps_pd(a1), _mm_loadu_pd(b + k + 4)));
        s3 = _mm_add_pd(s3, _mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(a1, a1)), _mm_loadu_pd(b + k + 6)));
    }
    double lanes[2];
    _mm_storeu_pd(lanes, _mm_add_pd(_mm_add_pd(s0, s1), _mm_add_pd(s2, s3)));
    double sum = lanes[0] + lanes[1];
    for (; k < n; ++k) {
        sum += static_cast<double>(a[k]) * b[k];
    }
    return sum;
}

// Two products of one row at once: the row is loaded and widened once for both vectors.
inline void dotProductPair(const float* a, const double* b0, const double* b1, int n, double& y0,
                           double& y1) {
    __m128d lo0 = _mm_setzero_pd(), hi0 = _mm_setzero_pd(), lo1 = _mm_setzero_pd(), hi1 = _mm_setzero_pd();
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        const __m128 a4 = _mm_loadu_ps(a + k);
        const __m128d lo = _mm_cvtps_pd(a4);
        const __m128d hi = _mm_cvtps_pd(_mm_movehl_ps(a4, a4));
        lo0 = _mm_add_pd(lo0, _mm_mul_pd(lo, _mm_loadu_pd(b0 + k)));
        hi0 = _mm_add_pd(hi0, _mm_mul_pd(hi, _mm_loadu_pd(b0 + k + 2)));
        lo1 = _mm_add_pd(lo1, _mm_mul_pd(lo, _mm_loadu_pd(b1 + k)));
        hi1 = _mm_add_pd(hi1, _mm_mul_pd(hi, _mm_loadu_pd(b1 + k + 2)));
    }
    double lanes0[2], lanes1[2];
    _mm_storeu_pd(lanes0, _mm_add_pd(lo0, hi0));
    _mm_storeu_pd(lanes1, _mm_add_pd(lo1, hi1));
    y0 = lanes0[0] + lanes0[1];
    y1 = lanes1[0] + lanes1[1];
    for (; k < n; ++k) {
        y0 += static_cast<double>(a[k]) * b0[k];
        y1 += static_cast<double>(a[k]) * b1[k];
    }
}

// Returns sum_k a[k] b[k] and adds a[k] * scale to y[k]: with a the part of a symmetric row right
// of the diagonal, one pass serves both the row and the column it mirrors.
inline double dotProductAndScatter(const float* a, const double* b, double scale, double* y, int n) {
    const __m128d factor = _mm_set1_pd(scale);
    __m128d lo = _mm_setzero_pd(), hi = _mm_setzero_pd();
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        const __m128 a4 = _mm_loadu_ps(a + k);
        const __m128d aLo = _mm_cvtps_pd(a4);
        const __m128d aHi = _mm_cvtps_pd(_mm_movehl_ps(a4, a4));
        lo = _mm_add_pd(lo, _mm_mul_pd(aLo, _mm_loadu_pd(b + k)));
        hi = _mm_add_pd(hi, _mm_mul_pd(aHi, _mm_loadu_pd(b + k + 2)));
        _mm_storeu_pd(y + k, _mm_add_pd(_mm_loadu_pd(y + k), _mm_mul_pd(aLo, factor)));
        _mm_storeu_pd(y + k + 2, _mm_add_pd(_mm_loadu_pd(y + k + 2), _mm_mul_pd(aHi, factor)));
    }
    double lanes[2];
    _mm_storeu_pd(lanes, _mm_add_pd(lo, hi));
    double sum = lanes[0] + lanes[1];
    for (; k < n; ++k) {
        sum += static_cast<double>(a[k]) * b[k];
        y[k] += static_cast<double>(a[k]) * scale;
    }
    return sum;
}
#endif

template <class T>
double dotProductAndScatter(const T* a, const double* b, double scale, double* y, int n) {
    double sum = 0.0;
    for (int k = 0; k < n; ++k) {
        sum += static_cast<double>(a[k]) * b[k];
        y[k] += static_cast<double>(a[k]) * scale;
    }
    return sum;
}

template <class T>
void dotProductPair(const T* a, const double* b0, const double* b1, int n, double& y0, double& y1) {
    y0 = dotProduct(a, b0, n);
    y1 = dotProduct(a, b1, n);
}

// Ap[c] = A p[c] for the listed columns, in one pass over the rows of A.
template <class T>
void multiplyColumns(T** A, const std::vector<std::vector<double>>& p, std::vector<std::vector<double>>& Ap,
                     const std::vector<int>& columns, int n) {
    const int count = static_cast<int>(columns.size());
    for (int j = 0; j < n; ++j) {
        int k = 0;
        for (; k + 2 <= count; k += 2) {
            const int c0 = columns[k], c1 = columns[k + 1];
            dotProductPair(A[j], p[c0].data(), p[c1].data(), n, Ap[c0][j], Ap[c1][j]);
        }
        if (k < count) {
            Ap[columns[k]][j] = dotProduct(A[j], p[columns[k]].data(), n);
        }
    }
}

// The same for a symmetric A, reading only the upper triangle: half the memory traffic, which is
// what bounds the product of a large matrix.
template <class T>
void multiplyColumnsSymmetric(T** A, const std::vector<std::vector<double>>& p,
                              std::vector<std::vector<double>>& Ap, const std::vector<int>& columns, int n) {
    for (int c : columns) {
        std::fill(Ap[c].begin(), Ap[c].end(), 0.0);
    }
    for (int i = 0; i < n; ++i) {
        const T* right = A[i] + i + 1;
        const int length = n - i - 1;
        for (int c : columns) {
            const double pi = p[c][i];
            Ap[c][i] += static_cast<double>(A[i][i]) * pi +
                        dotProductAndScatter(right, p[c].data() + i + 1, pi, Ap[c].data() + i + 1, length);
        }
    }
}

template <class T>
bool isSymmetric(T** A, int n) {
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            if (!(A[i][j] == A[j][i])) {
                return false;
            }
        }
    }
    return true;
}

// Connected parts of a symmetric matrix (joined by non-zero off-diagonal entries) on which the
// matrix is blind to a constant shift, i.e. every row of the part sums to zero, as in a Laplacian.
// Such a part makes the system singular; the solver keeps right-hand side and residual free of
// the part's mean so that the iteration stays in the solvable subspace.
struct FloatingParts {
    std::vector<int> partOf;  // part index of each row, -1 when the row belongs to no floating part
    int count = 0;
};

template <class T>
FloatingParts findFloatingParts(T** A, int n) {
    std::vector<int> component(n, -1);
    std::vector<int> stack;
    int components = 0;
    for (int seed = 0; seed < n; ++seed) {
        if (component[seed] >= 0) {
            continue;
        }
        component[seed] = components;
        stack.push_back(seed);
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            for (int j = 0; j < n; ++j) {
                if (component[j] < 0 && (A[i][j] != T(0) || A[j][i] != T(0))) {
                    component[j] = components;
                    stack.push_back(j);
                }
            }
        }
        ++components;
    }

    // A Laplacian row sums to zero only up to the rounding of its own sum.
    const double tolerance = 4.0 * n * std::numeric_limits<T>::epsilon();
    std::vector<bool> floating(components, true);
    for (int i = 0; i < n; ++i) {
        double sum = 0.0, magnitude = 0.0;
        for (int j = 0; j < n; ++j) {
            sum += A[i][j];
            magnitude += std::fabs(static_cast<double>(A[i][j]));
        }
        if (std::fabs(sum) > tolerance * magnitude) {
            floating[component[i]] = false;
        }
    }

    FloatingParts parts;
    parts.partOf.assign(n, -1);
    std::vector<int> index(components, -1);
    for (int i = 0; i < n; ++i) {
        const int c = component[i];
        if (!floating[c]) {
            continue;
        }
        if (index[c] < 0) {
            index[c] = parts.count++;
        }
        parts.partOf[i] = index[c];
    }
    return parts;
}

inline void removePartMeans(std::vector<double>& v, const FloatingParts& parts) {
    if (parts.count == 0) {
        return;
    }
    std::vector<double> sum(parts.count, 0.0);
    std::vector<int> members(parts.count, 0);
    const int n = static_cast<int>(v.size());
    for (int i = 0; i < n; ++i) {
        const int p = parts.partOf[i];
        if (p >= 0) {
            sum[p] += v[i];
            ++members[p];
        }
    }
    for (int p = 0; p < parts.count; ++p) {
        sum[p] /= members[p];
    }
    for (int i = 0; i < n; ++i) {
        const int p = parts.partOf[i];
        if (p >= 0) {
            v[i] -= sum[p];
        }
    }
}

struct SolveSettings {
    double relativeTolerance;  // stop when |r| <= relativeTolerance * |b| (b without part means)
    int maxIterations;
    bool symmetric;  // A equals its transpose, so products may read only its upper triangle
};

// Solves A x_c = b_c for several right-hand sides at once; each keeps its own recurrence, but
// they share every product with A, so the matrix streams through memory once per step.
// x holds the start values and receives the solutions. Returns the final squared residual norms.
template <class T>
std::vector<double> solveConjugateGradient(T** A, std::vector<std::vector<double>> b,
                                           std::vector<std::vector<double>>& x, int n,
                                           const FloatingParts& parts, const SolveSettings& settings) {
    const int count = static_cast<int>(b.size());
    std::vector<std::vector<double>> r(count, std::vector<double>(n)), p(count),
        Ap(count, std::vector<double>(n));
    auto multiply = [&](const std::vector<std::vector<double>>& v, const std::vector<int>& columns) {
        if (settings.symmetric) {
            multiplyColumnsSymmetric(A, v, Ap, columns, n);
        } else {
            multiplyColumns(A, v, Ap, columns, n);
        }
    };
    std::vector<int> all(count);
    for (int c = 0; c < count; ++c) {
        all[c] = c;
    }
    multiply(x, all);
    std::vector<double> rr(count), stopAt(count);
    std::vector<int> active;
    for (int c = 0; c < count; ++c) {
        removePartMeans(b[c], parts);
        for (int j = 0; j < n; ++j) {
            r[c][j] = b[c][j] - Ap[c][j];
        }
        removePartMeans(r[c], parts);
        p[c] = r[c];
        rr[c] = dotProduct(r[c].data(), r[c].data(), n);
        const double bb = dotProduct(b[c].data(), b[c].data(), n);
        stopAt[c] = std::max(settings.relativeTolerance * settings.relativeTolerance * bb, 1e-20);
        if (!(rr[c] < stopAt[c])) {
            active.push_back(c);
        }
    }

    for (int step = 0; step < settings.maxIterations && !active.empty(); ++step) {
        multiply(p, active);
        std::vector<int> stillActive;
        for (int c : active) {
            const double pAp = dotProduct(p[c].data(), Ap[c].data(), n);
            // A direction without positive curvature means the remaining residual is rounding
            // noise in the null space: a step along it could only blow the solution up.
            if (!(pAp > 0.0)) {
                continue;
            }
            const double alpha = rr[c] / pAp;
            if (!std::isfinite(alpha)) {
                continue;
            }
            for (int j = 0; j < n; ++j) {
                x[c][j] += alpha * p[c][j];
                r[c][j] -= alpha * Ap[c][j];
            }
            removePartMeans(r[c], parts);
            const double rrNew = dotProduct(r[c].data(), r[c].data(), n);
            const double beta = rrNew / rr[c];
            rr[c] = rrNew;
            if (rrNew < stopAt[c]) {
                continue;
            }
            for (int j = 0; j < n; ++j) {
                p[c][j] = r[c][j] + beta * p[c][j];
            }
            stillActive.push_back(c);
        }
        active.swap(stillActive);
    }
    return rr;
}

}  // namespace cg

// y = A x for an n x n matrix.
template <class T>
void mat_mult(T** A, T* x, T* y, int const& n) {
    for (int j = 0; j < n; ++j) {
        y[j] = static_cast<T>(cg::dotProduct(A[j], x, n));
    }
}

template <class T>
T inner(T* a, T* b, int const& n) {
    return static_cast<T>(cg::dotProduct(a, b, n));
}

// Solves A x = b for a symmetric positive (semi-)definite A, starting from x and updating it in
// place; returns the final squared residual norm. Singular parts of a Laplacian keep the mean x
// had on them.
template <class T>
T conjugate_gradient(T** A, T* b, T* x, int const& n) {
    std::vector<std::vector<double>> rhs(1, std::vector<double>(b, b + n));
    std::vector<std::vector<double>> solution(1, std::vector<double>(x, x + n));
    const cg::SolveSettings settings{1e-10, n, cg::isSymmetric(A, n)};
    const std::vector<double> rr =
        cg::solveConjugateGradient(A, std::move(rhs), solution, n, cg::findFloatingParts(A, n), settings);
    for (int j = 0; j < n; ++j) {
        x[j] = static_cast<T>(solution[0][j]);
    }
    return static_cast<T>(rr[0]);
}

#endif

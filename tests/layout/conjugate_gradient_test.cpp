/*
 * Tests the dense symmetric solver `conjugate_gradient`, which takes a row-pointer matrix,
 * right-hand side and starting guess, updates the guess in place and returns a residual. It also
 * tests the helpers `mat_mult` and `inner` and the `cg` functions for finding floating parts,
 * checking symmetry and solving several right-hand sides. Expected answers come from Gaussian
 * elimination in double on the matrix after rounding to the tested scalar type. Test matrices are
 * random symmetric positive definite systems and weighted graph Laplacians, which are singular on
 * each connected part. Typed tests run both float and double.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "ConjugateGraident.h"
#include "MatrixData.h"

namespace {

template <class T>
void fill(MatrixData<T>& A, const std::vector<std::vector<double>>& values) {
    // `values` must be at least `A.height` by `A.width`; each entry is cast to T, rounding when T
    // is float.
    for (int i = 0; i < A.height; ++i) {
        for (int j = 0; j < A.width; ++j) {
            A[i][j] = static_cast<T>(values[i][j]);
        }
    }
}

// Reference solution by Gaussian elimination with partial pivoting, in double.
std::vector<double> solveDirect(std::vector<std::vector<double>> A, std::vector<double> b) {
    const int n = static_cast<int>(b.size());
    for (int k = 0; k < n; ++k) {
        int pivot = k;
        for (int i = k + 1; i < n; ++i) {
            // Partial pivoting: the row with the largest magnitude in column k becomes the pivot
            // row to limit rounding growth.
            if (std::fabs(A[i][k]) > std::fabs(A[pivot][k])) {
                pivot = i;
            }
        }
        // Rows of A and entries of b are swapped together so the system keeps the same solution.
        std::swap(A[k], A[pivot]);
        std::swap(b[k], b[pivot]);
        for (int i = k + 1; i < n; ++i) {
            const double f = A[i][k] / A[k][k];
            // The loop starts at column k because columns before k are already zero below the
            // diagonal.
            for (int j = k; j < n; ++j) {
                A[i][j] -= f * A[k][j];
            }
            b[i] -= f * b[k];
        }
    }
    std::vector<double> x(n);
    // Back substitution from the last row up, using the upper-triangular system left by
    // elimination.
    for (int i = n - 1; i >= 0; --i) {
        double s = b[i];
        for (int j = i + 1; j < n; ++j) {
            s -= A[i][j] * x[j];
        }
        x[i] = s / A[i][i];
    }
    return x;
}

std::vector<std::vector<double>> randomSpd(int n, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<std::vector<double>> M(n, std::vector<double>(n)), A(n, std::vector<double>(n, 0.0));
    for (auto& row : M) {
        for (double& v : row) {
            v = value(random);
        }
    }
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            for (int k = 0; k < n; ++k) {
                // M[k][i] * M[k][j] summed over k is entry (i, j) of MᵀM.
                A[i][j] += M[k][i] * M[k][j];
            }
        }
        A[i][i] += 1.0;
    }
    return A;
}

// Laplacian of a weighted graph given as (a, b, weight) triples.
std::vector<std::vector<double>> laplacian(int n, const std::vector<std::vector<double>>& edges) {
    // Each edge adds its weight to both diagonal entries and subtracts it from both off-diagonal
    // entries, so every row sums to zero and a constant over any connected part is in the null
    // space; repeated edges accumulate.
    std::vector<std::vector<double>> L(n, std::vector<double>(n, 0.0));
    for (const auto& e : edges) {
        const int a = static_cast<int>(e[0]), b = static_cast<int>(e[1]);
        L[a][b] -= e[2];
        L[b][a] -= e[2];
        L[a][a] += e[2];
        L[b][b] += e[2];
    }
    return L;
}

template <class T>
class ConjugateGradientTest : public ::testing::Test {};
using Scalars = ::testing::Types<float, double>;
TYPED_TEST_SUITE(ConjugateGradientTest, Scalars);

TYPED_TEST(ConjugateGradientTest, SolvesKnownSpdSystems) {
    using T = TypeParam;
    const std::vector<std::vector<std::vector<double>>> systems = {
        {{4, 1}, {1, 3}},
        {{2, -1, 0}, {-1, 2, -1}, {0, -1, 2}},
        randomSpd(12, 1),
        randomSpd(40, 2),
    };
    // Per element, the tolerance is multiplied by the largest |expected| entry, making it relative
    // to the solution's size.
    const double tolerance = std::is_same<T, float>::value ? 1e-4 : 1e-6;
    for (const auto& values : systems) {
        const int n = static_cast<int>(values.size());
        MatrixData<T> A(n, n);
        fill(A, values);
        std::vector<double> bExact(n), expected;
        std::vector<T> b(n), x(n, T(0));
        for (int i = 0; i < n; ++i) {
            // The right-hand side is a smooth quadratic; for example i = 2 gives 1 + 1 − 0.12 =
            // 1.88.
            b[i] = static_cast<T>(1.0 + 0.5 * i - 0.03 * i * i);
            // `bExact` holds the already-rounded b so the reference solves exactly the solver's
            // system.
            bExact[i] = b[i];
        }
        std::vector<std::vector<double>> stored(n, std::vector<double>(n));
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                stored[i][j] = A[i][j];  // the system the solver sees, after rounding to T
            }
        }
        expected = solveDirect(stored, bExact);
        const T residual = conjugate_gradient(A.getMatrixPointer(), b.data(), x.data(), n);
        double scale = 0.0;
        for (double v : expected) {
            scale = std::max(scale, std::fabs(v));
        }
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(x[i], expected[i], tolerance * scale) << "n " << n << " row " << i;
        }
        EXPECT_LT(residual, 1e-6);
    }
}

TYPED_TEST(ConjugateGradientTest, SolutionGivenIsKept) {
    using T = TypeParam;
    MatrixData<T> A(2, 2);
    fill(A, {{4, 1}, {1, 3}});
    std::vector<T> x = {T(1), T(2)};
    // b = A x exactly (4·1 + 1·2 = 6 and 1·1 + 3·2 = 7), so the solver should report residual 0
    // and leave x unchanged.
    std::vector<T> b = {T(6), T(7)};
    const T residual = conjugate_gradient(A.getMatrixPointer(), b.data(), x.data(), 2);
    EXPECT_EQ(residual, T(0));
    EXPECT_EQ(x[0], T(1));
    EXPECT_EQ(x[1], T(2));
}

TYPED_TEST(ConjugateGradientTest, LaplacianPartsKeepTheirMeans) {
    using T = TypeParam;
    // Two parts (a weighted path 0-1-2-3 and a pair 4-5) and an isolated node 6: singular
    // everywhere, and the right-hand side carries a mean the system cannot match.
    const int n = 7;
    MatrixData<T> A(n, n);
    // Nodes 0–3 form one part (with a cycle through edge 0–3), nodes 4–5 another, and node 6 has
    // an all-zero row.
    fill(A, laplacian(n, {{0, 1, 1.0}, {1, 2, 0.25}, {2, 3, 4.0}, {0, 3, 0.5}, {4, 5, 2.0}}));
    std::vector<T> b = {T(1), T(2), T(-0.5), T(3), T(1), T(2), T(5)};
    // The starting part means are (10+11+12+13)/4 = 11.5 and (−3−1)/2 = −2, and node 6 is 7; the
    // checks below expect all three to survive the solve.
    std::vector<T> x = {T(10), T(11), T(12), T(13), T(-3), T(-1), T(7)};
    const T residual = conjugate_gradient(A.getMatrixPointer(), b.data(), x.data(), n);

    EXPECT_NEAR((x[0] + x[1] + x[2] + x[3]) / 4.0, 11.5, 1e-4);
    EXPECT_NEAR((x[4] + x[5]) / 2.0, -2.0, 1e-4);
    EXPECT_EQ(x[6], T(7));
    EXPECT_LT(residual, 1e-6);
    // The solution matches b once b's part means are taken out.
    std::vector<T> Ax(n);
    mat_mult(A.getMatrixPointer(), x.data(), Ax.data(), n);
    // The first part's b mean is (1 + 2 − 0.5 + 3)/4 = 1.375; node 6's row is zero, so its product
    // entry is 0.
    const double meanFirst = (1 + 2 - 0.5 + 3) / 4.0, meanSecond = 1.5;
    const std::vector<double> expected = {
        1 - meanFirst, 2 - meanFirst, -0.5 - meanFirst, 3 - meanFirst, 1 - meanSecond, 2 - meanSecond, 0};
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(Ax[i], expected[i], 1e-4) << i;
        EXPECT_TRUE(std::isfinite(x[i]));
    }
}

// Products with a symmetric matrix read only its upper triangle; both ways must give one solution,
// for several right-hand sides solved together.
TEST(ConjugateGradient, UpperTriangleProductsGiveTheSameSolutions) {
    const int n = 23;
    MatrixData<float> A(n, n);
    fill(A, randomSpd(n, 5));
    std::vector<std::vector<double>> b(3, std::vector<double>(n));
    for (int c = 0; c < 3; ++c) {
        for (int i = 0; i < n; ++i) {
            // Three different cosine right-hand sides share one matrix in a single solve.
            b[c][i] = std::cos(0.3 * (c + 1) * i);
        }
    }
    // A positive definite matrix has no singular parts, so `count` must be 0.
    const cg::FloatingParts none = cg::findFloatingParts(A.getMatrixPointer(), n);
    ASSERT_EQ(none.count, 0);
    ASSERT_TRUE(cg::isSymmetric(A.getMatrixPointer(), n));
    std::vector<std::vector<double>> full(3, std::vector<double>(n, 0.0)), triangle = full;
    cg::solveConjugateGradient(A.getMatrixPointer(), b, full, n, none, cg::SolveSettings{1e-12, n, false});
    // The two solves differ only in the last setting, which per the test's comment selects
    // upper-triangle products.
    cg::solveConjugateGradient(A.getMatrixPointer(), b, triangle, n, none, cg::SolveSettings{1e-12, n, true});
    for (int c = 0; c < 3; ++c) {
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(full[c][i], triangle[c][i], 1e-6) << c << " " << i;
        }
    }
}

TEST(ConjugateGradient, StopsWithoutPositiveCurvature) {
    MatrixData<float> A(2, 2);
    // With x = 0 the first direction is b = (1,1), and its curvature bᵀAb = 1 − 1 = 0 is not
    // positive, so the solver must stop before moving x.
    fill(A, {{1, 0}, {0, -1}});
    std::vector<float> b = {1.0f, 1.0f}, x = {0.0f, 0.0f};
    conjugate_gradient(A.getMatrixPointer(), b.data(), x.data(), 2);
    EXPECT_EQ(x[0], 0.0f);
    EXPECT_EQ(x[1], 0.0f);
}

TEST(ConjugateGradient, SinglePrecisionLaplacianOfLongPathConverges) {
    // A long path has a badly conditioned Laplacian; in single precision the residual used to
    // leak into the constant direction and the iteration diverged.
    const int n = 300;
    std::vector<double> weight(n - 1);
    std::vector<std::vector<double>> edges;
    for (int i = 0; i + 1 < n; ++i) {
        // The weights cycle 1, 0.5, 0.25, 0.125.
        weight[i] = 1.0 / (1 << (i % 4));  // exact in float, so the matrix stays a true Laplacian
        edges.push_back({double(i), double(i + 1), weight[i]});
    }
    MatrixData<float> A(n, n);
    fill(A, laplacian(n, edges));
    std::vector<float> b(n), x(n, 0.0f);
    double mean = 0.0;
    for (int i = 0; i < n; ++i) {
        b[i] = std::sin(0.1f * i);
        // The mean of b is accumulated in double from the float values of b.
        mean += b[i] / n;
    }
    conjugate_gradient(A.getMatrixPointer(), b.data(), x.data(), n);

    // On a path the flow through edge i is the sum of the (mean-free) sources before it.
    std::vector<double> expected(n, 0.0);
    double flow = 0.0, expectedMean = 0.0;
    for (int i = 0; i + 1 < n; ++i) {
        flow += b[i] - mean;
        // At node i the potential falls by flow / weight across edge i, solving w(x_i − x_{i+1}) =
        // flow.
        expected[i + 1] = expected[i] - flow / weight[i];
    }
    double largest = 0.0;
    for (double v : expected) {
        expectedMean += v / n;
    }
    for (double& v : expected) {
        // The exact answer is shifted to zero mean, matching the zero starting guess whose mean
        // the solver keeps.
        v -= expectedMean;
        largest = std::max(largest, std::fabs(v));
    }
    for (int i = 0; i < n; ++i) {
        ASSERT_TRUE(std::isfinite(x[i]));
        EXPECT_NEAR(x[i], expected[i], 1e-4 * largest) << i;
    }
}

TEST(ConjugateGradient, ProductsOfSmallArrays) {
    MatrixData<float> A(3, 3);
    fill(A, {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}});
    std::vector<float> x = {1.0f, -1.0f, 2.0f}, y(3);
    mat_mult(A.getMatrixPointer(), x.data(), y.data(), 3);
    // Row products: 1 − 2 + 6 = 5, 4 − 5 + 12 = 11, 7 − 8 + 20 = 19.
    EXPECT_EQ(y, (std::vector<float>{5.0f, 11.0f, 19.0f}));
    EXPECT_EQ(inner(x.data(), y.data(), 3), 5.0f - 11.0f + 38.0f);
    std::vector<double> a(13), b(13);
    for (int i = 0; i < 13; ++i) {
        a[i] = i;
        b[i] = 1.0 / (i + 1);
    }
    double expected = 0.0;
    for (int i = 0; i < 13; ++i) {
        expected += a[i] * b[i];
    }
    // The double overload of `inner` is checked against a plain loop over 13 entries.
    EXPECT_NEAR(inner(a.data(), b.data(), 13), expected, 1e-12);
}

}  // namespace

/*
 * Tests the stress-majorization layout and its parts: the MatrixData row-pointer matrix,
 * coordinate distance, shortest paths by breadth-first search or Floyd-Warshall, the weighted
 * Laplacian, the Lz update and its fused products, and whole layouts. Coordinates are stored with
 * one row per dimension, so X[d][i] is node i's coordinate d. Tests that drive the steps
 * themselves call shortestPaths, then weightedLaplacian, then majorization steps that rebuild Lz
 * from the current coordinates. Inputs mark missing paths with 1e30, and the checks cover
 * finiteness, exact agreement of the two shortest-path methods, non-increasing stress, and where
 * disconnected parts end up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <random>
#include <utility>
#include <vector>

#include "MatrixData.h"
#include "StressMajorization.h"
#include "stress_graphs.h"

namespace {

// Marks a pair with no path; weightedLaplacian gives such pairs zero weight, as the Laplacian test
// shows.
const float kNoPath = 1e30f;

// Fills every dimension row with uniform values in [0, 100) from the seed, so each seed gives the
// same start on every run.
template <class T>
void randomCoordinates(MatrixData<T>& X, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> coordinate(0.0f, 100.0f);
    for (int d = 0; d < X.height; ++d) {
        for (int i = 0; i < X.width; ++i) {
            X[d][i] = coordinate(random);
        }
    }
}

template <class T>
void expectAllFinite(MatrixData<T>& X) {
    for (int k = 0; k < X.size; ++k) {
        ASSERT_TRUE(std::isfinite(X.data[k])) << "value " << k;
    }
}

// Measures over all X.height dimension rows between the columns of nodes i and j.
template <class T>
T gap(MatrixData<T>& X, int i, int j) {
    return distance(X.getMatrixPointer(), X.height, i, j);
}

// The first constructor argument is the width (3 columns) and the second the height (4 rows); each
// row points into one contiguous block at a stride of the width.
TEST(MatrixData, RowsPointIntoOneFilledBlock) {
    MatrixData<float> m(3, 4, 2.5f);
    EXPECT_EQ(m.width, 3);
    EXPECT_EQ(m.height, 4);
    EXPECT_EQ(m.size, 12);
    ASSERT_EQ(m.data.size(), 12u);
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(m[j], m.data.data() + 3 * j);
        EXPECT_EQ(m.getMatrixPointer()[j], m[j]);
    }
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(m.data[k], 2.5f);
    }

    float* block = nullptr;
    float** rows = nullptr;
    // allocateMatrix gives a block and a row table that the caller owns and frees separately with
    // delete[].
    allocateMatrix(block, rows, 3, 4);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(rows[j], block + 3 * j);
    delete[] block;
    delete[] rows;
}

TEST(StressMajorization, DistanceOverCoordinateRows) {
    MatrixData<float> X(2, 3, 0.0f);
    X[0][1] = 3.0f;
    X[1][1] = 4.0f;
    X[2][1] = 12.0f;
    // Node 1 sits at (3,4,12): over two rows the distance is 5, over three rows it is 13.
    EXPECT_EQ(distance(X.getMatrixPointer(), 2, 0, 1), 5.0f);
    EXPECT_EQ(distance(X.getMatrixPointer(), 3, 0, 1), 13.0f);
}

// Breadth-first search must reproduce Floyd-Warshall exactly, diagonal included, for directed,
// undirected and disconnected unit graphs with any of the diagonal conventions.
TEST(StressMajorization, BreadthFirstDistancesEqualFloydWarshall) {
    struct Case {
        int n;
        int edges;
        bool directed;
        float diagonal;
        unsigned seed;
    };
    // The diagonal takes the values no-path, 0, 1 and 8, so BFS must keep each convention exactly
    // as Floyd-Warshall does.
    const std::vector<Case> cases = {{1, 0, false, kNoPath, 1},   {6, 4, false, kNoPath, 2},
                                     {12, 30, true, kNoPath, 3},  {15, 14, false, 0.0f, 4},
                                     {20, 25, true, 1.0f, 5},     {30, 20, false, kNoPath, 6},
                                     {25, 60, false, kNoPath, 7}, {9, 30, false, 8.0f, 8}};
    for (const Case& c : cases) {
        MatrixData<float> bfs(c.n, c.n, kNoPath), floyd(c.n, c.n, kNoPath);
        std::mt19937 random(c.seed);
        std::uniform_int_distribution<int> node(0, c.n - 1);
        for (int e = 0; e < c.edges; ++e) {
            const int a = node(random), b = node(random);
            if (a == b) {
                continue;
            }
            bfs[a][b] = floyd[a][b] = 1.0f;
            if (!c.directed) {
                bfs[b][a] = floyd[b][a] = 1.0f;
            }
        }
        for (int i = 0; i < c.n; ++i) {
            bfs[i][i] = floyd[i][i] = c.diagonal;
        }
        // Nine nodes allow paths of at most 8 steps, so a no-edge value of 8 can never be
        // undercut, and BFS must still accept the graph and match Floyd-Warshall.
        if (c.diagonal == 8.0f) {  // a "no edge" value of exactly n - 1
            for (int k = 0; k < c.n * c.n; ++k) {
                if (bfs.data[k] == kNoPath) {
                    bfs.data[k] = floyd.data[k] = 8.0f;
                }
            }
        }
        ASSERT_TRUE(unitShortestPaths(bfs.getMatrixPointer(), c.n)) << "seed " << c.seed;
        floydWarshall(floyd.getMatrixPointer(), c.n);
        for (int k = 0; k < c.n * c.n; ++k) {
            ASSERT_EQ(bfs.data[k], floyd.data[k]) << "seed " << c.seed << " entry " << k;
        }
    }
}

TEST(StressMajorization, OtherLengthsUseFloydWarshall) {
    // Edge lengths other than 1, or a "no edge" value a path could undercut, are not unit graphs.
    for (float length : {2.0f, 0.5f}) {
        MatrixData<float> D(4, 4, kNoPath);
        // On rejection, unitShortestPaths leaves D as it was, and shortestPaths then gives 0→2 = 2
        // and 0→3 = 2 + length.
        fillUnitDistances(D, {{0, 1}, {1, 2}});
        D[2][3] = D[3][2] = length;
        EXPECT_FALSE(unitShortestPaths(D.getMatrixPointer(), 4));
        EXPECT_EQ(D[0][2], kNoPath);  // untouched
        shortestPaths(D.getMatrixPointer(), 4);
        EXPECT_EQ(D[0][2], 2.0f);
        EXPECT_EQ(D[0][3], 2.0f + length);
    }
    // A no-edge value of 3 is undercut by two-step paths, so BFS rejects it, while 0→4 keeps the
    // direct 3 because the path there takes 4 steps.
    MatrixData<float> D(5, 5, 3.0f);
    fillUnitDistances(D, {{0, 1}, {1, 2}, {2, 3}, {3, 4}});
    EXPECT_FALSE(unitShortestPaths(D.getMatrixPointer(), 5));
    shortestPaths(D.getMatrixPointer(), 5);
    EXPECT_EQ(D[0][4], 3.0f);
}

TEST(StressMajorization, LaplacianGivesNoWeightToPairsWithoutPath) {
    MatrixData<float> D(3, 3, kNoPath), W(3, 3, 1.0f);
    fillUnitDistances(D, {{0, 1}});
    // Weight is 1/d², so d=2 gives -0.25 off the diagonal and +0.25 on it as the row's negated
    // sum; node 2 has no path, so its row is all zero.
    D[0][1] = D[1][0] = 2.0f;
    weightedLaplacian(W.getMatrixPointer(), D.getMatrixPointer(), 3);
    EXPECT_EQ(W[0][1], -0.25f);
    EXPECT_EQ(W[0][0], 0.25f);
    EXPECT_EQ(W[0][2], 0.0f);
    EXPECT_EQ(W[2][2], 0.0f);

    // In double 1e30 squared does not overflow, but it still means "no path".
    MatrixData<double> Dd(2, 2, 1e30), Wd(2, 2, 1.0);
    weightedLaplacian(Wd.getMatrixPointer(), Dd.getMatrixPointer(), 2);
    EXPECT_EQ(Wd[0][1], 0.0);
    EXPECT_EQ(Wd[0][0], 0.0);
}

TEST(StressMajorization, UpdateLzFollowsDistancesAndSkipsCoincidentNodes) {
    MatrixData<float> D(3, 3, kNoPath), W(3, 3, 1.0f), Lz(3, 3, 7.0f), X(3, 2, 0.0f);
    fillUnitDistances(D, {{0, 1}, {1, 2}});
    shortestPaths(D.getMatrixPointer(), 3);
    weightedLaplacian(W.getMatrixPointer(), D.getMatrixPointer(), 3);
    X[0][1] = 4.0f;  // node 1 at (4, 0); nodes 0 and 2 coincide at the origin
    // The 7.0 fill is fully overwritten. Nodes 0 and 2 coincide, so their entry is 0 rather than a
    // division by zero, and node 1 gets 0.25 from each neighbour at distance 4, which makes 0.5.
    updateLz(Lz.getMatrixPointer(), W.getMatrixPointer(), D.getMatrixPointer(), X.getMatrixPointer(), 2, 3);
    EXPECT_FLOAT_EQ(Lz[0][1], -1.0f / 4.0f);  // -w d / delta = -(1/1) * 1 / 4
    EXPECT_EQ(Lz[0][2], 0.0f);
    EXPECT_FLOAT_EQ(Lz[0][0], 0.25f);
    EXPECT_FLOAT_EQ(Lz[1][1], 0.5f);
}

TEST(StressMajorization, SingleNodeKeepsItsStart) {
    MatrixData<float> D(1, 1, kNoPath), X(1, 2, 0.0f);
    X[0][0] = 3.0f;
    X[1][0] = -2.0f;
    // Without a random start a single node is left where it is; with one it gets a start in [0,
    // 100).
    stressMajorization(D.getMatrixPointer(), X.getMatrixPointer(), 1, 2, false);
    EXPECT_EQ(X[0][0], 3.0f);
    EXPECT_EQ(X[1][0], -2.0f);

    stressMajorization(D.getMatrixPointer(), X.getMatrixPointer(), 1, 2, true);
    expectAllFinite(X);
    EXPECT_GE(X[0][0], 0.0f);
    EXPECT_LT(X[0][0], 100.0f);
}

// Two calls within one second of std::time must give the same start. An attempt on which the clock
// ticks is retried, up to three times, and if every attempt ticks nothing is checked.
TEST(StressMajorization, RandomStartRepeatsWithinOneSecond) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::time_t before = std::time(nullptr);
        MatrixData<float> first(50, 2), second(50, 2);
        randomStart(first.getMatrixPointer(), 50, 2);
        randomStart(second.getMatrixPointer(), 50, 2);
        if (std::time(nullptr) != before) {
            continue;  // the clock ticked between the calls
        }
        for (int k = 0; k < first.size; ++k) {
            EXPECT_EQ(first.data[k], second.data[k]);
            EXPECT_GE(first.data[k], 0.0f);
            EXPECT_LE(first.data[k], 99.999f);
        }
        return;
    }
}

TEST(StressMajorization, TwoNodesEndAtTheirDistance) {
    MatrixData<float> D(2, 2, kNoPath), X(2, 2);
    fillUnitDistances(D, {{0, 1}});
    stressMajorization(D.getMatrixPointer(), X.getMatrixPointer(), 2, 2, true);
    EXPECT_NEAR(gap(X, 0, 1), 1.0f, 1e-4f);
}

// The three-node path used to explode or turn NaN for most start positions.
TEST(StressMajorization, PathOfThreeBecomesAStraightLineForManyStarts) {
    for (unsigned seed = 0; seed < 200; ++seed) {
        MatrixData<float> D(3, 3, kNoPath), X(3, 2);
        fillUnitDistances(D, {{0, 1}, {1, 2}});
        randomCoordinates(X, seed);
        stressMajorization(D.getMatrixPointer(), X.getMatrixPointer(), 3, 2, false);
        expectAllFinite(X);
        EXPECT_EQ(D[0][2], 2.0f);
        // Majorization straightens the bend of a random start only slowly (the end-to-end pair
        // weighs a quarter of an edge), so after 200 steps the path is straight to about 1%.
        EXPECT_NEAR(gap(X, 0, 1), 1.0f, 0.01f) << "seed " << seed;
        EXPECT_NEAR(gap(X, 1, 2), 1.0f, 0.01f) << "seed " << seed;
        EXPECT_NEAR(gap(X, 0, 2), 2.0f, 0.03f) << "seed " << seed;
    }
    // The starts come from fixed seeds: about one start in 2,600 lies so nearly on one line, with
    // the middle node outside, that 200 steps end in the folded local minimum (gaps 4/3 and 2/3).
    for (unsigned seed = 0; seed < 200; ++seed) {
        // The second loop uses double and randomStart's own seeds and checks only the end-to-end
        // gap, within 0.03.
        MatrixData<double> D(3, 3, 1e30), X(3, 2);
        fillUnitDistances(D, {{0, 1}, {1, 2}});
        randomStart(X.getMatrixPointer(), 3, 2, seed);
        stressMajorization(D.getMatrixPointer(), X.getMatrixPointer(), 3, 2, false);
        EXPECT_NEAR(gap(X, 0, 2), 2.0, 0.03) << "seed " << seed;
    }
}

// A random recursive tree plus extra edges that may repeat or come in either order;
// fillUnitDistances writes both directions, so repeats change nothing.
std::vector<std::pair<int, int>> randomConnectedEdges(int n, int extra, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::pair<int, int>> edges;
    for (int i = 1; i < n; ++i) {
        edges.emplace_back(std::uniform_int_distribution<int>(0, i - 1)(random), i);
    }
    std::uniform_int_distribution<int> node(0, n - 1);
    for (int e = 0; e < extra; ++e) {
        const int a = node(random), b = node(random);
        if (a != b) {
            edges.emplace_back(a, b);
        }
    }
    return edges;
}

TEST(StressMajorization, StressNeverIncreases) {
    for (unsigned seed : {1u, 2u, 3u}) {
        const int n = 40;
        MatrixData<float> D(n, n, kNoPath), W(n, n, 1.0f), X(n, 2);
        fillUnitDistances(D, randomConnectedEdges(n, 20, seed));
        randomCoordinates(X, seed);
        shortestPaths(D.getMatrixPointer(), n);
        weightedLaplacian(W.getMatrixPointer(), D.getMatrixPointer(), n);
        double previous = layoutStress(D.getMatrixPointer(), X.getMatrixPointer(), n, 2);
        for (int step = 0; step < 60; ++step) {
            // The last argument runs one majorization step per call, so stress is measured after
            // each step, with a relative slack of 1e-5 for rounding.
            runMajorization(D.getMatrixPointer(), X.getMatrixPointer(), W.getMatrixPointer(), n, 2, 1);
            const double current = layoutStress(D.getMatrixPointer(), X.getMatrixPointer(), n, 2);
            EXPECT_LE(current, previous * (1.0 + 1e-5)) << "seed " << seed << " step " << step;
            previous = current;
        }
    }
}

// The layout builds Lz X without storing Lz, from full rows or, for symmetric input, from the upper
// triangle; both must agree with the plain product.
TEST(StressMajorization, FusedRightHandSideMatchesLzTimesX) {
    const int n = 37;  // not a multiple of the vector width
    MatrixData<float> D(n, n, kNoPath), W(n, n, 1.0f), Lz(n, n), X(n, 2), K(n, n, 0.0f);
    fillUnitDistances(D, randomConnectedEdges(n, 15, 9));
    randomCoordinates(X, 9);
    X[0][5] = X[0][6];  // one coincident pair
    X[1][5] = X[1][6];
    shortestPaths(D.getMatrixPointer(), n);
    weightedLaplacian(W.getMatrixPointer(), D.getMatrixPointer(), n);
    updateLz(Lz.getMatrixPointer(), W.getMatrixPointer(), D.getMatrixPointer(), X.getMatrixPointer(), 2, n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // K holds weight times distance, with a zero diagonal, and is fed row by row and then
            // as a whole; minimumSquared makes both products skip the coincident pair (5,6), as
            // updateLz does.
            K[i][j] = i == j ? 0.0f : W[i][j] * D[i][j];
        }
    }
    std::vector<float> coefficient(n), expected(n);
    std::vector<std::vector<double>> rows(2, std::vector<double>(n)), triangle(2, std::vector<double>(n));
    const float minimumSquared = stress_detail::squaredThreshold(minimumSeparation<float>());
    for (int i = 0; i < n; ++i) {
        stress_detail::lzRowTimesX(K[i], X.getMatrixPointer(), n, 2, i, minimumSquared, coefficient, rows);
    }
    stress_detail::lzTimesXSymmetric(K.getMatrixPointer(), X.getMatrixPointer(), n, 2, minimumSquared,
                                     coefficient, triangle);
    for (int d = 0; d < 2; ++d) {
        mat_mult(Lz.getMatrixPointer(), X[d], expected.data(), n);
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(rows[d][i], expected[i], 1e-3) << "dimension " << d << " row " << i;
            EXPECT_NEAR(triangle[d][i], expected[i], 1e-3) << "dimension " << d << " row " << i;
        }
    }
}

// The threshold is the smallest float above 1e-5, and squaredThreshold returns the smallest float
// whose root reaches it, so a squared test decides exactly as a test on the distance would.
TEST(StressMajorization, SquaredThresholdDecidesLikeTheDistance) {
    const float threshold = minimumSeparation<float>();
    EXPECT_GT(static_cast<double>(threshold), 1e-5);
    EXPECT_LE(static_cast<double>(std::nextafter(threshold, 0.0f)), 1e-5);
    const float squared = stress_detail::squaredThreshold(threshold);
    EXPECT_GE(std::sqrt(squared), threshold);
    EXPECT_LT(std::sqrt(std::nextafter(squared, 0.0f)), threshold);
}

TEST(StressMajorization, PartsWithoutPathKeepTheirMeans) {
    // Parts {0..3} and {4, 5} and the isolated node 6; no random start.
    const int n = 7;
    MatrixData<float> D(n, n, kNoPath), X(n, 2);
    fillUnitDistances(D, {{0, 1}, {1, 2}, {2, 3}, {4, 5}});
    randomCoordinates(X, 4);
    std::vector<std::vector<float>> start(2, std::vector<float>(n));
    for (int d = 0; d < 2; ++d) {
        start[d].assign(X[d], X[d] + n);
    }
    // Each connected part keeps its mean coordinate, and isolated node 6 stays bit for bit where
    // it started.
    stressMajorization(D.getMatrixPointer(), X.getMatrixPointer(), n, 2, false);
    expectAllFinite(X);
    EXPECT_EQ(D[0][4], kNoPath);
    for (int d = 0; d < 2; ++d) {
        EXPECT_NEAR((X[d][0] + X[d][1] + X[d][2] + X[d][3]) / 4,
                    (start[d][0] + start[d][1] + start[d][2] + start[d][3]) / 4, 1e-3);
        EXPECT_NEAR((X[d][4] + X[d][5]) / 2, (start[d][4] + start[d][5]) / 2, 1e-3);
        EXPECT_EQ(X[d][6], start[d][6]);
    }
    EXPECT_NEAR(gap(X, 0, 3), 3.0f, 0.06f);  // straightened to about 2% in 200 steps
    EXPECT_NEAR(gap(X, 4, 5), 1.0f, 1e-3f);
}

TEST(StressMajorization, SixArgumentFormLeavesLaplacianAndDistances) {
    const int n = 4;
    MatrixData<float> D(n, n, kNoPath), W(n, n, 1.0f), X(n, 2);
    fillUnitDistances(D, {{0, 1}, {1, 2}, {2, 3}});
    W[0][3] = W[3][0] = 4.0f;
    randomCoordinates(X, 2);
    // This form writes the shortest paths into D and the Laplacian into W, scaling the given
    // weight by 1/d²: 4/3² = 4/9 for the pair (0,3), 1/2² for (0,2), and every row sums to zero.
    stressMajorization(D.getMatrixPointer(), X.getMatrixPointer(), W.getMatrixPointer(), n, 2, false);
    EXPECT_EQ(D[0][3], 3.0f);
    EXPECT_FLOAT_EQ(W[0][3], -4.0f / 9.0f);
    EXPECT_FLOAT_EQ(W[0][2], -1.0f / 4.0f);
    for (int i = 0; i < n; ++i) {
        double sum = 0.0;
        for (int j = 0; j < n; ++j) {
            sum += W[i][j];
        }
        EXPECT_NEAR(sum, 0.0, 1e-6);
    }
    expectAllFinite(X);
}

TEST(StressMajorization, MaximumEntropyVariantStraightensAndSpreads) {
    float spanWithoutPush = 0.0f;
    // With alpha 0 the path lies straight at length 2; alpha 0.5 must spread it wider by more than
    // 0.01, and in both runs node 3, which has no path, stays exactly where it started.
    for (float alpha : {0.0f, 0.5f}) {
        MatrixData<float> D(4, 4, kNoPath), X(4, 2);
        fillUnitDistances(D, {{0, 1}, {1, 2}});  // node 3 has no path to the others
        randomCoordinates(X, 11);
        const float isolatedX = X[0][3], isolatedY = X[1][3];
        maxentStressMajorization(D.getMatrixPointer(), X.getMatrixPointer(), 4, 2, alpha, 0.0f, false);
        expectAllFinite(X);
        EXPECT_EQ(X[0][3], isolatedX);
        EXPECT_EQ(X[1][3], isolatedY);
        if (alpha == 0.0f) {
            spanWithoutPush = gap(X, 0, 2);
            EXPECT_NEAR(spanWithoutPush, 2.0f, 0.01f);
        } else {
            EXPECT_GT(gap(X, 0, 2), spanWithoutPush + 0.01f);
        }
    }
}

}  // namespace

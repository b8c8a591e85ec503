#ifndef MOXVIEW_TESTS_STRESS_GRAPHS_H
#define MOXVIEW_TESTS_STRESS_GRAPHS_H

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

// Graph input for the stress layout, shared by its tests and benchmarks.

// A connected sparse graph: a random recursive tree (each node joins an earlier one) plus random
// extra edges up to edgesPerNode * n edges in total.
inline std::vector<std::pair<int, int>> connectedSparseGraph(int n, unsigned seed,
                                                             double edgesPerNode = 2.0) {
    std::mt19937 random(seed);
    std::set<std::pair<int, int>> edges;
    for (int i = 1; i < n; ++i) {
        const int j = std::uniform_int_distribution<int>(0, i - 1)(random);
        edges.insert(std::make_pair(j, i));
    }
    const size_t target = std::max<size_t>(edges.size(), static_cast<size_t>(edgesPerNode * n));
    const long long possible = static_cast<long long>(n) * (n - 1) / 2;
    std::uniform_int_distribution<int> node(0, n - 1);
    while (edges.size() < target && static_cast<long long>(edges.size()) < possible) {
        const int a = node(random), b = node(random);
        if (a != b) {
            edges.insert(std::make_pair(std::min(a, b), std::max(a, b)));
        }
    }
    return std::vector<std::pair<int, int>>(edges.begin(), edges.end());
}

// Sets 1 for every edge, in both directions; with 1e30 for every other pair this is the distance
// input the layout expects.
template <class Matrix>
void fillUnitDistances(Matrix& D, const std::vector<std::pair<int, int>>& edges) {
    for (const auto& e : edges) {
        D[e.first][e.second] = 1.0f;
        D[e.second][e.first] = 1.0f;
    }
}

#endif

// Stress-majorization layout on connected sparse graphs (the sizes compare_neato.sh runs against
// Graphviz), and the shortest-path step on its own: breadth-first search against Floyd-Warshall.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "StressMajorization.h"
#include "../tests/layout/stress_graphs.h"

namespace {

// Fills every entry with 1e30 first, the no-edge value the tool also uses, so nothing a previous
// run left in D survives. Seed 1 gives every run and every benchmark of one size the same graph.
void unitGraph(MatrixData<float>& D, int n) {
    std::fill(D.data.begin(), D.data.end(), 1e30f);
    fillUnitDistances(D, connectedSparseGraph(n, 1));
}

void BM_StressMajorization(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    MatrixData<float> D(n, n), X(n, 2);
    double stress = 0.0;
    for (auto _ : state) {
        // Only stressMajorization is timed: rebuilding the graph and measuring the stress both
        // happen while the clock is paused.
        state.PauseTiming();
        unitGraph(D, n);
        state.ResumeTiming();
        stressMajorization(D.getMatrixPointer(), X.getMatrixPointer(), n, 2, true);
        benchmark::DoNotOptimize(X.data);
        state.PauseTiming();
        stress = layoutStress(D.getMatrixPointer(), X.getMatrixPointer(), n, 2);
        state.ResumeTiming();
    }
    // The counter shows the stress of the last run's layout only.
    state.counters["stress"] = stress;
}
// Each Arg is the node count n of the generated graph.
BENCHMARK(BM_StressMajorization)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// Times one shortest-path method, the graph rebuilt before every run.
template <class Method>
void timeShortestPaths(benchmark::State& state, Method shortestPathsBy) {
    const int n = static_cast<int>(state.range(0));
    MatrixData<float> D(n, n);
    for (auto _ : state) {
        state.PauseTiming();
        unitGraph(D, n);
        state.ResumeTiming();
        shortestPathsBy(D.getMatrixPointer(), n);
        // Keeps the distances written into D from being treated as unused.
        benchmark::DoNotOptimize(D.data);
    }
}

void BM_ShortestPathsBreadthFirst(benchmark::State& state) {
    // Both methods take the matrix pointer and n, so one template times either.
    timeShortestPaths(state, unitShortestPaths<float>);
}
BENCHMARK(BM_ShortestPathsBreadthFirst)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_ShortestPathsFloydWarshall(benchmark::State& state) {
    timeShortestPaths(state, floydWarshall<float>);
}
BENCHMARK(BM_ShortestPathsFloydWarshall)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

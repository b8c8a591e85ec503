// Edge bundling of a map-like edge set (5,000 edges between 300 places in clusters), as the
// geographic view runs it: the bundler against the plain all-pairs construction of the same steps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "EdgeBundle.h"
#include "../tests/layout/edgebundle_reference.h"

namespace {

const std::vector<EBEdge>& mapEdges(int edgeCount) {
    static std::vector<EBEdge> edges;
    if (int(edges.size()) != edgeCount)
        edges = reference::mapLikeEdges(edgeCount, 300, 7);
    return edges;
}

void BM_EdgeBundle(benchmark::State& state) {
    const std::vector<EBEdge>& input = mapEdges(int(state.range(0)));
    for (auto _ : state) {
        std::vector<EBEdge> edges = input;
        edgeBundle(edges, 0.1f, 0.6f, 0.0f);
        benchmark::DoNotOptimize(edges.data());
    }
}

void BM_EdgeBundlePlainAllPairs(benchmark::State& state) {
    const std::vector<EBEdge>& input = mapEdges(int(state.range(0)));
    for (auto _ : state) {
        std::vector<EBEdge> edges = input;
        reference::edgeBundle(edges, 0.1f, nullptr, 0.0f, 0.6f, 0.0f);
        benchmark::DoNotOptimize(edges.data());
    }
}

void BM_CompatibilityList(benchmark::State& state) {
    std::vector<EBEdge> edges = mapEdges(int(state.range(0)));
    for (auto _ : state) {
        std::vector<EBCompatiblePair> pairs;
        build_compatibility_lists(edges, 0.6f, pairs);
        state.counters["pairs"] = double(pairs.size());
    }
}

void BM_CompatibilityListPlainAllPairs(benchmark::State& state) {
    std::vector<EBEdge> edges = mapEdges(int(state.range(0)));
    for (auto _ : state) {
        std::vector<EBCompatiblePair> pairs;
        reference::allPairsCompatibilityList(edges, 0.6f, pairs);
        state.counters["pairs"] = double(pairs.size());
    }
}

// Other work on the machine only ever slows a run down, so the fastest of five runs is reported
// beside the median.
double fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

void fiveRuns(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(5000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", fastest);
}

}  // namespace

BENCHMARK(BM_EdgeBundle)->Apply(fiveRuns);
BENCHMARK(BM_EdgeBundlePlainAllPairs)->Apply(fiveRuns);
BENCHMARK(BM_CompatibilityList)->Apply(fiveRuns);
BENCHMARK(BM_CompatibilityListPlainAllPairs)->Apply(fiveRuns);

BENCHMARK_MAIN();

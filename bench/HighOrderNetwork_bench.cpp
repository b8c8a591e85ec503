// Building a network computes its statistics; the data set does this for every network at start.
#include <benchmark/benchmark.h>

#include <random>

#include "HighOrderNetwork.h"

namespace {

// numPlaces first-order nodes and historiesPerPlace second-order nodes per place, each second-order
// node with outDegree random out-going edges; fixed seed, so every run measures the same network.
struct SyntheticNetwork {
    SyntheticNetwork(int numPlaces, int historiesPerPlace, int outDegree) {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> place(0, numPlaces - 1);
        for (int p = 0; p < numPlaces; ++p)
            nodes.emplace_back(std::vector<int>{p});
        for (int p = 0; p < numPlaces; ++p) {
            for (int h = 0; h < historiesPerPlace; ++h)
                nodes.emplace_back(std::vector<int>{place(random), p});
        }
        std::uniform_int_distribution<int> target(numPlaces, int(nodes.size()) - 1);
        std::uniform_real_distribution<float> weight(1.0f, 100.0f);
        for (int i = numPlaces; i < int(nodes.size()); ++i) {
            for (int k = 0; k < outDegree; ++k) {
                int t = target(random);
                edges[makeVec2i(i, t)] = weight(random);
                // The first-order node reaches every place its histories reach, as in real data.
                edges[makeVec2i(nodes[i].currentNode(), nodes[t].currentNode())] += weight(random);
            }
        }
    }

    std::vector<HighOrderNode> nodes;
    std::map<vec2i, float> edges;
};

void BM_BuildWithStatistics(benchmark::State& state) {
    SyntheticNetwork input(int(state.range(0)), 20, 8);
    for (auto _ : state) {
        HighOrderNetwork network;
        network.setNetwork(input.nodes, input.edges);
        benchmark::DoNotOptimize(network.getNodeNormalizedKLD(0));
    }
    state.counters["nodes"] = double(input.nodes.size());
    state.counters["edges"] = double(input.edges.size());
}
BENCHMARK(BM_BuildWithStatistics)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_Difference(benchmark::State& state) {
    SyntheticNetwork input(int(state.range(0)), 20, 8);
    HighOrderNetwork a, b;
    a.setNetwork(input.nodes, input.edges);
    // Drop a third of the higher-order edges, which come last in the map.
    input.edges.erase(std::prev(input.edges.end(), int(input.edges.size() / 3)), input.edges.end());
    b.setNetwork(input.nodes, input.edges);
    for (auto _ : state) {
        HighOrderNetwork difference;
        difference.setNetwork(input.nodes, &a, &b);
        benchmark::DoNotOptimize(difference.getNumEdges());
    }
}
BENCHMARK(BM_Difference)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_NodeLookups(benchmark::State& state) {
    SyntheticNetwork input(400, 20, 8);
    HighOrderNetwork network;
    network.setNetwork(input.nodes, input.edges);
    for (auto _ : state) {
        int sum = 0;
        for (int i = 0; i < network.getNumNodes(); ++i)
            sum += network.getFONodeId(i) + network.getNodeId(network.getNode(i));
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_NodeLookups)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

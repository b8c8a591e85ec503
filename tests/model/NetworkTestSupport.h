// Small builders for hand-computed networks in the model tests.
#ifndef MOXVIEW_TESTS_NETWORK_TEST_SUPPORT_H
#define MOXVIEW_TESTS_NETWORK_TEST_SUPPORT_H

#include <map>
#include <memory>
#include <vector>

#include "HighOrderNetwork.h"

// One edge as handed to makeNetwork; from and to are indexes into the node list passed with it.
struct WeightedEdge {
    int from;
    int to;
    float weight;
};

// One node per path, in the given order, so a node's index equals its path's position in paths.
inline std::vector<HighOrderNode> makeNodes(std::vector<std::vector<int>> const& paths) {
    std::vector<HighOrderNode> nodes;
    for (auto const& path : paths)
        nodes.emplace_back(path);
    return nodes;
}

// First-order nodes [0], [1], ..., [n-1].
inline std::vector<HighOrderNode> makePlaces(int n) {
    std::vector<HighOrderNode> nodes;
    for (int i = 0; i < n; ++i)
        nodes.emplace_back(std::vector<int>{i});
    return nodes;
}

inline std::unique_ptr<HighOrderNetwork> makeNetwork(std::vector<HighOrderNode> const& nodes,
                                                     std::vector<WeightedEdge> const& edgeList) {
    // Two entries with the same from and to leave only the later weight, as the map keeps one
    // value per pair.
    std::map<vec2i, float> edges;
    for (WeightedEdge const& e : edgeList)
        edges[makeVec2i(e.from, e.to)] = e.weight;
    auto network = std::make_unique<HighOrderNetwork>();
    network->setNetwork(nodes, edges);
    return network;
}

#endif

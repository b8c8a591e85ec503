// A network file: every edge joins two numbered nodes of valid places, every weight and every node's
// out-going total is finite and positive, and writing the edges and reading them back gives the same
// edges (weights to the six digits written).
#include <cmath>
#include <map>
#include <utility>

#include "FuzzSupport.h"
#include "StubDataSet.h"

namespace {

using NodePair = std::pair<HighOrderNode, HighOrderNode>;

// Keys each edge by its two nodes instead of their indices, so two reads of one network that
// number the nodes differently can still be compared entry by entry.
std::map<NodePair, float> edgesByNodes(std::map<HighOrderNode, int> const& index,
                                       std::map<vec2i, float> const& edges) {
    // Inverts index, which checkEdges has shown maps onto 0 to size - 1, so nodes[k] is the node
    // that edges call k.
    std::vector<HighOrderNode> nodes(index.size());
    for (auto const& entry : index)
        nodes[entry.second] = entry.first;
    std::map<NodePair, float> byNodes;
    for (auto const& edge : edges)
        byNodes[{nodes[edge.first.x], nodes[edge.first.y]}] = edge.second;
    return byNodes;
}

// Index values must lie in 0 to node count - 1, every place on a node's path must be one of
// StubDataSet::numPlaces, and both ends of each edge must be valid indices.
void checkEdges(std::map<HighOrderNode, int> const& index, std::map<vec2i, float> const& edges) {
    int const numNodes = int(index.size());
    for (auto const& entry : index) {
        FUZZ_CHECK(entry.second >= 0 && entry.second < numNodes);
        for (int place : entry.first.path)
            FUZZ_CHECK(place >= 0 && place < StubDataSet::numPlaces);
    }
    std::map<int, float> outWeights;
    for (auto const& edge : edges) {
        FUZZ_CHECK(edge.first.x >= 0 && edge.first.x < numNodes);
        FUZZ_CHECK(edge.first.y >= 0 && edge.first.y < numNodes);
        FUZZ_CHECK(std::isfinite(edge.second) && edge.second > 0.0f);
        // A float total can overflow to infinity even when every weight added to it is finite, so
        // the totals are checked separately below.
        outWeights[edge.first.x] += edge.second;
    }
    for (auto const& total : outWeights)
        FUZZ_CHECK(std::isfinite(total.second));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    std::string const path =
        writeFuzzFile("network.csv", std::string_view(reinterpret_cast<char const*>(data), size));
    StubDataSet places;
    std::map<HighOrderNode, int> index;
    std::map<vec2i, float> edges;
    // Any bytes at all must read: the run fails whenever readMox returns false.
    FUZZ_CHECK(places.readMox(index, edges, path.c_str()));
    checkEdges(index, edges);

    // writeMox takes the nodes in index order, so the indices stored in edges still refer to the
    // right nodes in the written file.
    std::vector<HighOrderNode> nodes(index.size());
    for (auto const& entry : index)
        nodes[entry.second] = entry.first;
    std::string const copy = fuzzFolder() + "written.csv";
    FUZZ_CHECK(HighOrderNetworkData::writeMox(nodes, edges, copy.c_str()));
    std::map<HighOrderNode, int> indexAgain;
    std::map<vec2i, float> edgesAgain;
    FUZZ_CHECK(places.readMox(indexAgain, edgesAgain, copy.c_str()));
    checkEdges(indexAgain, edgesAgain);

    std::map<NodePair, float> const before = edgesByNodes(index, edges);
    std::map<NodePair, float> const after = edgesByNodes(indexAgain, edgesAgain);
    FUZZ_CHECK(before.size() == after.size());
    // Both maps are sorted by the same key order, so with equal sizes, walking them in step pairs
    // up equal keys only when the two key sets match.
    for (auto b = before.begin(), a = after.begin(); b != before.end(); ++b, ++a) {
        FUZZ_CHECK(!(b->first < a->first) && !(a->first < b->first));
        // The relative tolerance covers six written digits: a weight of 1234567 written as 1234570
        // differs by 3, within 5e-6 * 1234567, about 6.17.
        FUZZ_CHECK(std::fabs(double(b->second) - double(a->second)) <= 5e-6 * double(b->second));
    }

    // The network built from the edges gives every edge a probability.
    HighOrderNetwork network;
    network.setNetwork(nodes, edges);
    for (int e = 0; e < network.getNumEdges(); ++e) {
        float const p = network.getEdge(e).probability;
        // The 1e-6 above one allows for float rounding of probabilities that should reach exactly
        // one.
        FUZZ_CHECK(std::isfinite(p) && p >= 0.0f && p <= 1.0f + 1e-6f);
    }
    return 0;
}

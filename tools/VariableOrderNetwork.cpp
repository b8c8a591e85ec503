/*
 * Counts a network's nodes of one path length, and its edges whose source is a single place, each
 * by one linear scan.
 */
#include "VariableOrderNetwork.h"

int VariableOrderNetwork::numNodesOfOrder(int order) const {
    int count = 0;
    for (const PlacePath& node : nodes) {
        count += int(node.size()) == order;
    }
    return count;
}

int VariableOrderNetwork::numFirstOrderEdges() const {
    int count = 0;
    for (const auto& edge : edges) {
        count += nodes[edge.first.first].size() == 1;
    }
    return count;
}

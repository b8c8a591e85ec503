// A variable-order network built from trajectories: its nodes and its weighted edges.
#ifndef MOXVIEW_VARIABLE_ORDER_NETWORK_H
#define MOXVIEW_VARIABLE_ORDER_NETWORK_H

#include <map>
#include <utility>
#include <vector>

#include "PlacePath.h"

struct VariableOrderNetwork {
    // Every node with at least one edge, in PlacePathLess order.
    std::vector<PlacePath> nodes;
    // (source index, target index) into nodes -> number of trips.
    std::map<std::pair<int, int>, int> edges;

    int numNodesOfOrder(int order) const;
    // Edges whose source is a first-order node.
    int numFirstOrderEdges() const;
};

#endif

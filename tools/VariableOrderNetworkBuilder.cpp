/*
 * Builds a variable-order network from trajectories. countContexts tallies the next places after
 * every history of length 1 to maxOrder. chooseNodes starts with a first-order node for each place
 * and adds longer histories, order by order, where differsClearly finds their next places unlike
 * those of their longest shorter node. build then adds one edge from each node for each next
 * place, leading to the highest-order node that continues the path. Finally it numbers the nodes
 * that edges touch, in PlacePathLess order.
 */
#include "VariableOrderNetworkBuilder.h"

#include <algorithm>
#include <cmath>

namespace {

int total(const VariableOrderNetworkBuilder::NextCounts& counts) {
    int sum = 0;
    for (const auto& entry : counts) {
        sum += entry.second;
    }
    return sum;
}

}  // namespace

// Sums the binomial terms in log space with lgamma, so large n does not overflow factorials.
// Example: n=10, k=3, p=0.1 gives 1 − (0.349 + 0.387 + 0.194) ≈ 0.070.
double VariableOrderNetworkBuilder::binomialUpperTail(int n, int k, double p) {
    if (k <= 0) {
        return 1.0;
    }
    if (k > n || p <= 0.0) {
        return 0.0;
    }
    if (p >= 1.0) {
        return 1.0;
    }
    const double logP = std::log(p);
    const double logQ = std::log1p(-p);
    const double logNFactorial = std::lgamma(n + 1.0);
    double tail = 0.0;
    for (int x = k; x <= n; ++x) {
        const double logTerm =
            logNFactorial - std::lgamma(x + 1.0) - std::lgamma(n - x + 1.0) + x * logP + (n - x) * logQ;
        const double term = std::exp(logTerm);
        tail += term;
        // Past the mode the terms only shrink: stop once they no longer matter.
        if (x > n * p && term < tail * 1e-12) {
            break;
        }
    }
    // Clamps rounding error so the result is never above 1.
    return std::min(tail, 1.0);
}

// Example: observed {5:6, 7:2}, so n=8, and lower {5:10, 7:90}, so the share of 5 is 0.1. For
// place 5, k=6 gives 0.75 − 0.1 well above minExcess, and P(X≥6) ≈ 2e-5, so the result is true. A
// next place the lower order never saw has share 0, so its tail is 0 and only the count and excess
// checks apply.
bool VariableOrderNetworkBuilder::differsClearly(const NextCounts& observed, const NextCounts& lower) const {
    const int n = total(observed);
    const int lowerTotal = total(lower);
    if (n < settings.minSupport || lowerTotal == 0) {
        return false;
    }
    for (const auto& entry : observed) {
        const int k = entry.second;
        if (k < settings.minSpikeCount) {
            continue;
        }
        const auto it = lower.find(entry.first);
        const double lowerShare = it == lower.end() ? 0.0 : double(it->second) / lowerTotal;
        if (double(k) / n - lowerShare < settings.minExcess) {
            continue;
        }
        if (binomialUpperTail(n, k, lowerShare) <= settings.maxTailProbability) {
            return true;
        }
    }
    return false;
}

// Every suffix that ends at position i, up to maxOrder long and not reaching before the trajectory
// start, counts the place at i+1. For [4,7,9], this gives {4}→7, {7}→9 and {4,7}→9. The last place
// of a trajectory adds no count of its own.
VariableOrderNetworkBuilder::ContextTable VariableOrderNetworkBuilder::countContexts(
    const std::vector<std::vector<int>>& trajectories) const {
    ContextTable contexts;
    PlacePath context;
    for (const std::vector<int>& places : trajectories) {
        for (size_t i = 0; i + 1 < places.size(); ++i) {
            for (int order = 1; order <= settings.maxOrder && int(i) + 1 >= order; ++order) {
                // Reuses one buffer for the key to avoid a new allocation per context.
                context.assign(places.begin() + (int(i) + 1 - order), places.begin() + (int(i) + 1));
                ++contexts[context][places[i + 1]];
            }
        }
    }
    return contexts;
}

VariableOrderNetworkBuilder::NodeSet VariableOrderNetworkBuilder::chooseNodes(
    const std::vector<std::vector<int>>& trajectories, const ContextTable& contexts) const {
    NodeSet nodes;
    for (const std::vector<int>& places : trajectories) {
        for (int place : places) {
            // Places seen only at trajectory ends still get a node, though they may have no
            // counts.
            nodes.insert({place});
        }
    }
    for (int order = 2; order <= settings.maxOrder; ++order) {
        std::vector<PlacePath> chosen;
        for (const auto& entry : contexts) {
            const PlacePath& context = entry.first;
            if (int(context.size()) != order) {
                continue;
            }
            // Compare with the node that would stand for this history without the new node: the
            // longest shorter history that is a node.
            PlacePath lower(context.begin() + 1, context.end());
            // Every suffix of a counted context was counted at the same position, so
            // contexts.at(lower) always finds an entry.
            while (lower.size() > 1 && !nodes.count(lower)) {
                lower.erase(lower.begin());
            }
            if (differsClearly(entry.second, contexts.at(lower))) {
                // Nodes chosen in this pass are inserted only after the loop, so no decision
                // within one order depends on the map's iteration order. Order-3 candidates do see
                // the order-2 nodes chosen in the previous pass.
                chosen.push_back(context);
            }
        }
        for (const PlacePath& node : chosen) {
            // A path can only enter the new node from a node that ends with its history, so that
            // history becomes a node as well (its next places are those of its current place's
            // trips after that history, like any node's).
            for (PlacePath prefix = node; prefix.size() > 1; prefix.pop_back()) {
                // Example: choosing {3,5,8} inserts {3,5,8} and {3,5}; {3,5} is added even if it
                // was not chosen.
                nodes.insert(prefix);
            }
        }
    }
    return nodes;
}

// Example: source {3,5} with next 8 gives {3,5,8} if that is a node, else {5,8} if that is a node,
// else {8}.
PlacePath VariableOrderNetworkBuilder::continuation(const NodeSet& nodes, const PlacePath& source,
                                                    int next) const {
    PlacePath path = source;
    path.push_back(next);
    if (int(path.size()) > settings.maxOrder) {
        path.erase(path.begin(), path.end() - settings.maxOrder);
    }
    while (path.size() > 1 && !nodes.count(path)) {
        path.erase(path.begin());
    }
    return path;
}

VariableOrderNetwork VariableOrderNetworkBuilder::build(
    const std::vector<std::vector<int>>& trajectories) const {
    const ContextTable contexts = countContexts(trajectories);
    const NodeSet nodes = chooseNodes(trajectories, contexts);

    std::map<std::pair<PlacePath, PlacePath>, int> edges;
    // Nodes with no counts, which are only ever seen last in their trajectories, get no out-going
    // edges.
    for (const PlacePath& node : nodes) {
        const auto observed = contexts.find(node);
        if (observed == contexts.end()) {
            continue;
        }
        for (const auto& next : observed->second) {
            edges[{node, continuation(nodes, node, next.first)}] += next.second;
        }
    }

    // Number only the nodes that some edge touches.
    std::map<PlacePath, int, PlacePathLess> index;
    for (const auto& edge : edges) {
        // operator[] inserts each path touched by an edge with a placeholder value; ids are
        // assigned below in the map's sorted order.
        index[edge.first.first];
        index[edge.first.second];
    }
    VariableOrderNetwork network;
    for (auto& entry : index) {
        entry.second = int(network.nodes.size());
        network.nodes.push_back(entry.first);
    }
    for (const auto& edge : edges) {
        network.edges[{index[edge.first.first], index[edge.first.second]}] = edge.second;
    }
    return network;
}

// Builds a variable-order network from trajectories. Every place gets its first-order node; a
// node of order 2 or 3 is added where, with enough observations, its next-place distribution
// differs clearly from that of the node below it (a next place far more frequent than the lower
// order predicts). Every node's out-going weights count all trips seen after its own history,
// and an edge leads to the highest-order node that continues the path; so a first-order node
// reaches every next place that its higher-order nodes reach.
#ifndef MOXVIEW_VARIABLE_ORDER_NETWORK_BUILDER_H
#define MOXVIEW_VARIABLE_ORDER_NETWORK_BUILDER_H

#include <map>
#include <set>
#include <vector>

#include "PlacePath.h"
#include "VariableOrderNetwork.h"

struct VariableOrderSettings {
    int maxOrder = 3;
    // Trips seen after a history before it may become a node.
    int minSupport = 6;
    // A next place counts as a clear difference when it was seen at least this often, its share
    // exceeds the lower order's share by minExcess, and the lower order makes so many sightings
    // less likely than maxTailProbability.
    int minSpikeCount = 3;
    double minExcess = 0.08;
    double maxTailProbability = 1e-2;
};

class VariableOrderNetworkBuilder {
public:
    using NextCounts = std::map<int, int>;

    explicit VariableOrderNetworkBuilder(const VariableOrderSettings& settings = VariableOrderSettings())
        : settings(settings) {}

    VariableOrderNetwork build(const std::vector<std::vector<int>>& trajectories) const;

    // Whether the distribution seen after a history differs clearly from the lower order's.
    bool differsClearly(const NextCounts& observed, const NextCounts& lower) const;
    // P(X >= k) for X binomial with n trials and success probability p.
    static double binomialUpperTail(int n, int k, double p);

private:
    using ContextTable = std::map<PlacePath, NextCounts, PlacePathLess>;
    using NodeSet = std::set<PlacePath, PlacePathLess>;

    ContextTable countContexts(const std::vector<std::vector<int>>& trajectories) const;
    NodeSet chooseNodes(const std::vector<std::vector<int>>& trajectories,
                        const ContextTable& contexts) const;
    PlacePath continuation(const NodeSet& nodes, const PlacePath& source, int next) const;

    VariableOrderSettings settings;
};

#endif

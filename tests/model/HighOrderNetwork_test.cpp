/*
 * Checks one HighOrderNetwork built from a node list and weighted edges: edge numbering,
 * probabilities, per-place distributions, normalized entropy and divergence against each node's
 * first-order node, and lookups by path and by place. It also checks which nodes are in use and
 * the neighbour lists. captureStatistics builds the network while MessageCapture collects any
 * output, so tests can require that building prints nothing. StatisticsTest shares one ten-node
 * network whose edge comments mark the edge cases.
 */
#include "HighOrderNetwork.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "Diagnostics.h"
#include "NetworkTestSupport.h"

namespace {

// The capture object exists before makeNetwork runs, so it covers construction; the network is
// handed back through the reference parameter.
std::string captureStatistics(std::unique_ptr<HighOrderNetwork>& network,
                              std::vector<HighOrderNode> const& nodes,
                              std::vector<WeightedEdge> const& edges) {
    MessageCapture output;
    network = makeNetwork(nodes, edges);
    return output.take();
}

// Places 0, 1, 2 and some of their histories. Place 1 goes to place 0 with probability 1/4 and
// to place 2 with 3/4; place 2 goes only to place 0.
class StatisticsTest : public testing::Test {
protected:
    // Node ids in makeNodes order. P10 is the history [1, 0], whose current place is 0, and H30
    // gets no edge.
    enum { P0, P1, P2, H01, H21, H02, H11, H54, P10, H30 };

    void SetUp() override {
        nodes = makeNodes({{0}, {1}, {2}, {0, 1}, {2, 1}, {0, 2}, {1, 1}, {5, 4}, {1, 0}, {3, 0}});
        output = captureStatistics(network, nodes,
                                   {
                                       {P1, P0, 1},
                                       {P1, P2, 3},
                                       {P2, P0, 1},
                                       {H01, P0, 2},
                                       {H01, P2, 2},
                                       {H21, P0, 1},
                                       {H21, P10, 3},  // same place as P0: merged in the distribution
                                       {H02, P1, 1},   // place 1 is never reached from place 2
                                       {H02, P0, 1},
                                       {H11, P0, 0},  // no out-going weight: probabilities stay 0
                                       {H54, P0, 1},  // place 4 has no first-order node
                                   });
    }

    float probability(int from, int to) { return network->getEdge(network->getEdgeId(from, to)).probability; }

    std::vector<HighOrderNode> nodes;
    std::unique_ptr<HighOrderNetwork> network;
    std::string output;
};

// P0 has no out-going edge, so P1->P0 is edge 0. getInComingEdgeId takes (target, source) and
// gives the same id as getEdgeId.
TEST_F(StatisticsTest, EdgesAreNumberedBySourceThenTarget) {
    ASSERT_EQ(network->getNumEdges(), 11);
    for (int e = 1; e < network->getNumEdges(); ++e) {
        HighOrderEdge const& a = network->getEdge(e - 1);
        HighOrderEdge const& b = network->getEdge(e);
        EXPECT_TRUE(a.from < b.from || (a.from == b.from && a.to < b.to)) << e;
    }
    EXPECT_EQ(network->getEdgeId(P1, P0), 0);
    EXPECT_EQ(network->getEdgeId(P0, P1), -1);
    EXPECT_EQ(network->getInComingEdgeId(P2, P1), network->getEdgeId(P1, P2));
    EXPECT_FLOAT_EQ(network->getMaxEdgeWeight(), 3.0f);
}

// P1 sends 1 + 3 = 4, giving 1/4 and 3/4. Node P0 receives 1 + 1 + 2 + 1 + 1 + 0 + 1 = 7.
TEST_F(StatisticsTest, ProbabilitiesDivideByTheOutGoingWeight) {
    EXPECT_FLOAT_EQ(probability(P1, P0), 0.25f);
    EXPECT_FLOAT_EQ(probability(P1, P2), 0.75f);
    EXPECT_FLOAT_EQ(probability(P2, P0), 1.0f);
    EXPECT_FLOAT_EQ(probability(H21, P10), 0.75f);
    EXPECT_FLOAT_EQ(probability(H11, P0), 0.0f);
    EXPECT_FLOAT_EQ(network->getNodeOutGoingWeight(P1), 4.0f);
    EXPECT_FLOAT_EQ(network->getNodeInComingWeight(P0), 7.0f);
    EXPECT_EQ(network->getNodeOutDegree(H21), 2);
}

// The distribution is keyed by the target's current place: H21's 0.25 to P0 and 0.75 to P10 merge
// into 1.0 for place 0. Entropy uses the natural log, and a probability of 1e-11 adds nothing.
TEST_F(StatisticsTest, DistributionMergesTargetsWithTheSamePlace) {
    std::map<int, float> d;
    network->computeDistribution(d, H21);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_FLOAT_EQ(d[0], 1.0f);
    EXPECT_FLOAT_EQ(HighOrderNetwork::computeEntropy(d), 0.0f);

    network->computeDistribution(d, P1);
    EXPECT_EQ(d, (std::map<int, float>{{0, 0.25f}, {2, 0.75f}}));
    EXPECT_FLOAT_EQ(HighOrderNetwork::computeEntropy(d), -(0.25f * logf(0.25f) + 0.75f * logf(0.75f)));
    EXPECT_FLOAT_EQ(HighOrderNetwork::computeEntropy({{0, 1e-11f}, {1, 1.0f}}), 0.0f);
}

TEST_F(StatisticsTest, EntropyAndDivergencePerNode) {
    const float ln2 = logf(2.0f);
    const float h1 = -(0.25f * logf(0.25f) + 0.75f * logf(0.75f));
    struct Case {
        int node;
        float normalizedEntropy;
        float normalizedKLD;
    };
    // The tests divide both values by ln 2. H01 spreads 0.5 over places 0 and 2, while P1 spreads
    // 0.25 and 0.75, which gives the divergence shown.
    const Case cases[] = {
        {P0, 0.0f, 0.0f},      // no out-going edge
        {P1, h1 / ln2, 0.0f},  // first order: entropy over the out-degree, no divergence
        {P2, 0.0f, 0.0f},      // one out-going edge
        {H01, ln2 / ln2, (0.5f * logf(0.5f / 0.25f) + 0.5f * logf(0.5f / 0.75f)) / ln2},
        {H21, 0.0f, logf(1.0f / 0.25f) / ln2},
        {H02, 0.0f, 0.0f},  // its first-order node reaches one place only
        {H11, 0.0f, 0.0f},  // zero weight: no NaN
        {H54, 0.0f, 0.0f},  // no first-order counterpart
    };
    for (Case const& c : cases) {
        EXPECT_FLOAT_EQ(network->getNodeNormalizedEntropy(c.node), c.normalizedEntropy) << c.node;
        EXPECT_FLOAT_EQ(network->getNodeNormalizedKLD(c.node), c.normalizedKLD) << c.node;
    }
}

// The network only notes such nodes: the data set that read its file reports them in one line.
TEST_F(StatisticsTest, UnreachedPlaceOfTheFirstOrderNodeIsNotedAndSkipped) {
    EXPECT_EQ(output, "");
    EXPECT_EQ(network->getAbnormalDistributionNodes(), std::set<int>{H02});
    // Recomputing one node alone gives the same result and notes it once.
    network->updateKLDEntropy(H02);
    EXPECT_EQ(network->getAbnormalDistributionNodes(), std::set<int>{H02});
    EXPECT_FLOAT_EQ(network->getNodeNormalizedKLD(H02), 0.0f);
    network->updateKLDEntropy();
    EXPECT_EQ(network->getAbnormalDistributionNodes(), std::set<int>{H02});
}

// Lookups go by whole path, so [1, 2], [7], [0, 0, 1] and the empty path give -1. getFONodeId
// finds the node of the current place, and [4] does not exist.
TEST_F(StatisticsTest, LookupsByNodeAndPlace) {
    for (int id = 0; id < int(nodes.size()); ++id)
        EXPECT_EQ(network->getNodeId(nodes[id]), id) << nodes[id].toString();
    for (HighOrderNode const& absent : makeNodes({{1, 2}, {7}, {0, 0, 1}, {}}))
        EXPECT_EQ(network->getNodeId(absent), -1) << absent.toString();
    EXPECT_EQ(network->getFONodeId(H21), P1);
    EXPECT_EQ(network->getFONodeId(P2), P2);
    EXPECT_EQ(network->getFONodeId(H54), -1);
    EXPECT_EQ(network->getCurrentStatus(H02), 2);
}

// Lists are keyed by current place and hold only nodes in use. P10 is in use through its in-coming
// edge, while H30 has no edge and is left out.
TEST_F(StatisticsTest, InUseListsPerPlace) {
    // H30 has no edge and is not in use.
    EXPECT_FALSE(network->isNodeInUse(H30));
    EXPECT_EQ(network->getNodeUsageStatus(P10), 1);
    std::vector<int> ids{99};
    network->getNodeIdsWithCurrentStatus(ids, 0);
    EXPECT_EQ(ids, (std::vector<int>{P0, P10}));
    // The vector form concatenates the per-place lists in the given order, so repeated places
    // repeat their nodes.
    network->getNodeIdsWithCurrentStatus(ids, std::vector<int>{1, 7, 0, 0});
    EXPECT_EQ(ids, (std::vector<int>{P1, H01, H21, H11, P0, P10, P0, P10}));
    network->getNodeIdsWithCurrentStatus(ids, 7);
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(network->getNumNodeWithCurrentStatus(1), 4);
    EXPECT_EQ(network->getNumNodeWithCurrentStatus(7), 0);
    int a = -1, b = -1;
    EXPECT_EQ(network->getNumNodeWithCurrentStatus(a, b, 1), 4);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 0);
}

// Both getters append after the existing content, in ascending id order per call.
TEST_F(StatisticsTest, NeighbourListsAppendInAscendingOrder) {
    std::vector<int> ids;
    network->getInComingNodeIds(ids, P0);
    network->getInComingNodeIds(ids, P2);
    EXPECT_EQ(ids, (std::vector<int>{P1, P2, H01, H21, H02, H11, H54, P1, H01}));
    std::vector<int> targets{42};
    network->getOutGoingNodeIds(targets, H21);
    EXPECT_EQ(targets, (std::vector<int>{42, P0, P10}));
}

// Masses are summed per current place into a map whose old content is replaced: P0's 0.25 plus
// P10's 0.5 gives 0.75 for place 0.
TEST_F(StatisticsTest, FirstOrderProbabilityMapSumsPerPlace) {
    std::map<int, float> out{{9, 9.0f}};
    network->computeFOProbabilityMap(out, {{P0, 0.25f}, {P10, 0.5f}, {H21, 0.125f}});
    EXPECT_EQ(out, (std::map<int, float>{{0, 0.75f}, {1, 0.125f}}));
}

// The later duplicate, id 2, is the one found.
TEST(HighOrderNetworkTest, NodeListedTwiceIsFoundUnderItsLastId) {
    auto network = makeNetwork(makeNodes({{3}, {1}, {3}, {2}}), {{0, 1, 1}});
    EXPECT_EQ(network->getNodeId(HighOrderNode({3})), 2);
    EXPECT_EQ(network->getNodeId(HighOrderNode({1})), 1);
}

// With no edges, no node is in use, so every place count is 0 and every statistic keeps its
// default.
TEST(HighOrderNetworkTest, NetworkWithoutEdges) {
    std::unique_ptr<HighOrderNetwork> network;
    EXPECT_EQ(captureStatistics(network, makeNodes({{0}, {1}, {0, 1}}), {}), "");
    EXPECT_EQ(network->getNumNodes(), 3);
    EXPECT_EQ(network->getNumEdges(), 0);
    EXPECT_FLOAT_EQ(network->getMaxEdgeWeight(), -1e30f);
    EXPECT_FALSE(network->isDifferenceNetwork());
    EXPECT_FALSE(network->isAggregateNetwork());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(network->getNodeUsageStatus(i), 0);
        EXPECT_FLOAT_EQ(network->getNodeNormalizedEntropy(i), 0.0f);
        EXPECT_FLOAT_EQ(network->getNodeNormalizedKLD(i), 0.0f);
        EXPECT_EQ(network->getSizeOfAggNode(i), 1);
        EXPECT_EQ(network->getNumNodeWithCurrentStatus(network->getCurrentStatus(i)), 0);
    }
}

// Weights below -1e30f leave the reported maximum at -1e30f, and a tie still yields its value.
TEST(HighOrderNetworkTest, MaximumWeightIgnoresEqualAndTinyWeights) {
    auto network = makeNetwork(makePlaces(3), {{0, 1, -2e30f}, {1, 2, -2e30f}});
    EXPECT_FLOAT_EQ(network->getMaxEdgeWeight(), -1e30f);
    network = makeNetwork(makePlaces(3), {{0, 1, 2}, {1, 2, 2}, {2, 0, 1}});
    EXPECT_FLOAT_EQ(network->getMaxEdgeWeight(), 2.0f);
}

// [0, 1] sends everything to place 2, while [1] splits 1/2 and 1/2. The divergence is ln(1 / 0.5)
// / ln 2 = 1, and [1]'s normalized entropy is ln 2 / ln 2 = 1.
TEST(HighOrderNetworkTest, HigherOrderNodeWithOneEdgeAgainstTwoPlaces) {
    // [1] -> places 0 and 2 (1/2 each); [0, 1] only to place 2.
    auto network = makeNetwork(makeNodes({{0}, {1}, {2}, {0, 1}}), {{1, 0, 1}, {1, 2, 1}, {3, 2, 5}});
    EXPECT_FLOAT_EQ(network->getEdge(network->getEdgeId(3, 2)).probability, 1.0f);
    EXPECT_FLOAT_EQ(network->getNodeNormalizedEntropy(3), 0.0f);
    EXPECT_FLOAT_EQ(network->getNodeNormalizedKLD(3), logf(1.0f / 0.5f) / logf(2.0f));
    EXPECT_FLOAT_EQ(network->getNodeNormalizedEntropy(1), 1.0f);
}

}  // namespace

/*
 * Checks how HighOrderNetwork builds a difference network from two sources that share one node
 * list, and how it aggregates a network into groups of places, either exactly or coarsely.
 * DifferenceTest builds the five-place networks A and B and their difference in SetUp. Its tests
 * check edge order, signed weights and probabilities, per-node status bits and per-place counts.
 * AggregationTest pairs a source of three places and two histories with a place-to-group map, and
 * its aggregate helper picks the exact or the coarse method. expectEdges and statuses compare
 * whole edge lists and status lists in id order.
 */
#include <gtest/gtest.h>

#include <set>

#include "HighOrderNetwork.h"
#include "NetworkTestSupport.h"

namespace {

// One expected edge, in edge-id order: the two end node ids, the weight and the probability.
struct ExpectedEdge {
    int from;
    int to;
    float weight;
    float probability;
};

// The count is asserted first so the loop never reads past expected; comparing by index also pins
// down the edge numbering.
void expectEdges(HighOrderNetwork const& network, std::vector<ExpectedEdge> const& expected) {
    ASSERT_EQ(network.getNumEdges(), int(expected.size()));
    for (int e = 0; e < network.getNumEdges(); ++e) {
        HighOrderEdge const& edge = network.getEdge(e);
        EXPECT_EQ(edge.from, expected[e].from) << "edge " << e;
        EXPECT_EQ(edge.to, expected[e].to) << "edge " << e;
        EXPECT_FLOAT_EQ(edge.weight, expected[e].weight) << "edge " << e;
        EXPECT_FLOAT_EQ(edge.probability, expected[e].probability) << "edge " << e;
    }
}

// Gathers getNodeUsageStatus for every node in id order. In these tests 1 marks edges from the
// first source only, 2 from the second only, 3 both and 0 none.
std::vector<int> statuses(HighOrderNetwork const& network) {
    std::vector<int> bytes;
    for (int i = 0; i < network.getNumNodes(); ++i)
        bytes.push_back(network.getNodeUsageStatus(i));
    return bytes;
}

// Five places. A: 0->1, 1->2, 3->1. B: 1->2, 2->0, 4->2.
class DifferenceTest : public testing::Test {
protected:
    // a and b stay alive as fixture members for the whole test after setNetwork is given their raw
    // pointers; both share the same node list.
    void SetUp() override {
        nodes = makePlaces(5);
        a = makeNetwork(nodes, {{0, 1, 2}, {1, 2, 4}, {3, 1, 1}});
        b = makeNetwork(nodes, {{1, 2, 1}, {2, 0, 3}, {4, 2, 2}});
        difference.setNetwork(nodes, a.get(), b.get());
    }

    std::vector<HighOrderNode> nodes;
    std::unique_ptr<HighOrderNetwork> a, b;
    HighOrderNetwork difference;
};

// A's edges keep A's order and ids, and B-only edges follow. Weights are A minus B: for 1->2 that
// is 4 - 1 = 3, with probability 0. A-only edges get probability 1 and B-only edges -1.
TEST_F(DifferenceTest, NumbersTheFirstNetworksEdgesFirstThenTheSecondsOwn) {
    EXPECT_TRUE(difference.isDifferenceNetwork());
    expectEdges(difference, {
                                {0, 1, 2, 1},    // only in A
                                {1, 2, 3, 0},    // in both: A - B
                                {3, 1, 1, 1},    // only in A
                                {2, 0, -3, -1},  // only in B: negated
                                {4, 2, -2, -1},
                            });
    for (int e = 0; e < a->getNumEdges(); ++e)
        EXPECT_EQ(difference.getEdgeId(a->getEdge(e).from, a->getEdge(e).to), e);
    // The largest signed weight is 3, from 1->2.
    EXPECT_FLOAT_EQ(difference.getMaxEdgeWeight(), 3.0f);
    // Node 2's only out-going edge is B-only 2->0, weighing -3.
    EXPECT_FLOAT_EQ(difference.getNodeOutGoingWeight(2), -3.0f);
    // In-coming to node 2: 1->2 (3) plus 4->2 (-2) gives 1.
    EXPECT_FLOAT_EQ(difference.getNodeInComingWeight(2), 1.0f);
}

// Node 1 joins A-only 0->1 with shared 1->2, giving 3. Node 2 joins shared 1->2 with B-only 2->0
// and 4->2, also 3.
TEST_F(DifferenceTest, NodeStatusIsTheUnionOfItsEdgesStatuses) {
    // Node 0 has an A-only and a B-only edge; node 3 only A-only edges; node 4 only B-only edges.
    EXPECT_EQ(statuses(difference), (std::vector<int>{3, 3, 3, 1, 2}));
    // A difference network keeps no entropy or divergence, so both read 0 for every node.
    for (int i = 0; i < difference.getNumNodes(); ++i) {
        EXPECT_FLOAT_EQ(difference.getNodeNormalizedEntropy(i), 0.0f);
        EXPECT_FLOAT_EQ(difference.getNodeNormalizedKLD(i), 0.0f);
    }
}

// Each call returns how many nodes have that current place and reports through inA and inB how
// many of them are used in each source. Place 3 is only the source of A's 3->1, and place 4
// mirrors it in B.
TEST_F(DifferenceTest, CountsPerPlaceInBothSources) {
    int inA = -1, inB = -1;
    EXPECT_EQ(difference.getNumNodeWithCurrentStatus(inA, inB, 3), 1);
    EXPECT_EQ(inA, 1);
    EXPECT_EQ(inB, 0);
    EXPECT_EQ(difference.getNumNodeWithCurrentStatus(inA, inB, 4), 1);
    EXPECT_EQ(inA, 0);
    EXPECT_EQ(inB, 1);
}

// a lists its edges by source, then target, so the difference follows that order: 0->1, 1->0,
// 1->2. Every weight is x - x = 0, and every edge being in both sources gives status 3.
TEST(DifferenceNetworkTest, EqualAndEdgelessSources) {
    auto nodes = makePlaces(3);
    auto a = makeNetwork(nodes, {{0, 1, 2}, {1, 2, 4}, {1, 0, 4}});
    HighOrderNetwork self;
    self.setNetwork(nodes, a.get(), a.get());
    expectEdges(self, {{0, 1, 0, 0}, {1, 0, 0, 0}, {1, 2, 0, 0}});
    EXPECT_EQ(statuses(self), (std::vector<int>{3, 3, 3}));
    EXPECT_FLOAT_EQ(self.getMaxEdgeWeight(), 0.0f);

    auto empty = makeNetwork(nodes, {});
    HighOrderNetwork nothing;
    nothing.setNetwork(nodes, empty.get(), empty.get());
    EXPECT_EQ(nothing.getNumEdges(), 0);
    EXPECT_EQ(statuses(nothing), (std::vector<int>{0, 0, 0}));
    // With no edges at all, getMaxEdgeWeight reports -1e30f.
    EXPECT_FLOAT_EQ(nothing.getMaxEdgeWeight(), -1e30f);
}

// Places 1 and 2 form group 0, place 3 group 1.
class AggregationTest : public testing::Test {
protected:
    // Node ids in makeNodes order: P1 to P3 are the single places 1 to 3, H13 and H23 the
    // histories [1, 3] and [2, 3].
    enum { P1, P2, P3, H13, H23 };

    void SetUp() override {
        nodes = makeNodes({{1}, {2}, {3}, {1, 3}, {2, 3}});
        source = makeNetwork(nodes, {{P1, P3, 1}, {P2, P3, 2}, {H13, P1, 1}, {H23, P2, 3}, {P1, P2, 4}});
        // Maps place to group; keepAll has one flag per source node.
        group = {{1, 0}, {2, 0}, {3, 1}};
        keepAll.assign(nodes.size(), true);
    }

    // Both methods return a raw pointer, which the helper hands to a unique_ptr so the test owns
    // the result.
    std::unique_ptr<HighOrderNetwork> aggregate(bool exact, std::vector<bool> const& keep) {
        return std::unique_ptr<HighOrderNetwork>(exact ? source->aggregateNetwork(group, keep)
                                                       : source->aggregateNetworkCoarse(group, keep));
    }

    std::vector<HighOrderNode> nodes;
    std::unique_ptr<HighOrderNetwork> source;
    std::map<int, int> group;
    std::vector<bool> keepAll;
};

// P1 and P2 merge into [0], P3 becomes [1], and both histories become [0, 1]. Worked weights:
// P1->P3 (1) + P2->P3 (2) gives [0]->[1] = 3; H13->P1 (1) + H23->P2 (3) gives [0, 1]->[0] = 4;
// P1->P2 (4) gives the self-loop [0]->[0] = 4.
TEST_F(AggregationTest, ExactAggregateMapsEveryPathElementToItsGroup) {
    auto agg = aggregate(true, keepAll);
    ASSERT_EQ(agg->getNumNodes(), 3);
    EXPECT_EQ(agg->getNode(0).path, (std::vector<int>{0}));
    EXPECT_EQ(agg->getNode(1).path, (std::vector<int>{1}));
    EXPECT_EQ(agg->getNode(2).path, (std::vector<int>{0, 1}));
    EXPECT_TRUE(agg->isAggregateNetwork());
    EXPECT_EQ(agg->getChildrensOfAggNode(0), (std::vector<int>{P1, P2}));
    EXPECT_EQ(agg->getChildrensOfAggNode(2), (std::vector<int>{H13, H23}));
    EXPECT_EQ(agg->getSizeOfAggNode(1), 1);
    EXPECT_EQ(agg->getSizeOfAggNode(2), 2);
    // Summed weights, ascending pairs; the edge inside group 0 becomes a self-loop.
    expectEdges(*agg, {{0, 0, 4, 0}, {0, 1, 3, 0}, {2, 0, 4, 0}});
    // Always a difference network, even from a plain one: no statistics, plain status bytes.
    EXPECT_TRUE(agg->isDifferenceNetwork());
    EXPECT_EQ(statuses(*agg), (std::vector<int>{1, 1, 1}));
    EXPECT_FLOAT_EQ(agg->getNodeNormalizedEntropy(0), 0.0f);
}

// Both histories leave group 0 for group 1 and share one coarse path. The aggregate is a plain
// network with probabilities: [0] sends 4 + 3 = 7, giving 4/7 and 3/7. Its entropy is divided by
// ln 2 for the two out-going edges.
TEST_F(AggregationTest, CoarseAggregateKeepsOnlyWhetherHistoryStaysInTheCurrentGroup) {
    auto agg = aggregate(false, keepAll);
    // [-2, 1] has no path to its first-order node's places: the plain statistics note it.
    EXPECT_EQ(agg->getAbnormalDistributionNodes(), std::set<int>{2});
    ASSERT_EQ(agg->getNumNodes(), 3);
    EXPECT_EQ(agg->getNode(2).path, (std::vector<int>{-2, 1}));
    EXPECT_EQ(agg->getChildrensOfAggNode(2), (std::vector<int>{H13, H23}));
    EXPECT_FALSE(agg->isDifferenceNetwork());
    expectEdges(*agg, {{0, 0, 4, 4.0f / 7}, {0, 1, 3, 3.0f / 7}, {2, 0, 4, 1}});
    float h = -(4.0f / 7 * logf(4.0f / 7) + 3.0f / 7 * logf(3.0f / 7));
    EXPECT_FLOAT_EQ(agg->getNodeNormalizedEntropy(0), h / logf(2.0f));
}

TEST_F(AggregationTest, DroppedNodesTakeTheirEdgesAlong) {
    struct Case {
        bool exact;
        std::vector<bool> keep;
        std::vector<std::vector<int>> paths;
        std::vector<ExpectedEdge> edges;
        std::vector<int> statuses;
    };
    // Case 1 drops P3, so [1] and every edge into it vanish. Case 2 drops P1 and P2, which every
    // remaining edge leads to. Case 4 names only P1 and P2, so only P1->P2 survives as [0]->[0].
    const Case cases[] = {
        {true, {true, true, false, true, true}, {{0}, {0, 1}}, {{0, 0, 4, 0}, {1, 0, 4, 0}}, {1, 1}},
        // The members of [0, 1] only lead to dropped nodes: no edge, status 0.
        {true, {false, false, true, true, true}, {{1}, {0, 1}}, {}, {0, 0}},
        {false, {false, false, true, true, true}, {{1}, {-2, 1}}, {}, {0, 0}},
        // A short keep list keeps only the nodes it names.
        {true, {true, true}, {{0}}, {{0, 0, 4, 0}}, {1}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "exact " << c.exact << ", nodes kept " << c.keep.size());
        auto agg = aggregate(c.exact, c.keep);
        ASSERT_EQ(agg->getNumNodes(), int(c.paths.size()));
        for (int i = 0; i < agg->getNumNodes(); ++i)
            EXPECT_EQ(agg->getNode(i).path, c.paths[i]);
        expectEdges(*agg, c.edges);
        EXPECT_EQ(statuses(*agg), c.statuses);
    }
}

// With place 3 erased, aggregation puts it in group 0 and writes that back into the caller's map.
// All first-order weights add up to 1 + 2 + 4 = 7, and the histories, now [0, 0], to 1 + 3 = 4;
// the source keeps its five edges.
TEST_F(AggregationTest, MissingGroupCountsAsGroupZeroAndIsAdded) {
    group.erase(3);
    auto agg = aggregate(true, keepAll);
    EXPECT_EQ(group.at(3), 0);
    // Every place in group 0: the first-order nodes and the second-order nodes merge by order.
    ASSERT_EQ(agg->getNumNodes(), 2);
    EXPECT_EQ(agg->getChildrensOfAggNode(0), (std::vector<int>{P1, P2, P3}));
    expectEdges(*agg, {{0, 0, 7, 0}, {1, 0, 4, 0}});
    EXPECT_EQ(source->getNumEdges(), 5);
}

// Places 0 to 2 form group 0, so the mixed statuses join as 3, while A-only place 3 and B-only
// place 4 keep 1 and 2. Both methods keep probability 0 for a difference source.
TEST_F(DifferenceTest, AggregatesOfADifferenceNetworkCarryTheirMembersStatuses) {
    std::map<int, int> groups{{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 2}};
    std::vector<bool> keep(nodes.size(), true);
    for (bool exact : {true, false}) {
        std::unique_ptr<HighOrderNetwork> agg(exact ? difference.aggregateNetwork(groups, keep)
                                                    : difference.aggregateNetworkCoarse(groups, keep));
        EXPECT_TRUE(agg->isDifferenceNetwork());
        EXPECT_EQ(statuses(*agg), (std::vector<int>{3, 1, 2}));
        // Signed weights add up: 0->1 (2), 1->2 (3) and 2->0 (-3) all fall inside group 0.
        expectEdges(*agg, {{0, 0, 2, 0}, {1, 0, 1, 0}, {2, 0, -2, 0}});
        int inA = -1, inB = -1;
        // The single aggregate node with current place 1 comes only from A, so inB stays 0.
        EXPECT_EQ(agg->getNumNodeWithCurrentStatus(inA, inB, 1), 1);
        EXPECT_EQ(inB, 0);
    }
}

}  // namespace

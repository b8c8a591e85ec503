/*
 * Checks how HighOrderNetwork spreads mass along its edges one step per traceForward or
 * traceBackward call. A moxTracingRecord keeps the mass per node, the flow per edge id, the next
 * lists and the current front. A moxDiffTracingRecord holds a trace of each source of a difference
 * network and their combined result. The first call only assigns start masses; each later call
 * moves the front one step. The file also covers the free subtract and combine helpers and the
 * static group helpers groupContribution, mapGroupIds and reorderGroups.
 */
#include <gtest/gtest.h>

#include "HighOrderNetwork.h"
#include "NetworkTestSupport.h"

namespace {

using Masses = std::map<int, float>;
using NextLists = std::map<int, std::vector<int>>;

// The size check plus one lookup per expected key means the key sets must match exactly; values
// compare within a few float ULPs.
void expectFloatMap(Masses const& actual, Masses const& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (auto const& [key, value] : expected) {
        ASSERT_TRUE(actual.count(key)) << "key " << key;
        EXPECT_FLOAT_EQ(actual.at(key), value) << "key " << key;
    }
}

// The state of a plain trace after a number of calls.
struct TraceCase {
    // Describes a plain trace: which network to build and where to start, the direction and number
    // of calls, and the record expected afterwards.
    const char* name;
    int numPlaces;
    std::vector<WeightedEdge> edges;
    std::vector<int> start;
    bool forward;
    int calls;
    Masses mass;
    // Flows keyed by (from, to) so that the table does not depend on edge numbering.
    std::map<std::pair<int, int>, float> flows;
    NextLists next;
    std::vector<int> front;
};

TEST(FlowTracingTest, PlainTraceSteps) {
    // Start masses are shares of the front's total out-going weight, or in-coming weight when
    // tracing backward: weights 2 and 3 give 0.4 and 0.6. A step sends mass times edge probability
    // to targets without mass yet, and same-step arrivals add up: node 2 gets 0.2 + 0.3. Targets
    // that already hold mass, such as 0 in the cycle or 2 in the same front, receive nothing.
    const TraceCase cases[] = {
        {"start only sets the start mass", 3, {{0, 1, 1}, {0, 2, 1}}, {0}, true, 1, {{0, 1}}, {}, {}, {0}},
        {"one step splits by probability",
         3,
         {{0, 1, 1}, {0, 2, 1}},
         {0},
         true,
         2,
         {{0, 1}, {1, 0.5f}, {2, 0.5f}},
         {{{0, 1}, 0.5f}, {{0, 2}, 0.5f}},
         {{0, {1, 2}}},
         {1, 2}},
        {"start masses by out-going weight",
         3,
         {{0, 2, 3}, {1, 2, 1}},
         {0, 1},
         true,
         1,
         {{0, 0.75f}, {1, 0.25f}},
         {},
         {},
         {0, 1}},
        {"start weights near zero give zero masses", 2, {{0, 1, 0}}, {0}, true, 1, {{0, 0}}, {}, {}, {0}},
        {"zero masses are not passed on", 2, {{0, 1, 0}}, {0}, true, 2, {{0, 0}}, {}, {}, {}},
        {"a cycle passes no mass back",
         2,
         {{0, 1, 1}, {1, 0, 1}},
         {0},
         true,
         3,
         {{0, 1}, {1, 1}},
         {{{0, 1}, 1.0f}},
         {{0, {1}}},
         {}},
        {"two fronts meeting one node add up",
         5,
         {{0, 2, 1}, {0, 3, 1}, {1, 2, 1.5f}, {1, 4, 1.5f}},
         {0, 1},
         true,
         2,
         {{0, 0.4f}, {1, 0.6f}, {2, 0.5f}, {3, 0.2f}, {4, 0.3f}},
         {{{0, 2}, 0.2f}, {{0, 3}, 0.2f}, {{1, 2}, 0.3f}, {{1, 4}, 0.3f}},
         {{0, {2, 3}}, {1, {2, 4}}},
         {2, 3, 4}},
        {"mass to a node of the same front is dropped",
         3,
         {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}},
         {0},
         true,
         3,
         {{0, 1}, {1, 0.5f}, {2, 0.5f}},
         {{{0, 1}, 0.5f}, {{0, 2}, 0.5f}},
         {{0, {1, 2}}},
         {}},
        {"an empty front never starts", 2, {{0, 1, 1}}, {}, true, 3, {}, {}, {}, {}},
        // Backward: start mass by in-coming weight, forward probabilities of the in-coming edges.
        {"backward step",
         4,
         {{1, 0, 1}, {1, 3, 1}, {2, 0, 3}},
         {0},
         false,
         2,
         {{0, 1}, {1, 0.5f}, {2, 1}},
         {{{1, 0}, 0.5f}, {{2, 0}, 1.0f}},
         {{0, {1, 2}}},
         {1, 2}},
    };
    for (TraceCase const& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a fresh network and record, so no state carries over between cases.
        auto network = makeNetwork(makePlaces(c.numPlaces), c.edges);
        moxTracingRecord record;
        record.assignFront(c.start);
        for (int call = 0; call < c.calls; ++call) {
            if (c.forward)
                network->traceForward(record);
            else
                network->traceBackward(record);
        }
        expectFloatMap(record.mass, c.mass);
        Masses flows;
        // Pairs are turned into this network's edge ids only now, because record.edgeFlow is keyed
        // by id.
        for (auto const& [ends, flow] : c.flows)
            flows[network->getEdgeId(ends.first, ends.second)] = flow;
        expectFloatMap(record.edgeFlow, flows);
        EXPECT_EQ(record.next, c.next);
        EXPECT_EQ(record.front, c.front);
    }
}

// On the difference record, assignFront and addToFront fill only combined.front, in call order,
// and clear also empties the sub-traces.
TEST(FlowTracingTest, RecordFrontHelpers) {
    moxDiffTracingRecord record;
    record.assignFront({3, 1});
    record.addToFront({2});
    EXPECT_EQ(record.combined.front, (std::vector<int>{3, 1, 2}));
    EXPECT_TRUE(record.traceA.front.empty());
    record.traceA.mass[1] = 1;
    record.clear();
    EXPECT_TRUE(record.combined.front.empty());
    EXPECT_TRUE(record.traceA.mass.empty());
}

// Equal sources cancel every mass and flow to 0, yet the combined next lists still follow the
// structure, matching A's.
TEST(FlowTracingTest, DifferenceOfEqualNetworksIsZeroEverywhere) {
    auto nodes = makePlaces(4);
    std::vector<WeightedEdge> edges{{0, 1, 1}, {0, 2, 3}, {2, 3, 1}};
    auto a = makeNetwork(nodes, edges);
    auto b = makeNetwork(nodes, edges);
    HighOrderNetwork difference;
    difference.setNetwork(nodes, a.get(), b.get());
    moxDiffTracingRecord record;
    record.assignFront({0});
    for (int call = 0; call < 3; ++call)
        difference.traceForward(record);
    expectFloatMap(record.combined.mass, {{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    expectFloatMap(record.combined.edgeFlow, {{0, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(record.combined.next, record.traceA.next);
    EXPECT_EQ(record.combined.next, (NextLists{{0, {1, 2}}, {2, {3}}}));
    EXPECT_EQ(record.combined.front, (std::vector<int>{0}));
}

// A: 0->1, 0->3. B: 0->1, 0->2, 2->4. In B, 0->2 is edge 1 and 2->4 edge 2; in the difference
// network they are edges 2 and 3, after A's two edges.
TEST(FlowTracingTest, DifferenceFlowsUseTheDifferenceNetworksEdgeIds) {
    // Worked step: A sends 0.5 to nodes 1 and 3, and B sends 0.5 to nodes 1 and 2, then 0.5 on to
    // 4. Combined: node 1 is 0.5 - 0.5 = 0, node 2 is -0.5, node 3 is 0.5 and node 4 is -0.5.
    auto nodes = makePlaces(5);
    auto a = makeNetwork(nodes, {{0, 1, 1}, {0, 3, 1}});
    auto b = makeNetwork(nodes, {{0, 1, 1}, {0, 2, 1}, {2, 4, 1}});
    HighOrderNetwork difference;
    difference.setNetwork(nodes, a.get(), b.get());
    moxDiffTracingRecord record;
    record.assignFront({0});
    for (int call = 0; call < 3; ++call)
        difference.traceForward(record);

    expectFloatMap(record.combined.mass, {{0, 0}, {1, 0}, {2, -0.5f}, {3, 0.5f}, {4, -0.5f}});
    // Ids are difference-network ids: 0->3 is edge 1 with +0.5, while B's 0->2 and 2->4 are edges
    // 2 and 3 with -0.5.
    expectFloatMap(record.combined.edgeFlow, {{0, 0}, {1, 0.5f}, {2, -0.5f}, {3, -0.5f}});
    EXPECT_EQ(record.combined.next, (NextLists{{0, {1, 2, 3}}, {2, {4}}}));
    // Every flow key, also of the shown sub-traces, names the difference network's edge of the
    // traced pair; B's flows sit on edges that exist in B.
    for (auto const& [e, flow] : record.traceB.edgeFlow) {
        ASSERT_LT(e, difference.getNumEdges());
        HighOrderEdge const& edge = difference.getEdge(e);
        int inB = b->getEdgeId(edge.from, edge.to);
        ASSERT_GE(inB, 0) << "edge " << e;
        EXPECT_FLOAT_EQ(flow, record.traceB.mass.at(edge.from) * b->getEdge(inB).probability);
    }
    for (auto const& [e, flow] : record.combined.edgeFlow)
        EXPECT_LT(e, difference.getNumEdges());
    EXPECT_EQ(record.traceB.front, std::vector<int>{4});
}

// Each source takes its start masses from its own in-coming weights: A has 4 and 0, giving 1 and
// 0, and B has 1 and 0, giving the same. The combined masses therefore cancel.
TEST(FlowTracingTest, DifferenceTraceBackwardNormalisesEachSourceByItself) {
    auto nodes = makePlaces(3);
    auto a = makeNetwork(nodes, {{1, 0, 1}, {2, 0, 3}});
    auto b = makeNetwork(nodes, {{1, 0, 1}});
    HighOrderNetwork difference;
    difference.setNetwork(nodes, a.get(), b.get());
    moxDiffTracingRecord record;
    record.assignFront({0, 2});
    difference.traceBackward(record);
    // A: in-coming weights 4 and 0; B: 1 and 0.
    expectFloatMap(record.traceA.mass, {{0, 1}, {2, 0}});
    expectFloatMap(record.combined.mass, {{0, 0}, {2, 0}});
    // Node 1 gets 1 x 1 in both sources, which cancels. 2->0 carries nothing because node 2
    // already held mass.
    difference.traceBackward(record);
    expectFloatMap(record.combined.mass, {{0, 0}, {1, 0}, {2, 0}});
    expectFloatMap(record.combined.edgeFlow, {{difference.getEdgeId(1, 0), 0}});
}

// The exact aggregate carries the difference flag but has no source networks to trace.
TEST(FlowTracingTest, DifferenceRecordOnANetworkWithoutSourcesTracesItDirectly) {
    auto network = makeNetwork(makePlaces(3), {{0, 1, 1}, {0, 2, 1}});
    std::map<int, int> group{{0, 0}, {1, 1}, {2, 2}};
    std::unique_ptr<HighOrderNetwork> aggregate(network->aggregateNetwork(group, std::vector<bool>(3, true)));
    ASSERT_TRUE(aggregate->isDifferenceNetwork());
    moxDiffTracingRecord record;
    record.assignFront({0});
    aggregate->traceForward(record);
    aggregate->traceForward(record);
    // The aggregate has no probabilities of its own, so the start mass goes nowhere.
    expectFloatMap(record.combined.mass, {{0, 1}, {1, 0}, {2, 0}});
    EXPECT_TRUE(record.traceA.mass.empty());
    EXPECT_TRUE(record.traceB.mass.empty());
}

TEST(TraceArithmeticTest, SubtractAndCombine) {
    Masses out{{7, 7}};
    subtract(out, {{1, 0.5f}, {2, 0.25f}}, {{2, 0.5f}, {3, 1}});
    expectFloatMap(out, {{1, 0.5f}, {2, -0.25f}, {3, -1}});

    NextLists lists{{9, {9}}};
    // Combining replaces the old content with the sorted union per key, without repeats.
    combine(lists, {{1, {2, 4}}}, {{1, {3, 4}}, {5, {6}}});
    EXPECT_EQ(lists, (NextLists{{1, {2, 3, 4}}, {5, {6}}}));

    moxTracingRecord a, b, result;
    a.mass = {{1, 1}};
    a.edgeFlow = {{0, 0.5f}};
    a.next = {{1, {2}}};
    b.mass = {{1, 0.25f}};
    b.next = {{1, {3}}};
    result.front = {4};
    // Record subtraction takes mass and flow differences and combines next lists, but leaves the
    // result's front alone.
    subtract(result, a, b);
    expectFloatMap(result.mass, {{1, 0.75f}});
    expectFloatMap(result.edgeFlow, {{0, 0.5f}});
    EXPECT_EQ(result.next, (NextLists{{1, {2, 3}}}));
    EXPECT_EQ(result.front, std::vector<int>{4});

    std::vector<int> difference;
    // The result keeps the first vector's length: {5 - 1, 3 - 1}. For next lists, a key found only
    // in the second list is negated.
    subtract(difference, {5, 3}, {1, 1, 1});
    EXPECT_EQ(difference, (std::vector<int>{4, 2}));
    subtract(lists, {{1, {5, 3}}, {2, {1}}}, {{1, {1, 1}}, {3, {2, -1}}});
    EXPECT_EQ(lists, (NextLists{{1, {4, 2}}, {2, {1}}, {3, {-2, 1}}}));
}

// group is indexed by node id. Row 10 holds nodes 1, 2 and 3 in groups 0, 0 and 1, so its counts
// are {0: 2, 1: 1} with maximum 2. Row 13 spreads over three groups, so its maximum is 1. The
// rows' old content is replaced, and rows with more nodes come first.
TEST(GroupContributionTest, RowsAreCountedAndOrderedLargestFirst) {
    //                      node: 0  1  2  3  4
    std::vector<int> group{7, 0, 0, 1, 2};
    NextLists lists{{10, {1, 2, 3}}, {11, {1, 2}}, {12, {}}, {13, {1, 3, 4}}};
    std::vector<moxNodeContribution> rows(1);
    HighOrderNetwork::groupContribution(lists, group, rows);
    ASSERT_EQ(rows.size(), 4u);
    std::vector<int> order;
    for (auto const& row : rows)
        order.push_back(row.id);
    EXPECT_EQ(order, (std::vector<int>{10, 13, 11, 12}));
    EXPECT_EQ(rows[0].numNodes, 3);
    EXPECT_EQ(rows[0].maxGroupCount, 2);
    EXPECT_EQ(rows[0].groupCounts, (std::map<int, int>{{0, 2}, {1, 1}}));
    EXPECT_EQ(rows[1].maxGroupCount, 1);
    EXPECT_EQ(rows[2].numNodes, 2);
    EXPECT_EQ(rows[3].numNodes, 0);
    EXPECT_EQ(rows[3].maxGroupCount, 0);
    EXPECT_TRUE(rows[3].groupCounts.empty());
}

// mapGroupIds replaces the map and numbers the distinct values from 0 in ascending order.
// reorderGroups ranks values by frequency (7 three times, 3 twice, 9 once) and returns how many
// distinct values there are.
TEST(GroupContributionTest, GroupNumberingAndFrequencyRanks) {
    std::map<int, int> numbers{{42, 42}};
    HighOrderNetwork::mapGroupIds({5, 2, 5, 9}, numbers);
    EXPECT_EQ(numbers, (std::map<int, int>{{2, 0}, {5, 1}, {9, 2}}));

    std::vector<int> ranks;
    EXPECT_EQ(HighOrderNetwork::reorderGroups({7, 7, 3, 7, 3, 9}, ranks), 3);
    EXPECT_EQ(ranks, (std::vector<int>{0, 0, 1, 0, 1, 2}));
    EXPECT_EQ(HighOrderNetwork::reorderGroups({}, ranks), 0);
    EXPECT_TRUE(ranks.empty());
}

}  // namespace

/*
 * Unit tests for place paths, the binomial tail, the variable-order network builder and place
 * clustering, each run on small hand-made inputs. The builder tests feed repeated trips whose next
 * place does or does not depend on earlier places, then read the network back through nodeIndex
 * and weight. A node is a place path with the current place last, and edges are looked up by the
 * pair of node indexes.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PlaceClustering.h"
#include "PlacePath.h"
#include "VariableOrderNetworkBuilder.h"

namespace {

// Index of a node in the network, -1 when absent.
int nodeIndex(const VariableOrderNetwork& network, const PlacePath& path) {
    // Linear search, since nodes is a plain sequence of paths.
    const auto it = std::find(network.nodes.begin(), network.nodes.end(), path);
    return it == network.nodes.end() ? -1 : int(it - network.nodes.begin());
}

int weight(const VariableOrderNetwork& network, const PlacePath& from, const PlacePath& to) {
    // A missing node gives index -1, which no edge key holds, so the result is then 0 like any
    // missing edge.
    const auto it = network.edges.find({nodeIndex(network, from), nodeIndex(network, to)});
    return it == network.edges.end() ? 0 : it->second;
}

std::vector<std::vector<int>> repeat(const std::vector<int>& trajectory, int times) {
    // Makes times identical copies of one trajectory, to give the builder enough observations.
    return std::vector<std::vector<int>>(times, trajectory);
}

TEST(PlacePath, TextHasTheCurrentPlaceFirstAndTheHistoryFromTheMostRecent) {
    EXPECT_EQ(placePathText({40}), "40");
    // The path {12, 7, 40} means 12, then 7, then now at 40, so the text starts with 40.
    EXPECT_EQ(placePathText({12, 7, 40}), "40|7|12");
    EXPECT_EQ(placePathText({}), "");
}

TEST(PlacePath, OrderIsShorterFirstThenFromTheCurrentPlaceBackwards) {
    const PlacePathLess less;
    // A shorter path comes first whatever its places; paths of equal length compare from the last
    // element backwards, so {2, 1} comes before {1, 2} because 1 < 2.
    EXPECT_TRUE(less({5}, {0, 0}));
    EXPECT_TRUE(less({2, 1}, {1, 2}));
    EXPECT_TRUE(less({3, 1, 4}, {2, 7, 4}));
    EXPECT_FALSE(less({1, 2}, {1, 2}));
}

TEST(VariableOrderNetworkBuilder, BinomialTail) {
    // The values match the probability of at least k successes in n trials: for two fair trials at
    // least one success has probability 1 - 0.25 = 0.75, and k = 0 always holds.
    EXPECT_DOUBLE_EQ(VariableOrderNetworkBuilder::binomialUpperTail(10, 0, 0.3), 1.0);
    EXPECT_DOUBLE_EQ(VariableOrderNetworkBuilder::binomialUpperTail(10, 11, 0.3), 0.0);
    EXPECT_NEAR(VariableOrderNetworkBuilder::binomialUpperTail(2, 1, 0.5), 0.75, 1e-12);
    EXPECT_NEAR(VariableOrderNetworkBuilder::binomialUpperTail(3, 3, 0.1), 0.001, 1e-12);
    EXPECT_DOUBLE_EQ(VariableOrderNetworkBuilder::binomialUpperTail(5, 1, 0.0), 0.0);
}

TEST(VariableOrderNetworkBuilder, HistoryThatChangesTheNextPlaceBecomesASecondOrderNode) {
    // From 2, travellers who came from 0 always go on to 3, those from 1 to 4.
    std::vector<std::vector<int>> trips = repeat({0, 2, 3}, 20);
    const auto more = repeat({1, 2, 4}, 20);
    trips.insert(trips.end(), more.begin(), more.end());
    // Built with default settings from 40 trips of three places each.
    const VariableOrderNetwork network = VariableOrderNetworkBuilder().build(trips);

    EXPECT_GE(nodeIndex(network, {0, 2}), 0);
    EXPECT_GE(nodeIndex(network, {1, 2}), 0);
    // Edges lead into the higher-order node; the first-order node keeps all trips out of 2.
    EXPECT_EQ(weight(network, {0}, {0, 2}), 20);
    // Trips from 0 to 2 are all redirected to {0, 2}, so the first-order edge keeps no weight.
    EXPECT_EQ(weight(network, {0}, {2}), 0);
    EXPECT_EQ(weight(network, {0, 2}, {3}), 20);
    EXPECT_EQ(weight(network, {0, 2}, {4}), 0);
    EXPECT_EQ(weight(network, {2}, {3}), 20);
    EXPECT_EQ(weight(network, {2}, {4}), 20);
    // Places 0 to 4 each have a first-order node; with only two-step histories there is no
    // third-order node.
    EXPECT_EQ(network.numNodesOfOrder(1), 5);
    EXPECT_EQ(network.numNodesOfOrder(3), 0);
    EXPECT_EQ(network.numFirstOrderEdges(), 4);
}

TEST(VariableOrderNetworkBuilder, HistoryWithoutInformationAddsNoNode) {
    // Whoever comes to 2 goes on to 3 or 4 alike.
    std::vector<std::vector<int>> trips;
    for (int i = 0; i < 40; ++i) {
        // i % 2 alternates the origin between 0 and 1 and (i / 2) % 2 alternates the destination
        // in pairs, so each origin sends 10 trips to 3 and 10 to 4.
        trips.push_back({i % 2, 2, 3 + (i / 2) % 2});
    }
    const VariableOrderNetwork network = VariableOrderNetworkBuilder().build(trips);
    EXPECT_EQ(network.numNodesOfOrder(2), 0);
    EXPECT_EQ(weight(network, {0}, {2}), 20);
    EXPECT_EQ(weight(network, {2}, {3}), 20);
}

TEST(VariableOrderNetworkBuilder, TooFewObservationsAddNoNode) {
    std::vector<std::vector<int>> trips = repeat({0, 2, 3}, 2);
    const auto more = repeat({1, 2, 4}, 2);
    trips.insert(trips.end(), more.begin(), more.end());
    // The same pattern as the second-order test with 2 trips each instead of 20 is too little
    // evidence.
    EXPECT_EQ(VariableOrderNetworkBuilder().build(trips).numNodesOfOrder(2), 0);
}

TEST(VariableOrderNetworkBuilder, TwoPlacesBackMakeAThirdOrderNodeAndEdgesReachIt) {
    // The middle legs 2 -> 3 are shared; where the route ends depends on where it started.
    std::vector<std::vector<int>> trips = repeat({0, 2, 3, 5}, 20);
    const auto more = repeat({1, 2, 3, 6}, 20);
    trips.insert(trips.end(), more.begin(), more.end());
    const VariableOrderNetwork network = VariableOrderNetworkBuilder().build(trips);

    ASSERT_GE(nodeIndex(network, {0, 2, 3}), 0);
    ASSERT_GE(nodeIndex(network, {1, 2, 3}), 0);
    // The history 2 then 3 alone does not fix the destination; only the place before it does, so
    // {2, 3} is skipped in favour of the two third-order nodes.
    EXPECT_EQ(nodeIndex(network, {2, 3}), -1);
    EXPECT_EQ(weight(network, {0, 2}, {0, 2, 3}), 20);
    EXPECT_EQ(weight(network, {0, 2, 3}, {5}), 20);
    // The first-order node of 3 still carries both destinations.
    EXPECT_EQ(weight(network, {3}, {5}), 20);
    EXPECT_EQ(weight(network, {3}, {6}), 20);
}

TEST(PlaceClustering, SeparatesDistantBlobsAndNumbersClustersDensely) {
    const std::vector<PlanePoint> points = {{0, 0}, {0.1, 0}, {0, 0.1}, {10, 10}, {10.1, 10}, {10, 10.2}};
    // Two clusters asked for; ids are assigned in order of first appearance in the input.
    const std::vector<int> ids = PlaceClustering::cluster(points, 2);
    EXPECT_EQ(ids, (std::vector<int>{0, 0, 0, 1, 1, 1}));
    const std::vector<int> capped = PlaceClustering::cluster({{0, 0}, {1, 1}}, 5);
    // Asking for more clusters than points gives each point its own id.
    EXPECT_EQ(capped, (std::vector<int>{0, 1}));
    EXPECT_TRUE(PlaceClustering::cluster({}, 3).empty());
}

}  // namespace

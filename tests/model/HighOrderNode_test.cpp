/*
 * Checks the node type of the higher-order networks and the small helpers used with it. The node's
 * text form writes the path from its last element back to its first, with '|' between elements,
 * and readHONode must turn that text back into the same path. The tests also cover the node's
 * order and current place, and its ordering as a std::map key. They then check getItemIndex's
 * numbering, a new edge's fields, and SparseMatrix row handling.
 */
#include "HighOrderNode.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "HighOrderNetworkData.h"
#include "SparseMatrix.h"

TEST(HighOrderNodeTest, TextFormWritesCurrentPlaceFirst) {
    EXPECT_EQ(HighOrderNode().toString(), "");
    EXPECT_EQ(HighOrderNode({40}).toString(), "40");
    // Path {12, 7, 40}: the current place 40 is the path's last element and is written first, so
    // the text reverses the path.
    EXPECT_EQ(HighOrderNode({12, 7, 40}).toString(), "40|7|12");
    EXPECT_EQ(HighOrderNode({0, 0}).toString(), "0|0");
}

TEST(HighOrderNodeTest, TextFormReadsBackToTheSamePath) {
    const std::vector<int> paths[] = {{0}, {40}, {12, 7, 40}, {3, 3, 3}, {0, 1234567, 89, 5}};
    for (auto const& path : paths) {
        std::stringstream text(HighOrderNode(path).toString());
        // The stale 99 makes the check fail if readHONode appended to ids instead of replacing its
        // contents.
        std::vector<int> ids{99};
        HighOrderNetworkData::readHONode(text, ids);
        EXPECT_EQ(ids, path) << text.str();
    }
}

TEST(HighOrderNodeTest, OrderAndCurrentPlace) {
    HighOrderNode node({12, 7, 40});
    EXPECT_EQ(node.order(), 3);
    EXPECT_EQ(node.currentNode(), 40);
    EXPECT_FALSE(node.isFirstOrder());
    EXPECT_TRUE(HighOrderNode({40}).isFirstOrder());
}

TEST(HighOrderNodeTest, OrderingComparesShorterFirstThenFromCurrentPlaceBackwards) {
    struct Case {
        std::vector<int> smaller;
        std::vector<int> larger;
    };
    // Each case is checked in both directions, so an operator that answers true both ways, or
    // false both ways, fails.
    const Case cases[] = {
        {{5}, {0, 0}},           // every first-order node before every second-order one
        {{2, 1}, {1, 2}},        // current places 1 < 2 decide before the history
        {{3, 1, 4}, {2, 7, 4}},  // equal current place: most recent history 1 < 7
        {{9, 1, 4}, {2, 3, 4}},  // the older element only decides on a tie of the newer ones
        {{}, {0}},
    };
    for (Case const& c : cases) {
        HighOrderNode a(c.smaller), b(c.larger);
        EXPECT_TRUE(a < b) << a.toString() << " < " << b.toString();
        EXPECT_FALSE(b < a) << b.toString() << " < " << a.toString();
    }
    // Equal paths must compare false both ways, or a std::map would hold them as two keys.
    HighOrderNode same1({1, 2}), same2({1, 2});
    EXPECT_FALSE(same1 < same2);
    EXPECT_FALSE(same2 < same1);
}

TEST(HighOrderNodeTest, EqualPathsAreOneMapKey) {
    std::map<HighOrderNode, int> index;
    index[HighOrderNode({1, 2})] = 0;
    index[HighOrderNode({2, 1})] = 1;
    // Repeating the path {1, 2} replaces its value rather than adding a key, so the map keeps two
    // entries.
    index[HighOrderNode({1, 2})] = 2;
    ASSERT_EQ(index.size(), 2u);
    // {2, 1} has current place 1, which is below 2, so it comes first in the map.
    EXPECT_EQ(index.begin()->first.path, (std::vector<int>{2, 1}));
    EXPECT_EQ(index[HighOrderNode({1, 2})], 2);
}

TEST(GetItemIndexTest, NumbersKeysDenselyInFirstSeenOrder) {
    std::map<std::string, int> index;
    // A new key gets the map's size as its number: "b" gets 0, a repeat returns 0 without growing
    // the map, and "a" then gets 1 whatever its sort order.
    EXPECT_EQ(getItemIndex(index, std::string("b")), 0);
    EXPECT_EQ(index.size(), 1u);
    EXPECT_EQ(getItemIndex(index, std::string("b")), 0);
    EXPECT_EQ(index.size(), 1u);
    EXPECT_EQ(getItemIndex(index, "a"), 1);

    std::map<HighOrderNode, int> nodes;
    EXPECT_EQ(getItemIndex(nodes, HighOrderNode({3, 1})), 0);
    EXPECT_EQ(getItemIndex(nodes, HighOrderNode({1})), 1);
    EXPECT_EQ(getItemIndex(nodes, HighOrderNode({3, 1})), 0);
}

TEST(HighOrderEdgeTest, StartsWithZeroProbability) {
    HighOrderEdge edge(2, 5, 3.5f);
    EXPECT_EQ(edge.from, 2);
    EXPECT_EQ(edge.to, 5);
    EXPECT_FLOAT_EQ(edge.weight, 3.5f);
    EXPECT_FLOAT_EQ(edge.probability, 0.0f);
}

TEST(SparseMatrixTest, ResizeKeepsExistingRowsAndDropsRowsBeyond) {
    SparseMatrix<int> m;
    EXPECT_EQ(m.numRows(), 0);
    m.resize(2);
    m.setValue(1, 7, 70);
    m.setValue(1, 3, 30);
    m.resize(4);
    ASSERT_EQ(m.numRows(), 4);
    EXPECT_EQ(m[1].size(), 2u);
    // Column 7 was set before column 3, yet the row is walked from 3 upward.
    EXPECT_EQ(m.getRow(1).begin()->first, 3);  // walked in ascending column order
    EXPECT_TRUE(m[3].empty());
    m.resize(1);
    EXPECT_EQ(m.numRows(), 1);
    // After clear, resizing to 3 must give empty rows, not the entries set earlier.
    m.clear();
    m.resize(3);
    EXPECT_EQ(m.numRows(), 3);
    EXPECT_TRUE(m[0].empty() && m[1].empty() && m[2].empty());
}

TEST(SparseMatrixTest, SetValueOverwritesAnExistingEntry) {
    SparseMatrix<int> m;
    m.resize(1);
    m.setValue(0, 4, 1);
    // The second call on cell (0, 4) replaces 1 with 9 rather than adding an entry.
    m.setValue(0, 4, 9);
    ASSERT_EQ(m[0].size(), 1u);
    EXPECT_EQ(m[0].at(4), 9);
}

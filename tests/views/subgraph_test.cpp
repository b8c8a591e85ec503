// The subgraph view's tracing, histogram, labels, legend, zoom, pan and time slider, without a
// display.
#include "MoxSubgraphDisplayWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DataManager.h"
#include "Diagnostics.h"
#include "HighOrderNetwork.h"
#include "HighOrderNetworkData.h"
#include "SubgraphTestSupport.h"

namespace {

// Sorts a copy and returns it, so two values whose relative order is not fixed can be compared as
// a set.
std::vector<int> sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Each axis is stretched on its own onto 0.1 to 0.9 of s. The x range -5..15 (span 20) puts -5 at
// 0.1s, 15 at 0.9s and 5 at 0.5s. The y range 2..10 (span 8) puts 4 at 0.1s + 0.8s*2/8 = 0.3s.
// Group ids get columns in ascending order (3→0, 7→1), and the repeated 7 is counted once.
TEST_F(SubgraphTracingTest, FitsTheAttributePositionsIntoTheViewPerAxis) {
    // Both axes are scaled by the smaller view side, so the layout area is a square of side s.
    const float s = float(std::min(kViewWidth, kViewHeight));
    std::vector<vec2f> positions = {makeVec2f(-5, 2), makeVec2f(15, 4), makeVec2f(5, 10)};
    std::vector<int> groups = {7, 3, 7};
    view->setMoxAttribs(positions, groups);
    ASSERT_EQ(view->getPositions().size(), 3u);
    EXPECT_FLOAT_EQ(view->getPositions()[0].x, 0.1f * s);
    EXPECT_FLOAT_EQ(view->getPositions()[1].x, 0.9f * s);
    EXPECT_FLOAT_EQ(view->getPositions()[2].x, 0.5f * s);
    EXPECT_FLOAT_EQ(view->getPositions()[0].y, 0.1f * s);
    EXPECT_FLOAT_EQ(view->getPositions()[1].y, 0.3f * s);
    EXPECT_FLOAT_EQ(view->getPositions()[2].y, 0.9f * s);
    EXPECT_EQ(view->getGroupColumn(), (std::map<int, int>{{3, 0}, {7, 1}}));
    EXPECT_EQ(view->getNumGroups(), 2);

    // All on one vertical line: x is centred in the area, y is spread.
    positions = {makeVec2f(42, 0), makeVec2f(42, 5), makeVec2f(42, 10)};
    view->setMoxAttribs(positions, groups);
    for (const vec2f& p : view->getPositions())
        EXPECT_FLOAT_EQ(p.x, 0.5f * s);
    EXPECT_FLOAT_EQ(view->getPositions()[0].y, 0.1f * s);
    EXPECT_FLOAT_EQ(view->getPositions()[1].y, 0.5f * s);
    EXPECT_FLOAT_EQ(view->getPositions()[2].y, 0.9f * s);
}

// A node that the attribute file gives no position is left out of the layout: the other nodes fill
// the view as they would if it were not there, and it can be neither hovered nor labelled.
TEST(SubgraphLayout, NodesWithoutAPositionStayOutOfTheLayout) {
    TempFolder folder;
    std::unique_ptr<StubDataSet> data = loadWithAnUnpositionedNode(folder);
    auto view = makeSubgraphView(data.get());

    std::vector<vec2f> positions = data->getHONodePositions();
    std::vector<int> groups = data->getHONodeGroups();
    positions.erase(positions.begin());
    groups.erase(groups.begin());
    // A view made without a data set still accepts attributes directly, which gives a layout free
    // of tracing state to compare against.
    auto without = makeSubgraphView(nullptr);
    without->setMoxAttribs(positions, groups);
    ASSERT_EQ(view->getPositions().size(), 4u);
    for (int id : {1, 2, 3}) {
        const vec2f expected = without->getPositions()[id - 1];
        EXPECT_EQ(view->getPositions()[id].x, expected.x) << "node " << id;
        EXPECT_EQ(view->getPositions()[id].y, expected.y) << "node " << id;
    }
    EXPECT_FALSE(isHONodePositionKnown(view->getPositions()[0]));
    EXPECT_FALSE(view->hasPosition(0, false));

    // Node 0 passes its flow on to node 1 and node 1 to node 2.
    view->setSelectedHOSubgraph({0});
    // Two steps are needed: the first moves flow from node 0 to node 1 and the second from node 1
    // to node 2, which gives the three entries in mass.
    view->trace();
    view->trace();
    ASSERT_EQ(view->getTraceRecord().combined.mass.size(), 3u);
    EXPECT_EQ(view->getMouseOverNode(kWhereZeroWouldLand), -1);
    for (int id : {1, 2})
        EXPECT_EQ(view->getMouseOverNode(view->getNodeScreenPos(id)), id);
    EXPECT_FALSE(view->isNodeDisplayed(0));
    ASSERT_FALSE(view->getShownLabels().empty());
    for (int k : view->getShownLabels())
        EXPECT_NE(view->getLabelNodes()[k], 0);
}

// The front lists the in-use nodes place by place in the given place order (4, 9 from place 4,
// then 2). The selected places keep their given order, while both covered lists come back sorted.
TEST_F(SubgraphTracingTest, FirstOrderSelectionStartsFromEveryInUseNodeAtThePlaces) {
    // Place 4 holds nodes 4 and 9, place 2 node 2.
    view->setSelectedSubgraph(std::vector<int>{4, 2});
    EXPECT_EQ(view->getTraceRecord().combined.front, (std::vector<int>{4, 9, 2}));
    EXPECT_EQ(view->getSelectedFONodes(), (std::vector<int>{4, 2}));
    std::vector<int> traced;
    view->getCoveredHONodes(traced);
    EXPECT_EQ(traced, (std::vector<int>{2, 4, 9}));
    std::vector<int> places;
    view->getCoveredFONodes(places);
    EXPECT_EQ(places, (std::vector<int>{2, 4}));
}

// A higher-order selection is used as given, repeats and order included. Nodes 7 and 3 both sit at
// place 5, so the places collapse to {5}. Ids outside 0..11 (the network has 12 nodes) are
// dropped, so -1, 12 and 1000 vanish and only 7 remains.
TEST_F(SubgraphTracingTest, HigherOrderSelectionKeepsTheGivenFrontAndDropsUnknownIds) {
    view->setSelectedHOSubgraph({7, 7, 3});
    EXPECT_EQ(view->getTraceRecord().combined.front, (std::vector<int>{7, 7, 3}));
    EXPECT_EQ(view->getSelectedFONodes(), (std::vector<int>{5}));

    view->setSelectedHOSubgraph({-1, 7, 12, 1000});
    EXPECT_EQ(view->getTraceRecord().combined.front, (std::vector<int>{7}));
    EXPECT_EQ(view->getSelectedFONodes(), (std::vector<int>{5}));
}

TEST_F(SubgraphTracingTest, EmptyOrUnusedSelectionGivesAnEmptyTrace) {
    for (const std::vector<int>& places : {std::vector<int>{}, std::vector<int>{99}}) {
        view->setSelectedSubgraph(places);
        EXPECT_TRUE(view->getTraceRecord().combined.mass.empty());
        EXPECT_TRUE(view->getHistItems().empty());
        EXPECT_TRUE(view->getLabels().empty());
        // The output vector is filled beforehand so the check proves the getter clears it and does
        // not only append.
        std::vector<int> covered = {1};
        view->getCoveredFONodes(covered);
        EXPECT_TRUE(covered.empty());
    }
    view->setSelectedHOSubgraph({});
    EXPECT_TRUE(view->getSelectedFONodes().empty());
    EXPECT_TRUE(view->getContributions().empty());
}

// Every query on a view with no data set returns its empty answer: no trace, no node under the
// cursor, no slider hit. Giving it data but no attributes makes the selection print the coverage
// message (0 of 12) and still trace nothing.
TEST_F(SubgraphTracingTest, ViewWithoutDataSetOrAttributesTracesNothing) {
    auto bare = makeSubgraphView(nullptr);
    bare->setSelectedHOSubgraph({1, 2});
    bare->setSelectedSubgraph(std::vector<int>{1});
    bare->trace();
    EXPECT_TRUE(bare->getTraceRecord().combined.mass.empty());
    EXPECT_EQ(bare->getMouseOverNode(makeVec2f(10, 10)), -1);
    EXPECT_FALSE(bare->isTimeSliderClicked(makeVec2f(10, kViewHeight - 1.0f)));

    bare->setData(data.get());  // attributes still missing
    MessageCapture output;
    bare->setSelectedHOSubgraph({8});
    EXPECT_EQ(
        output.take(),
        "The higher-order node attributes cover 0 of the 12 nodes of the network; nothing is traced.\n");
    bare->trace();
    EXPECT_TRUE(bare->getTraceRecord().combined.mass.empty());
}

// Selecting two nodes splits the starting flow evenly, so node 8 holds 0.5. One step, reached here
// through the DataManager trigger rather than trace(), adds each node's successors. That gives 2 +
// 6 = 8 nodes in mass and one edge flow per successor edge, 3 + 3 = 6.
TEST_F(SubgraphTracingTest, EachTraceStepPassesTheFlowOn) {
    view->setSelectedHOSubgraph({8, 5});
    const moxTracingRecord& t = view->getTraceRecord().combined;
    EXPECT_EQ(t.mass.size(), 2u);
    EXPECT_FLOAT_EQ(t.mass.at(8), 0.5f);
    EXPECT_TRUE(t.next.empty());

    DataManager::sharedManager()->trigger(view->getName() + ".Trace");
    EXPECT_EQ(t.mass.size(), 8u);
    EXPECT_EQ(t.next.at(8), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(t.next.at(5), (std::vector<int>{3, 6, 7}));
    EXPECT_EQ(t.edgeFlow.size(), 6u);

    // Backward from node 8 reaches its one predecessor, node 6.
    DataManager::sharedManager()->setBoolValue(view->getName() + ".Trace Forward", false);
    view->setSelectedHOSubgraph({8});
    view->trace();
    EXPECT_EQ(view->getTraceRecord().combined.next.at(8), (std::vector<int>{6}));
    DataManager::sharedManager()->setBoolValue(view->getName() + ".Trace Forward", true);
}

TEST_F(SubgraphTracingTest, StacksTheContributionsPerGroupColumn) {
    traceHistogramExample();
    ASSERT_EQ(view->getContributions().size(), 2u);
    EXPECT_EQ(view->getContributions()[0].id, 8);
    EXPECT_EQ(view->getMaxContributionCount(), 4);

    const vec2f lo = view->getHistMin(), hi = view->getHistMax();
    const float column = (hi.x - lo.x) / 2.0f;
    const float unit = (hi.y - lo.y) / 4.0f;
    struct Expected {
        int group, node, rank;
        float x0, y0, y1;
    };
    const std::vector<Expected> expected = {{1, 5, 1, lo.x, lo.y, lo.y + unit},
                                            {2, 5, 1, lo.x + column, lo.y, lo.y + 2 * unit},
                                            {1, 8, 0, lo.x, lo.y + unit, hi.y}};
    const std::vector<MoxSGHistItem>& items = view->getHistItems();
    ASSERT_EQ(items.size(), expected.size());
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].group, expected[i].group);
        EXPECT_EQ(items[i].node, expected[i].node);
        EXPECT_EQ(items[i].rank, expected[i].rank);
        EXPECT_FLOAT_EQ(items[i].min.x, expected[i].x0);
        EXPECT_NEAR(items[i].max.x, expected[i].x0 + 0.85f * column, 1e-3);
        EXPECT_NEAR(items[i].min.y, expected[i].y0, 1e-3);
        EXPECT_NEAR(items[i].max.y, expected[i].y1, 1e-3);
    }
    EXPECT_EQ(view->getHistItem(8, 1), 2);
    EXPECT_EQ(view->getHistItem(8, 2), -1);
}

// A star with 25 leaves gives 26 contributions after two steps, but only the first 20 ranks reach
// the histogram. A node may appear in several group columns, so its ids are deduplicated before
// counting. The tallest bar must still end at the area's top, which shows the scale is set by the
// shown items.
TEST_F(SubgraphTracingTest, ShowsAtMostTwentyContributionsAndFillsTheAreaHeight) {
    data = makeStarData(25);
    view = makeSubgraphView(data.get());
    view->setSelectedHOSubgraph({0});
    view->trace();
    view->trace();
    ASSERT_EQ(view->getContributions().size(), 26u);
    std::vector<int> shownNodes;
    float top = 0.0f;
    for (const MoxSGHistItem& item : view->getHistItems()) {
        shownNodes.push_back(item.node);
        EXPECT_LT(item.rank, 20);
        top = std::max(top, item.max.y);
    }
    std::sort(shownNodes.begin(), shownNodes.end());
    shownNodes.erase(std::unique(shownNodes.begin(), shownNodes.end()), shownNodes.end());
    EXPECT_EQ(shownNodes.size(), 20u);
    EXPECT_NEAR(top, view->getHistMax().y, 1e-3);
}

// Before any item is picked, every traced place counts as "others". Picking item 1 (node 5 in
// group 2) selects node 5 and highlights the nodes it reaches in that group. This moves place 5
// into contributing and place 6 into covered, and place 6 drops out of others.
TEST_F(SubgraphTracingTest, HistogramItemSelectionHighlightsTheNodesReachedInItsGroup) {
    traceHistogramExample();
    std::vector<int> others, contributing, covered;
    view->getTracingFONode(others, contributing, covered);
    EXPECT_TRUE(contributing.empty());
    EXPECT_TRUE(covered.empty());
    EXPECT_EQ(others, (std::vector<int>{0, 1, 2, 5, 6, 8}));

    // Item 1 is node 5's share in group 2: nodes 6 and 7, at places 6 and 5.
    const MoxSGHistItem item = view->getHistItems()[1];
    // The handlers are called directly, so the previous event is set by hand first. Button 1 is
    // the left button here, 2 the middle and 3 the right, as the drag and menu tests use them.
    view->getPreviousMouseEvent() = MouseEvent{centre(item), 1};
    view->mouseReleaseEvent(MouseEvent{centre(item), 1});
    EXPECT_EQ(view->getSelectedHistItem(), 1);
    EXPECT_EQ(view->getSelectedHONodes(), (std::vector<int>{5}));
    EXPECT_EQ(view->getHighlightedHONodes(), (std::vector<int>{6, 7}));
    view->getTracingFONode(others, contributing, covered);
    EXPECT_EQ(contributing, (std::vector<int>{5}));
    EXPECT_EQ(covered, (std::vector<int>{6}));
    EXPECT_EQ(others, (std::vector<int>{0, 1, 2, 5, 8}));

    // A click on empty space drops the selection.
    view->mouseReleaseEvent(MouseEvent{makeVec2f(5, 5), 1});
    EXPECT_EQ(view->getSelectedHistItem(), -1);
    EXPECT_TRUE(view->getSelectedHONodes().empty());
    EXPECT_TRUE(view->getHighlightedHONodes().empty());
}

// The selection is matched again after a step by node and group, not by index. Node 8 still feeds
// group 1, so the item survives, and its highlights become node 8's successors {0, 1, 2}.
TEST_F(SubgraphTracingTest, SelectedItemSurvivesATraceStepWhileItsNodeAndGroupRemain) {
    traceHistogramExample();
    const int last = int(view->getHistItems().size()) - 1;  // node 8, group 1
    view->getPreviousMouseEvent() = MouseEvent{makeVec2f(0, 0), 1};
    view->mouseReleaseEvent(MouseEvent{centre(view->getHistItems()[last]), 1});
    ASSERT_EQ(view->getSelectedHONodes(), (std::vector<int>{8}));

    view->trace();  // node 8 still passed flow to group 1
    ASSERT_GE(view->getSelectedHistItem(), 0);
    const MoxSGHistItem& kept = view->getHistItems()[view->getSelectedHistItem()];
    EXPECT_EQ(kept.node, 8);
    EXPECT_EQ(kept.group, 1);
    EXPECT_EQ(view->getHighlightedHONodes(), (std::vector<int>{0, 1, 2}));

    view->setSelectedHOSubgraph({5});  // a new selection from another view clears it
    EXPECT_EQ(view->getSelectedHistItem(), -1);
    EXPECT_TRUE(view->getSelectedHONodes().empty());
}

// Label nodes are the traced ids in ascending order, so label 3 belongs to node 3. Nodes 5 and 8
// tie at the top weight, so their order is compared as a sorted pair. A large negative wheel value
// shrinks the visible world area around (1, 1) until no traced node lies inside it.
TEST_F(SubgraphTracingTest, LabelsFollowTheTracedNodesByWeight) {
    traceHistogramExample();
    EXPECT_EQ(view->getLabelNodes(), (std::vector<int>{0, 1, 2, 3, 5, 6, 7, 8}));
    ASSERT_EQ(view->getLabels().size(), 8u);
    EXPECT_EQ(view->getLabels()[3].text, "P5|P3");
    // Nodes 8 and 5 have the largest out-going weight (3), so they lead the order.
    const std::vector<int>& order = view->getLabelOrder();
    ASSERT_EQ(order.size(), 8u);
    EXPECT_EQ(sorted({view->getLabelNodes()[order[0]], view->getLabelNodes()[order[1]]}),
              (std::vector<int>{5, 8}));
    EXPECT_FALSE(view->getShownLabels().empty());
    for (int k : view->getShownLabels())
        EXPECT_TRUE(view->isNodeDisplayed(view->getLabelNodes()[k]));

    // Zoomed far in on an empty corner, no traced node is in sight and no label is shown.
    view->wheelEvent(-50000.0f, makeVec2f(1, 1));
    EXPECT_TRUE(view->getShownLabels().empty());
}

// With "Trace Node Only" on, the 8 traced nodes get a computed layout, and each of them is
// displayed, finite and found under its own screen position. A node outside the trace gets (-1,
// -1). Turning the setting off returns the attribute position; the second capture takes that
// switch's output.
TEST_F(SubgraphTracingTest, TraceLayoutPlacesTheTracedNodesInsideTheView) {
    DataManager::sharedManager()->setBoolValue(view->getName() + ".Trace Node Only", true);
    MessageCapture output;
    traceHistogramExample();
    const std::string printed = output.take();
    EXPECT_NE(printed.find("Computing layout for 8 nodes. Finished.\n"), std::string::npos);
    EXPECT_NE(printed.find("Fitting points to the current layout. Finished.\n"), std::string::npos);

    std::vector<int> traced;
    view->getCoveredHONodes(traced);
    for (int node : traced) {
        EXPECT_TRUE(view->isNodeDisplayed(node)) << node;
        const vec2f p = view->getHONodePosition(node);
        EXPECT_EQ(view->getMouseOverNode(view->getNodeScreenPos(node)), node);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
    const vec2f untraced = view->getHONodePosition(11);
    EXPECT_FLOAT_EQ(untraced.x, -1.0f);
    EXPECT_FLOAT_EQ(untraced.y, -1.0f);

    MessageCapture quiet;
    DataManager::sharedManager()->setBoolValue(view->getName() + ".Trace Node Only", false);
    EXPECT_FLOAT_EQ(view->getHONodePosition(11).x, view->getPositions()[11].x);
}

// The corner pane draws the trace in the attribute layout while the main pane uses the trace
// layout: each layout is asked for by name, whatever ".Trace Node Only" says.
TEST_F(SubgraphTracingTest, EachLayoutGivesItsOwnPositionsWhateverTheSetting) {
    const std::string traceNodeOnly = view->getName() + ".Trace Node Only";
    DataManager::sharedManager()->setBoolValue(traceNodeOnly, true);
    MessageCapture layoutProgress;
    traceHistogramExample();

    std::vector<int> traced;
    view->getCoveredHONodes(traced);
    ASSERT_FALSE(traced.empty());
    std::vector<vec2f> inTraceLayout;
    int moved = 0;
    for (int node : traced) {
        SCOPED_TRACE(node);
        const vec2f attribute = view->getHONodePosition(node, false);
        inTraceLayout.push_back(view->getHONodePosition(node, true));
        EXPECT_EQ(attribute.x, view->getPositions()[node].x);
        EXPECT_EQ(attribute.y, view->getPositions()[node].y);
        EXPECT_EQ(view->getHONodePosition(node).x, inTraceLayout.back().x);
        // The comparison adds 1 when a node moved more than 1e-3 between the two layouts, so moved
        // counts the nodes the trace layout shifted.
        moved += length(inTraceLayout.back() - attribute) > 1e-3f;
    }
    EXPECT_GT(moved, 0);
    EXPECT_EQ(view->getHONodePosition(11, true).x, -1.0f);
    EXPECT_EQ(view->getHONodePosition(11, false).x, view->getPositions()[11].x);

    DataManager::sharedManager()->setBoolValue(traceNodeOnly, false);
    for (size_t k = 0; k < traced.size(); ++k) {
        EXPECT_EQ(view->getHONodePosition(traced[k], true).x, inTraceLayout[k].x);
        EXPECT_EQ(view->getHONodePosition(traced[k]).x, view->getPositions()[traced[k]].x);
    }
}

// Drawing and the click test share these cells: three 30-pixel squares side by side, 10 pixels
// in from the right edge.
TEST_F(SubgraphTracingTest, AClickInALegendCellChoosesItsEntry) {
    data->setNetwork(0, 1);
    view->setSelectedHOSubgraph({5});
    view->trace();
    // The entries are visited out of order so that each click has to change the choice rather than
    // leave it as it was.
    for (int entry : {2, 0, 1}) {
        SCOPED_TRACE(entry);
        const Area cell = view->getLegendCell(entry);
        EXPECT_FLOAT_EQ(cell.pos.x, kViewWidth - 100.0f + 30.0f * entry);
        EXPECT_FLOAT_EQ(cell.pos.y, kViewHeight - 120.0f);
        EXPECT_FLOAT_EQ(cell.size.x, 30.0f);
        EXPECT_FLOAT_EQ(cell.size.y, 30.0f);
        EXPECT_TRUE(view->clickLegend(cell.pos + 0.5f * cell.size));
        EXPECT_EQ(view->getLegendChoice(), entry);
    }
}

// No legend answers until a difference network is current. The x tests show the cell edges: cell 2
// ends at width-10 and cell 0 starts at width-100, both inclusive, and width-69 and width-45 lie
// inside cell 1. Points at width-101 or height-121 miss every cell and leave the choice at 1.
// Choice 1 shows traceA, and the covered-node query follows what is shown.
TEST_F(SubgraphTracingTest, DifferenceTraceOffersItsThreeTracesThroughTheLegend) {
    EXPECT_FALSE(view->clickLegend(makeVec2f(kViewWidth - 10.0f, kViewHeight - 100.0f)));
    data->setNetwork(0, 1);
    view->setSelectedHOSubgraph({5});
    view->trace();
    const moxDiffTracingRecord& r = view->getTraceRecord();
    ASSERT_FALSE(r.traceA.mass.empty());
    // Node 5 passes flow to node 7 in network 0 only.
    EXPECT_TRUE(r.traceA.mass.count(7));
    EXPECT_FALSE(r.traceB.mass.count(7));

    struct Click {
        float x;
        int choice;
    };
    for (const Click& click : {Click{kViewWidth - 10.0f, 2}, Click{kViewWidth - 100.0f, 0},
                               Click{kViewWidth - 45.0f, 1}, Click{kViewWidth - 69.0f, 1}}) {
        SCOPED_TRACE(click.x);
        EXPECT_TRUE(view->clickLegend(makeVec2f(click.x, kViewHeight - 90.0f)));
        EXPECT_EQ(view->getLegendChoice(), click.choice);
    }
    EXPECT_EQ(&view->getCurrentDisplayTracingContent(), &r.traceA);
    std::vector<int> traced;
    view->getCoveredHONodes(traced);
    EXPECT_EQ(traced.size(), r.traceA.mass.size());
    EXPECT_FALSE(view->clickLegend(makeVec2f(kViewWidth - 101.0f, kViewHeight - 100.0f)));
    EXPECT_FALSE(view->clickLegend(makeVec2f(kViewWidth - 50.0f, kViewHeight - 121.0f)));
    EXPECT_EQ(view->getLegendChoice(), 1);

    // Every edge-flow key names an edge of the difference network.
    for (const moxTracingRecord* t : {&r.combined, &r.traceA, &r.traceB})
        for (auto const& entry : t->edgeFlow)
            EXPECT_LT(entry.first, data->getMox()->getNumEdges());

    // A new selection returns to the difference itself, whatever was zoomed.
    view->wheelEvent(240.0f, makeVec2f(100, 100));
    view->setSelectedHOSubgraph({5});
    EXPECT_EQ(view->getLegendChoice(), 0);
    EXPECT_FLOAT_EQ(view->getZoom(), 1.0f);
    EXPECT_FLOAT_EQ(view->getViewMin().x, 0.0f);
    EXPECT_FLOAT_EQ(view->getViewMax().y, float(kViewHeight));
}

// A wheel value of +120 gives zoom 1.12, which widens the visible world about the cursor. With the
// cursor at x = 150, viewMin.x = 150 - 168 = -18 and viewMax.x = 150 + 504 = 654, and the cursor
// still maps to world x 150. A value of -120 gives zoom 1/1.24, about 0.806.
TEST_F(SubgraphTracingTest, WheelZoomsAboutTheCursor) {
    const vec2f cursor = makeVec2f(150, 100);
    view->wheelEvent(120.0f, cursor);
    EXPECT_FLOAT_EQ(view->getZoom(), 1.12f);
    EXPECT_NEAR(view->getViewMin().x, 150 - 1.12f * 150, 1e-3);
    EXPECT_NEAR(view->getViewMax().x, 150 + 1.12f * 450, 1e-3);
    EXPECT_NEAR(view->getViewMax().y - view->getViewMin().y, 1.12f * kViewHeight, 1e-3);
    EXPECT_NEAR(view->screenToWorld(cursor).x, 150.0f, 1e-3);

    view->resetView();
    view->wheelEvent(-120.0f, cursor);
    EXPECT_NEAR(view->getZoom(), 1.0f / 1.24f, 1e-6);
    EXPECT_NEAR(view->screenToWorld(cursor).y, 100.0f, 1e-3);
}

// A middle drag of (+30, -10) pixels moves the view origin by the opposite amount scaled by zoom,
// so the content moves with the cursor. Hover is cleared during the drag.
TEST_F(SubgraphTracingTest, MiddleDragPansTheContentWithTheCursor) {
    view->wheelEvent(-120.0f, makeVec2f(0, 0));
    const float zoom = view->getZoom();
    const vec2f before = view->getViewMin();
    view->mousePressEvent(MouseEvent{makeVec2f(100, 100), 2});
    view->getPreviousMouseEvent() = MouseEvent{makeVec2f(100, 100), 2};
    view->mouseMoveEvent(MouseEvent{makeVec2f(130, 90), 0});
    EXPECT_NEAR(view->getViewMin().x, before.x - 30 * zoom, 1e-3);
    EXPECT_NEAR(view->getViewMin().y, before.y + 10 * zoom, 1e-3);
    EXPECT_EQ(view->getHoverNode(), -1);
}

// Only traced nodes can be hovered, and only within 10 units: a 3-pixel offset finds node 8, and
// 10.5 is too far.
TEST_F(SubgraphTracingTest, HoverFindsTheNearestTracedNodeWithinTenUnits) {
    traceHistogramExample();
    const vec2f at8 = view->getNodeScreenPos(8);
    view->getPreviousMouseEvent() = MouseEvent{at8, 0};
    view->mouseMoveEvent(MouseEvent{at8 + makeVec2f(3, 0), 0});
    EXPECT_EQ(view->getHoverNode(), 8);
    EXPECT_EQ(view->getMouseOverNode(view->getNodeScreenPos(11)), -1);  // not traced
    EXPECT_EQ(view->getMouseOverNode(at8 + makeVec2f(0, 10.5f)), -1);
}

class SubgraphSliderTest : public SubgraphTracingTest {};

// With 10 networks each slider cell is 60 wide, and a network's slider x is its cell centre, 60k +
// 30: 30 for network 0 and 570 for network 9. x values outside the slider clamp to the first or
// last cell, and y is ignored. The slider band is the bottom 80 pixels: height-79 hits and
// height-80 misses.
TEST_F(SubgraphSliderTest, CellsDivideTheWidthAndClampOutside) {
    data = makeSmallData(10);
    view = makeSubgraphView(data.get());
    EXPECT_FLOAT_EQ(view->getNetworkTimeSliderWidth(0), 30.0f);
    EXPECT_FLOAT_EQ(view->getNetworkTimeSliderWidth(9), 570.0f);
    EXPECT_FLOAT_EQ(view->getSliderX(), 30.0f);
    struct Case {
        float x;
        int network;
    };
    for (const Case& c :
         {Case{0, 0}, Case{59.9f, 0}, Case{60, 1}, Case{330, 5}, Case{599, 9}, Case{-50, 0}, Case{900, 9}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(view->getNetworkId(makeVec2f(c.x, 400)), c.network);
    }
    EXPECT_TRUE(view->isTimeSliderClicked(makeVec2f(10, kViewHeight - 79.0f)));
    EXPECT_FALSE(view->isTimeSliderClicked(makeVec2f(10, kViewHeight - 80.0f)));
}

// The fixture's three networks give cells 200 wide, so 250 picks network 1 and 599 or 700 picks
// network 2. While dragging, the slider x follows the cursor exactly. On release it snaps to the
// chosen cell's centre, and that network becomes the data set's current one, even though the
// release itself is far above the slider.
TEST_F(SubgraphSliderTest, LeftDragOnTheSliderMakesTheNetworkUnderTheReleaseCurrent) {
    const float top = kViewHeight - 20.0f;
    struct Case {
        float releaseX;
        int network;
    };
    for (const Case& c : {Case{0, 0}, Case{599, 2}, Case{700, 2}, Case{250, 1}}) {
        SCOPED_TRACE(c.releaseX);
        view->mousePressEvent(MouseEvent{makeVec2f(10, top), 1});
        EXPECT_TRUE(view->isSliderDragging());
        view->getPreviousMouseEvent() = MouseEvent{makeVec2f(10, top), 1};
        view->mouseMoveEvent(MouseEvent{makeVec2f(c.releaseX, top), 0});
        EXPECT_FLOAT_EQ(view->getSliderX(), c.releaseX);
        view->mouseReleaseEvent(MouseEvent{makeVec2f(c.releaseX, 5), 1});
        EXPECT_FALSE(view->isSliderDragging());
        EXPECT_EQ(view->getCurrentNetwork(), c.network);
        EXPECT_FLOAT_EQ(view->getSliderX(), view->getNetworkTimeSliderWidth(c.network));
        EXPECT_EQ(data->getMox(), data->getNetwork(c.network));
    }
}

// With a single network there is no slider: a press in the bottom band starts no drag, and a right
// release there offers only "Reset View".
TEST_F(SubgraphSliderTest, OneNetworkHasNoSlider) {
    data = makeSmallData(1);
    view = makeSubgraphView(data.get());
    view->mousePressEvent(MouseEvent{makeVec2f(10, kViewHeight - 5.0f), 1});
    EXPECT_FALSE(view->isSliderDragging());
    view->getPreviousMouseEvent() = MouseEvent{makeVec2f(10, kViewHeight - 5.0f), 3};
    view->mouseReleaseEvent(MouseEvent{makeVec2f(10, kViewHeight - 5.0f), 3});
    ASSERT_EQ(view->getMenuItems().size(), 1u);
    EXPECT_EQ(view->getMenuItems()[0].name, "Reset View");
}

// The menu depends on what lies under the right release: the slider offers comparison, and a
// traced node offers only "Set Focus". "Compare Network" then uses the cell recorded at the slider
// release, x = 450 in 200-wide cells, which gives network 2, even after the node menu has replaced
// that menu.
TEST_F(SubgraphSliderTest, RightClickMenuDependsOnWhatIsUnderTheCursor) {
    traceHistogramExample();
    // Collects the current menu entry names in order so whole menus can be compared at once.
    auto names = [this] {
        std::vector<std::string> out;
        for (const MenuItem& item : view->getMenuItems())
            out.push_back(item.name);
        return out;
    };
    const vec2f overSlider = makeVec2f(450, kViewHeight - 10.0f);
    view->getPreviousMouseEvent() = MouseEvent{overSlider, 3};
    view->mouseReleaseEvent(MouseEvent{overSlider, 3});
    EXPECT_EQ(names(), (std::vector<std::string>{"Compare Network", "Reset View"}));
    EXPECT_EQ(view->getCompareNetwork(), 0);  // until the entry is chosen
    EXPECT_EQ(view->getFocusNode(), -1);

    const vec2f overNode = view->getNodeScreenPos(3);
    view->mouseReleaseEvent(MouseEvent{overNode, 3});
    EXPECT_EQ(names(), (std::vector<std::string>{"Set Focus"}));
    EXPECT_EQ(view->getFocusNode(), 3);
    EXPECT_EQ(view->getSelectedFONodes(), (std::vector<int>{5}));

    view->menuCallback("Compare Network");
    ASSERT_TRUE(data->getMox()->isDifferenceNetwork());
    EXPECT_EQ(view->getCompareNetwork(), 2);  // the cell of the release over the slider
    view->setSelectedHOSubgraph({5});         // tracing and picking on the difference network
    EXPECT_FALSE(view->getTraceRecord().traceB.mass.empty());

    view->wheelEvent(360.0f, makeVec2f(10, 10));
    view->menuCallback("Reset View");
    EXPECT_FLOAT_EQ(view->getZoom(), 1.0f);
    EXPECT_FLOAT_EQ(view->getViewMax().x, float(kViewWidth));
}

}  // namespace

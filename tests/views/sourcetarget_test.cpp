// The source-target view's records, layout, labels and mouse handling, without a display.
#include "MoxSourceTargetDisplayWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Diagnostics.h"
#include "HighOrderNetwork.h"
#include "STHONodeElem.h"
#include "STHOTNodeElem.h"
#include "SourceTargetTestSupport.h"

namespace {

using namespace source_target_test;

class SourceTargetTest : public SourceTargetFixture {};

TEST(SourceTargetRecordsTest, SourcesOrderBySecondFirstNetworkThenPlaceThenHistory) {
    HighOrderNode ab({0, 1}), cb({2, 1}), aab({3, 0, 1}), x({9, 0});
    auto elem = [](HighOrderNode& n, int status) { return STHONodeElem{&n, 0, (unsigned char)status}; };
    EXPECT_TRUE(elem(ab, 2) < elem(ab, 3));
    EXPECT_TRUE(elem(ab, 3) < elem(ab, 1));
    EXPECT_TRUE(elem(ab, 0) < elem(ab, 2));
    EXPECT_TRUE(elem(x, 1) < elem(ab, 1));    // current place 0 before 1
    EXPECT_TRUE(elem(ab, 1) < elem(aab, 1));  // shorter first
    EXPECT_TRUE(elem(ab, 1) < elem(cb, 1));   // most recent history 0 before 2
    EXPECT_FALSE(elem(ab, 1) < elem(ab, 1));
}

TEST(SourceTargetRecordsTest, TargetsOrderByKeyThenHeightLargestFirst) {
    EXPECT_TRUE(makeSTHOTNodeElem(0, 5, 0) < makeSTHOTNodeElem(9, 4, 1));
    EXPECT_TRUE(makeSTHOTNodeElem(3, 4, 0) < makeSTHOTNodeElem(2, 4, 1));
    EXPECT_FALSE(makeSTHOTNodeElem(3, 4, 0) < makeSTHOTNodeElem(3, 4, 1));
}

TEST_F(SourceTargetTest, ColumnsRunFromTheOldestHistoryToTheTargets) {
    makeSelectedView();
    ASSERT_EQ(view->getSourceIds(), (std::vector<int>{kA, kB, kC}));
    EXPECT_EQ(view->getTargetFOIds(), (std::vector<int>{4, 6, 7}));  // in the order the edges reach them
    // Place 0 is history of A (column -1) and of C (column -1), place 3 only of C (column -2).
    ASSERT_EQ(view->getNumDisplayNodes(), 6);
    EXPECT_EQ(view->getPathNodes(), (std::vector<std::vector<int>>{{0, 3}, {1, 4}, {2, 3, 5}}));
    EXPECT_FLOAT_EQ(historyPos(3).x, 30.0f);
    EXPECT_FLOAT_EQ(historyPos(0).x, 110.0f);
    EXPECT_FLOAT_EQ(historyPos(2).x, 110.0f);
    EXPECT_FLOAT_EQ(sourcePos(kA).x, 190.0f);
    EXPECT_FLOAT_EQ(targetPos(4).x, 270.0f);
    // Sources from the bottom of the area to its top.
    EXPECT_FLOAT_EQ(sourcePos(kA).y, 20.0f);
    EXPECT_FLOAT_EQ(sourcePos(kB).y, 200.0f);
    EXPECT_FLOAT_EQ(sourcePos(kC).y, 380.0f);
    // Places 0 and 2 start at the same height; the lower index (place 0, seen first) is pushed up,
    // then the history is stretched from its lowest start height to the top of the area.
    EXPECT_FLOAT_EQ(historyPos(2).y, 200.0f);
    EXPECT_GT(historyPos(0).y, historyPos(2).y + 30.0f);
    EXPECT_FLOAT_EQ(historyPos(3).y, 380.0f);
    // Each path is smoothed through its nodes, starting at its source.
    ASSERT_EQ(view->getDisplayPaths().size(), 3u);
    EXPECT_FLOAT_EQ(view->getDisplayPaths()[2].front().x, 190.0f);
    EXPECT_FLOAT_EQ(view->getDisplayPaths()[2].back().x, 30.0f);
    EXPECT_GT(view->getDisplayPaths()[2].size(), 3u);
}

TEST_F(SourceTargetTest, SingleSourceWithoutHistoryStandsAtMidHeight) {
    makeSelectedView({kP4});
    ASSERT_EQ(view->getNumDisplayNodes(), 1);
    EXPECT_FLOAT_EQ(sourcePos(kP4).x, 30.0f);
    EXPECT_FLOAT_EQ(sourcePos(kP4).y, 200.0f);
    ASSERT_EQ(view->getNumTargets(), 1);
    EXPECT_FLOAT_EQ(targetPos(6).x, 270.0f);
    EXPECT_FLOAT_EQ(targetPos(6).y, 200.0f);  // one target: half the view height, whatever the order
    EXPECT_EQ(view->getDisplayPaths()[0].size(), 1u);
}

TEST_F(SourceTargetTest, RepulsionRunsOnlyBelowFiftyHistoryNodes) {
    for (int extra : {47, 48}) {
        SCOPED_TRACE(extra);
        MessageCapture quiet;
        std::unique_ptr<HandDataSet> crowded = makeCrowdedDataSet(extra);
        makeView(crowded.get());
        std::vector<int> all;
        for (int id = 1; id <= 3 + extra; ++id)
            all.push_back(id);
        view->setSelectedHONodes(all);
        ASSERT_EQ(view->getNumDisplayNodes() - view->getNumSources(), 2 + extra);
        const float p = historyPos(500).y;
        const float q = historyPos(501).y;
        if (extra == 48)
            EXPECT_FLOAT_EQ(p, q);  // 50 history nodes: no repulsion, both at the mean height
        else
            EXPECT_GT(p, q);
        view.reset();
    }
}

TEST_F(SourceTargetTest, DestinationOrderPlacesTargets) {
    makeSelectedView();
    // Reduce Occ.: P7 (fed by the top source), P4 (middle), P6 (bottom source).
    EXPECT_FLOAT_EQ(targetPos(7).y, 380.0f);
    EXPECT_FLOAT_EQ(targetPos(4).y, 200.0f);
    EXPECT_FLOAT_EQ(targetPos(6).y, 20.0f);
    // A colour change alone moves nothing.
    view->setNodeColorType(1);
    EXPECT_FLOAT_EQ(targetPos(7).y, 380.0f);
    view->setNodeColorType(0);
    // Node Color: P6 (9) above P4 (1) above P7 (no value).
    setEnum(".Destination Order", 1);
    EXPECT_FLOAT_EQ(targetPos(6).y, 380.0f);
    EXPECT_FLOAT_EQ(targetPos(4).y, 200.0f);
    EXPECT_FLOAT_EQ(targetPos(7).y, 20.0f);
    // With "Uniform" nothing has a value: back to the heights of the sources.
    setEnum(".Node Color", 2);
    EXPECT_FLOAT_EQ(targetPos(7).y, 380.0f);
    EXPECT_FLOAT_EQ(targetPos(6).y, 20.0f);
    // Colour of places: numeric scale, categorical table, grey without a value.
    view->setNodeColorType(0);
    EXPECT_NE(view->getFONodeColor(6).x, view->getFONodeColor(4).x);
    EXPECT_FLOAT_EQ(view->getFONodeColor(7).x, 0.8f);
    view->setNodeColorType(1);
    const vec4f categorical = view->getD3ColorNoGray(2);
    EXPECT_FLOAT_EQ(view->getFONodeColor(4).x, categorical.x);
}

TEST_F(SourceTargetTest, ResizingScalesTheLayoutAndBack) {
    makeSelectedView();
    const std::vector<vec2f> nodes = view->getNodePositions();
    const std::vector<vec2f> targets = view->getTargetPositions();
    view->setGeometry(600, 0, 300, 800);
    EXPECT_EQ(view->getPosition().y, 0);
    EXPECT_FLOAT_EQ(view->getAreaMax().y, 760.0f);
    for (size_t i = 0; i < nodes.size(); ++i)
        EXPECT_FLOAT_EQ(view->getNodePositions()[i].y, 2.0f * nodes[i].y);
    EXPECT_FLOAT_EQ(view->getTargetPositions()[0].y, 2.0f * targets[0].y);
    view->setGeometry(600, 400, 300, 400);
    for (size_t i = 0; i < nodes.size(); ++i)
        EXPECT_FLOAT_EQ(view->getNodePositions()[i].y, nodes[i].y);
}

TEST_F(SourceTargetTest, LabelsRankSelectedTargetsThenHighlightedTargetsThenHighlightedSources) {
    makeSelectedView();
    setFloat(".Label Margin", 0.0f);
    const int n = view->getNumDisplayNodes();
    ASSERT_EQ(int(view->getLabels().size()), n + 3);
    EXPECT_EQ(view->getLabels()[displayIndexOf(kA)].text, "P1|P0");
    EXPECT_EQ(view->getLabels()[n + targetIndexOf(4)].text, "P4");

    click(sourcePos(kB));  // B reaches P4 only
    ASSERT_EQ(view->getHighlightedTargets(), (std::vector<int>{targetIndexOf(4)}));
    const int p4 = rankOfLabel(n + targetIndexOf(4));
    ASSERT_GE(p4, 0);
    for (int id : {kA, kC})
        EXPECT_LT(p4, rankOfLabel(displayIndexOf(id)));
    EXPECT_LT(rankOfLabel(displayIndexOf(kB)), rankOfLabel(displayIndexOf(kA)));
    EXPECT_LT(rankOfLabel(displayIndexOf(kB)), rankOfLabel(displayIndexOf(kC)));

    box(targetPos(4) - makeVec2f(5, 5), targetPos(4) + makeVec2f(5, 5));
    ASSERT_EQ(view->getSelectedTargets(), (std::vector<int>{targetIndexOf(4)}));
    EXPECT_EQ(view->getVisibleLabels().front(), n + targetIndexOf(4));
}

TEST_F(SourceTargetTest, ClickOnAHistoryNodeHighlightsEveryPathThroughIt) {
    makeSelectedView();
    // 11 pixels away: within the click radius, outside the hover radius.
    const vec2f nearPlace0 = historyPos(0) + makeVec2f(11, 0);
    move(nearPlace0);
    EXPECT_EQ(view->getHoverNode(), -1);
    move(historyPos(0) + makeVec2f(9, 0));
    EXPECT_EQ(view->getHoverNode(), historyIndexOf(0));

    click(nearPlace0);
    EXPECT_TRUE(view->isHighlighted());
    EXPECT_EQ(view->getPathHighlighted(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(view->getSelectedHONodes(), (std::vector<int>{kA, kC}));
    EXPECT_EQ(view->getSelectedFONodes(), (std::vector<int>{0}));
    EXPECT_EQ(view->getHighlightedTargets(), (std::vector<int>{0, 1, 2}));

    // Away from every node: the highlight goes and every shown source is selected again.
    click(makeVec2f(150, 60));
    EXPECT_FALSE(view->isHighlighted());
    EXPECT_EQ(view->getSelectedHONodes(), view->getSourceIds());
    EXPECT_EQ(view->getSelectedFONodes(), (std::vector<int>{1}));  // the lowest source's place
    EXPECT_TRUE(view->getHighlightedTargets().empty());
}

TEST_F(SourceTargetTest, ReleaseDistanceDecidesBetweenClickAndDrag) {
    makeSelectedView();
    const vec2f place3 = historyPos(3);
    press(place3, kLeft);
    release(place3 + makeVec2f(9, 0));
    EXPECT_TRUE(view->isHighlighted());
    EXPECT_FLOAT_EQ(historyPos(3).x, place3.x);

    press(place3, kLeft);
    release(place3 + makeVec2f(10, 0));
    EXPECT_FLOAT_EQ(historyPos(3).x, place3.x + 10.0f);
    EXPECT_FALSE(view->getPathHighlighted()[2]);  // paths rebuilt through the moved node
    EXPECT_FLOAT_EQ(view->getDisplayPaths()[2].back().x, place3.x + 10.0f);

    // Sources cannot be dragged; a drag along the way moves the history node with the mouse.
    const vec2f source = sourcePos(kA);
    press(source - makeVec2f(4, 0), kLeft);  // left of the source column: no box
    release(source + makeVec2f(-4, 30));
    EXPECT_FLOAT_EQ(sourcePos(kA).y, source.y);
    const vec2f place2 = historyPos(2);
    press(place2, kLeft);
    move(place2 + makeVec2f(0, -40));
    EXPECT_FLOAT_EQ(historyPos(2).y, place2.y - 40.0f);
    release(place2 + makeVec2f(0, -40));
}

TEST_F(SourceTargetTest, ContextMenuOffersSetFocusOnNodesOnly) {
    makeSelectedView();
    press(makeVec2f(150, 60), kRight);
    release(makeVec2f(150, 60));
    EXPECT_TRUE(view->getMenuItems().empty());

    press(targetPos(4), kRight);
    release(targetPos(4));
    ASSERT_EQ(view->getMenuItems().size(), 1u);
    EXPECT_EQ(view->getMenuItems()[0].name, "Set Focus");
    EXPECT_FLOAT_EQ(view->getMenuItems()[0].color.w, 0.0f);

    view->menuCallback("Set Focus");
    // Every in-use node at P4 with an edge: the first-order node P4 itself.
    EXPECT_EQ(view->getSourceIds(), (std::vector<int>{kP4}));
    EXPECT_EQ(view->getTargetFOIds(), (std::vector<int>{6}));
    view->menuCallback("Other");
    EXPECT_EQ(view->getSourceIds(), (std::vector<int>{kP4}));
}

TEST_F(SourceTargetTest, SelectionByPlacesTakesTheNodesAtThosePlaces) {
    makeView(data.get());
    view->setSelectedFONodes({1});
    EXPECT_EQ(view->getSourceIds(), (std::vector<int>{kA, kB, kC}));
    // Grouped by the listed places, shown by current place: P4 = [4] before D = [4, 5].
    view->setSelectedFONodes({5, 4});
    EXPECT_EQ(view->getSourceIds(), (std::vector<int>{kP4, kD}));
}

}  // namespace

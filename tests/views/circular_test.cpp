// The circular view's aggregation, sector layout, selection, filtering, parameters and edge
// colours, without a display.
#include "MoxCircularDisplayWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CircularTestSupport.h"
#include "DataManager.h"
#include "HighOrderNetwork.h"
#include "StubDataSet.h"

namespace {

using namespace circular_test;

// Every test here uses one view, made on the first call, kept for the process and set up under
// kViewName. It is never placed in a viewport.
class CircularViewTest : public CircularViewFixture {
protected:
    MoxCircularDisplayWidget* sharedView() override {
        static MoxCircularDisplayWidget* shared =
            new MoxCircularDisplayWidget(0, 0, kViewWidth, kViewHeight, kViewName);
        return shared;
    }
};

// The view starts on the coarse aggregate. The children of all shown nodes, taken as a set, are as
// many as the in-use nodes, and each sector's size follows its member count.
TEST_F(CircularViewTest, StartsWithCoarseAggregateSizedByMemberCount) {
    HighOrderNetwork* shown = view->getShownNetwork();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->isAggregateNetwork());
    EXPECT_FALSE(shown->isDifferenceNetwork());  // the coarse aggregate of a plain network
    EXPECT_EQ(int(allChildren(*shown).size()), inUseCount(*data->getMox()));
    EXPECT_FLOAT_EQ(view->getRadius(), 120.0f);
    EXPECT_FLOAT_EQ(view->getRingWidth(), 4.5f);

    const std::vector<int>& order = view->getNodeOrder();
    // One position per shown node, and no node appears twice.
    ASSERT_EQ(int(order.size()), shown->getNumNodes());
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), order.size());
    const std::vector<float>& angles = view->getCumulativeAngles();
    // The cumulative angles end at 2π, so together the sectors span the full circle.
    EXPECT_NEAR(angles.back(), kTwoPi, 1e-4);
    // Every member is worth the same angle. With 40 members, a shown node of 4 spans 4 · 2π / 40,
    // about 0.628 rad.
    const float perMember = kTwoPi / float(allChildren(*shown).size());
    for (int p = 0; p < int(order.size()); ++p)
        EXPECT_NEAR(angles[p] - sectorStart(p), perMember * shown->getSizeOfAggNode(order[p]), 1e-4) << p;
    // One bundle is laid out per edge of the shown network.
    EXPECT_EQ(view->getBundles().size(), size_t(shown->getNumEdges()));
}

TEST_F(CircularViewTest, SectorsAreGroupedByCurrentGroupDescendingWithStayingPathsFirst) {
    HighOrderNetwork* shown = view->getShownNetwork();
    const std::vector<int>& order = view->getNodeOrder();
    auto path = [&](size_t p) -> const std::vector<int>& { return shown->getNode(order[p]).path; };
    // A path stayed when each entry equals its last: {3, 3, 3} stayed, while {1, 3, 3} came from
    // group 1.
    auto stayed = [](const std::vector<int>& v) {
        return std::all_of(v.begin(), v.end(), [&](int e) { return e == v.back(); });
    };
    // Sectors are ordered by the last group of their path, highest first, so equal groups sit side
    // by side.
    for (size_t p = 1; p < order.size(); ++p)
        ASSERT_GE(path(p - 1).back(), path(p).back()) << p;
    // Within a group, a path that stayed in it comes before every path of its length that came
    // from another group.
    for (size_t p = 0; p < order.size(); ++p)
        for (size_t q = p + 1; q < order.size() && path(q).back() == path(p).back(); ++q)
            if (path(q).size() == path(p).size()) {
                // Fails only when a staying path follows one that came from elsewhere. Two staying
                // paths, or two moving ones, may come in any order.
                EXPECT_FALSE(stayed(path(q)) && !stayed(path(p))) << p << " " << q;
            }
}

TEST_F(CircularViewTest, PressInBandSelectsSectorMembers) {
    const int p = widestPosition();
    // The press lands inside sector p's band. The selection is then that one position and every
    // child of the node placed there.
    pressSector(p);
    ASSERT_EQ(view->getSelectedPositions(), std::vector<int>{p});
    HighOrderNetwork* shown = view->getShownNetwork();
    EXPECT_EQ(view->getSelectedNodes(), shown->getChildrensOfAggNode(view->getNodeOrder()[p]));
    EXPECT_FALSE(view->getSelectedNodes().empty());
}

TEST_F(CircularViewTest, BandLimitsCountAsInsideAndBeyondClears) {
    const float r = view->getRadius();
    const float w = view->getRingWidth();
    struct Case {
        float distance;
        bool selects;
    };
    // Straight below the centre the distance is exact in floats, so the limits are hit exactly.
    for (Case c : {Case{r - 3 * w, true}, Case{r + 5 * w, true}, Case{r - 3 * w - 0.5f, false},
                   Case{r + 5 * w + 0.5f, false}, Case{0.0f, false}}) {
        // Each case starts from a selection, so a press that misses shows up as a cleared
        // selection.
        pressSector(widestPosition());  // start from a selection
        // The press is straight below the centre. If the radius stays 120 and the ring width 4.5,
        // as checked at start-up, the band runs from 106.5 to 142.5 inclusive. A press at 106.0,
        // at 143.0 or at the centre therefore clears the selection.
        press(center() - makeVec2f(0.0f, c.distance));
        EXPECT_EQ(!view->getSelectedPositions().empty(), c.selects) << c.distance;
        EXPECT_EQ(!view->getSelectedNodes().empty(), c.selects) << c.distance;
    }
}

TEST_F(CircularViewTest, PressStraightAboveSelectsLastPosition) {
    // A press at the radius straight above the centre lands in the last sector of the order.
    press(center() + makeVec2f(0.0f, view->getRadius()));
    const int last = int(view->getNodeOrder().size()) - 1;
    EXPECT_EQ(view->getSelectedPositions(), std::vector<int>{last});
}

TEST_F(CircularViewTest, OtherButtonsDoNotSelect) {
    pressSector(0);
    const std::vector<int> before = view->getSelectedNodes();
    // Buttons 3 and 2 on the widest sector leave the earlier selection of sector 0 as it was.
    press(pointAt(sectorMiddle(widestPosition()), view->getRadius()), 3);
    press(pointAt(sectorMiddle(widestPosition()), view->getRadius()), 2);
    EXPECT_EQ(view->getSelectedNodes(), before);
}

TEST_F(CircularViewTest, UseSubgraphSkipsTheFilterRightAfterOwnPressOnce) {
    setBool("Use Subgraph", true);
    HighOrderNetwork* whole = view->getShownNetwork();
    const int p = widestPosition();
    pressSector(p);
    const std::vector<int> selected = view->getSelectedNodes();
    ASSERT_FALSE(selected.empty());

    // The trace that follows the press's own message is skipped...
    const std::vector<int> traced(selected.begin(), selected.begin() + 1);
    // Skipped because the press just before it marked the view's own selection, so the shown
    // network and the selection stay as they were.
    view->filterNodes(traced);
    EXPECT_EQ(view->getShownNetwork(), whole);
    EXPECT_EQ(view->getSelectedNodes(), selected);

    // ...the next one filters.
    view->filterNodes(traced);
    // One skip uses up the mark, so the same trace now filters the network down to its one member.
    HighOrderNetwork* filtered = view->getShownNetwork();
    ASSERT_NE(filtered, whole);
    EXPECT_EQ(allChildren(*filtered), std::set<int>(traced.begin(), traced.end()));
    EXPECT_TRUE(view->getSelectedNodes().empty());

    // An empty trace shows the whole network from the cache again.
    view->filterNodes({});
    // The very same pointer comes back, so the whole network is taken from the cache and not
    // rebuilt.
    EXPECT_EQ(view->getShownNetwork(), whole);
}

TEST_F(CircularViewTest, PressOutsideBandAlsoMarksOwnSelection) {
    setBool("Use Subgraph", true);
    HighOrderNetwork* whole = view->getShownNetwork();
    // A press at the centre is outside the band and selects nothing, yet it still marks the next
    // filter to be skipped.
    press(center());
    view->filterNodes({0});
    EXPECT_EQ(view->getShownNetwork(), whole);
}

TEST_F(CircularViewTest, FilterIsIgnoredWhileUseSubgraphIsOff) {
    HighOrderNetwork* whole = view->getShownNetwork();
    view->filterNodes({0, 1, 2});
    EXPECT_EQ(view->getShownNetwork(), whole);
}

TEST_F(CircularViewTest, FilterSkipsIdsOutsideTheNetwork) {
    setBool("Use Subgraph", true);
    const std::vector<int>& members = view->getShownNetwork()->getChildrensOfAggNode(0);
    const int kept = members.front();
    // -5, the node count and 1 << 30 lie outside the node range and are dropped, leaving only the
    // one valid id.
    view->filterNodes({-5, kept, data->getMox()->getNumNodes(), 1 << 30});
    EXPECT_EQ(allChildren(*view->getShownNetwork()), std::set<int>{kept});
}

TEST_F(CircularViewTest, SwitchingUseSubgraphOffShowsWholeNetworkFromCache) {
    HighOrderNetwork* whole = view->getShownNetwork();
    setBool("Use Subgraph", true);
    // Filtering to the first member of aggregate 0 gives a new shown network.
    view->filterNodes({view->getShownNetwork()->getChildrensOfAggNode(0).front()});
    ASSERT_NE(view->getShownNetwork(), whole);
    setBool("Use Subgraph", false);
    // Switching the option off returns the cached whole network instead of rebuilding it.
    EXPECT_EQ(view->getShownNetwork(), whole);
}

TEST_F(CircularViewTest, ExactGroupTogglesBetweenCachesWithoutFilter) {
    HighOrderNetwork* coarse = view->getShownNetwork();
    setBool("Exact Group", true);
    // The exact grouping is a separate network over the same members.
    HighOrderNetwork* exact = view->getShownNetwork();
    ASSERT_NE(exact, coarse);
    EXPECT_TRUE(exact->isDifferenceNetwork());  // the exact aggregate always is
    EXPECT_EQ(allChildren(*exact), allChildren(*coarse));
    setBool("Exact Group", false);
    EXPECT_EQ(view->getShownNetwork(), coarse);
    setBool("Exact Group", true);
    // Toggling back and forth returns the same two pointers each time.
    EXPECT_EQ(view->getShownNetwork(), exact);
}

TEST_F(CircularViewTest, ExactGroupReaggregatesTheFilteredSubset) {
    setBool("Use Subgraph", true);
    HighOrderNetwork* whole = view->getShownNetwork();
    std::vector<int> kept;
    // Takes the first member of every second aggregate node, up to five of them: nodes 0, 2, 4, 6
    // and 8 when there are enough.
    for (int a = 0; a < whole->getNumNodes() && kept.size() < 5; a += 2)
        kept.push_back(whole->getChildrensOfAggNode(a).front());
    view->filterNodes(kept);
    const std::set<int> subset = allChildren(*view->getShownNetwork());
    setBool("Exact Group", true);
    // The exact grouping is rebuilt over the filtered subset, not over the whole network.
    HighOrderNetwork* exactFiltered = view->getShownNetwork();
    EXPECT_TRUE(exactFiltered->isDifferenceNetwork());
    EXPECT_EQ(allChildren(*exactFiltered), subset);
}

TEST_F(CircularViewTest, NodeWeightChangesAnglesButKeepsOrder) {
    const std::vector<int> order = view->getNodeOrder();
    // Weight kind 0 gives every sector the same angle. With 8 positions each spans 2π/8 ≈ 0.785,
    // and angle p is 0.785 · (p + 1).
    DataManager::sharedManager()->setEnumValue(parameter("Node Weight"), 0);
    EXPECT_EQ(view->getNodeOrder(), order);
    const float each = kTwoPi / float(order.size());
    for (int p = 0; p < int(order.size()); ++p)
        EXPECT_NEAR(view->getCumulativeAngles()[p], each * float(p + 1), 1e-4);
    EXPECT_EQ(view->getBundles().size(), size_t(view->getShownNetwork()->getNumEdges()));

    // Weight kind 2 sizes a sector by its node's incoming plus outgoing weight, divided by that
    // sum over all shown nodes.
    DataManager::sharedManager()->setEnumValue(parameter("Node Weight"), 2);
    HighOrderNetwork* shown = view->getShownNetwork();
    float total = 0.0f;
    for (int n : order)
        total += shown->getNodeInComingWeight(n) + shown->getNodeOutGoingWeight(n);
    const int p = widestPosition();
    const int n = order[p];
    EXPECT_NEAR(view->getCumulativeAngles()[p] - sectorStart(p),
                kTwoPi * (shown->getNodeInComingWeight(n) + shown->getNodeOutGoingWeight(n)) / total, 1e-4);
}

TEST_F(CircularViewTest, SignedTripWeightsOfDifferenceKeepSectorsInOrder) {
    // Network 0 against network 1 yields a difference network, whose weights can be negative. The
    // angles must still rise to 2π, and a press on the widest sector must still find it.
    data->setNetwork(0, 1);
    view->updateMox();
    setBool("Exact Group", true);
    DataManager::sharedManager()->setEnumValue(parameter("Node Weight"), 2);
    const std::vector<float>& angles = view->getCumulativeAngles();
    ASSERT_FALSE(angles.empty());
    EXPECT_TRUE(std::is_sorted(angles.begin(), angles.end()));
    EXPECT_NEAR(angles.back(), kTwoPi, 1e-4);
    pressSector(widestPosition());
    EXPECT_EQ(view->getSelectedPositions(), std::vector<int>{widestPosition()});
}

TEST_F(CircularViewTest, NetworkChangeRebuildsForTheNewNetwork) {
    setBool("Use Subgraph", true);
    // Filters and selects on network 0 before switching to network 1.
    view->filterNodes({view->getShownNetwork()->getChildrensOfAggNode(0).front()});
    pressSector(0);
    data->setNetwork(1);
    view->updateMox();
    // The change drops the old selection and shows every in-use node of the new network.
    EXPECT_TRUE(view->getSelectedNodes().empty());
    EXPECT_EQ(int(allChildren(*view->getShownNetwork()).size()), inUseCount(*data->getMox()));
    // The filter in force before the change belonged to the old network: switching the exact
    // grouping afterwards still shows the whole new network.
    setBool("Exact Group", true);
    EXPECT_EQ(int(allChildren(*view->getShownNetwork()).size()), inUseCount(*data->getMox()));
}

TEST_F(CircularViewTest, ViewWithoutDataSetStaysEmpty) {
    // A separate name: its parameters are never set after it is gone.
    auto lone = std::make_unique<MoxCircularDisplayWidget>(0, 0, 200, 200, "Circular Test View Without Data");
    // None of these calls has a data set to work on. They must leave the view empty rather than
    // fail.
    lone->updateMox();
    lone->filterNodes({1, 2});
    lone->mousePressEvent(MouseEvent{makeVec2f(100, 180), 1});
    EXPECT_EQ(lone->getShownNetwork(), nullptr);
    EXPECT_TRUE(lone->getSelectedNodes().empty());
}

TEST_F(CircularViewTest, DestroysItsCachesAndFilteredAggregate) {
    auto other = std::make_unique<MoxCircularDisplayWidget>(0, 0, 200, 200, "Circular Test View Owner");
    other->setMoxData(data);
    DataManager::sharedManager()->setBoolValue("Circular Test View Owner.Exact Group", true);
    DataManager::sharedManager()->setBoolValue("Circular Test View Owner.Use Subgraph", true);
    other->filterNodes({other->getShownNetwork()->getChildrensOfAggNode(0).front()});
    EXPECT_TRUE(other->getShownNetwork()->isAggregateNetwork());
    other.reset();  // the sanitizer build would report a leak or a double delete here
}

TEST_F(CircularViewTest, HideViewSettingIsReadBack) {
    setBool("Hide View", true);
    EXPECT_TRUE(view->isViewHidden());
    setBool("Hide View", false);
    EXPECT_FALSE(view->isViewHidden());
}

// Alpha grows with the edge weight against the largest one, from a floor of 0.2 (0.4 when
// highlighted) up to 1; the colour tells edges within a group from edges between groups.
TEST_F(CircularViewTest, EdgeColourFollowsWeightGroupAndDisplaySwitches) {
    HighOrderNetwork* shown = view->getShownNetwork();
    ASSERT_GT(shown->getNumEdges(), 0);
    const float opacity = 3.0f;
    int inGroup = 0, betweenGroups = 0;
    for (int e = 0; e < shown->getNumEdges(); ++e) {
        SCOPED_TRACE(e);
        const HighOrderEdge& edge = shown->getEdge(e);
        const bool within = shown->getNode(edge.from).currentNode() == shown->getNode(edge.to).currentNode();
        (within ? inGroup : betweenGroups)++;
        for (bool highlighted : {false, true}) {
            // Highlighted edges use a scale of 0.1 and the others 0.05 in the denominator, so x
            // halves when an edge is highlighted.
            const float scale = highlighted ? 0.1f : 0.05f;
            const float x = opacity * edge.weight / (scale * shown->getMaxEdgeWeight());
            vec4f color;
            ASSERT_TRUE(view->getEdgeColor(edge, highlighted, color));
            // Alpha is |x| clamped to [floor, 1]. With opacity 3, an edge of the largest weight
            // gets x = 3 / 0.05 = 60 and alpha 1. An edge at a thousandth of that weight gets x =
            // 0.06, below the floor, so its alpha is 0.2, or 0.4 when highlighted with x = 0.03.
            EXPECT_FLOAT_EQ(color.w, std::min(1.0f, std::max(highlighted ? 0.4f : 0.2f, std::fabs(x))));
            // Red and blue depend only on whether both ends share a group; green is not checked.
            EXPECT_NEAR(color.x, within ? 0.0f : 175.0f / 255.0f, 1e-6);
            EXPECT_NEAR(color.z, within ? 188.0f / 255.0f : 71.0f / 255.0f, 1e-6);
        }
    }
    // Both kinds of edge must occur, or the display switches below would prove nothing.
    ASSERT_GT(inGroup, 0);
    ASSERT_GT(betweenGroups, 0);

    setBool("Display In-Group Edges", false);
    int shownEdges = 0;
    for (int e = 0; e < shown->getNumEdges(); ++e) {
        vec4f color;
        // The bool result adds 1 for each drawn edge.
        shownEdges += view->getEdgeColor(shown->getEdge(e), true, color);
    }
    EXPECT_EQ(shownEdges, betweenGroups);
    // With both switches off, no edge gets a colour.
    setBool("Display Between-Group Edges", false);
    vec4f color;
    for (int e = 0; e < shown->getNumEdges(); ++e)
        EXPECT_FALSE(view->getEdgeColor(shown->getEdge(e), false, color)) << e;
}

// In a difference network an edge's colour tells an increase from a decrease, at any opacity; an
// edge that did not change has neither colour and is not drawn.
TEST_F(CircularViewTest, DifferenceEdgeColourFollowsTheSignOfTheChange) {
    const vec4f increase = view->getPerceptualColor(1.0f);
    const vec4f decrease = view->getPerceptualColor(0.0f);
    struct Case {
        const char* name;
        int first, second;
        float opacity;
    };
    const std::vector<Case> cases = {{"a network against itself", 0, 0, 3.0f},
                                     {"two networks", 0, 1, 3.0f},
                                     {"two networks at opacity 0", 0, 1, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two equal indices compare a network with itself. Each case rebuilds the view and sets
        // the opacity before reading colours.
        data->setNetwork(c.first, c.second);
        view->updateMox();
        DataManager::sharedManager()->setFloatValue(parameter("Edge Opacity"), c.opacity);
        HighOrderNetwork* shown = view->getShownNetwork();
        ASSERT_TRUE(shown->isDifferenceNetwork());
        ASSERT_GT(shown->getNumEdges(), 0);
        if (c.first != c.second) {
            // A negative largest weight would turn every colour round.
            ASSERT_GT(shown->getMaxEdgeWeight(), 0.0f);
        }
        int increases = 0, decreases = 0;
        for (int e = 0; e < shown->getNumEdges(); ++e) {
            SCOPED_TRACE(e);
            const HighOrderEdge& edge = shown->getEdge(e);
            vec4f color;
            const bool drawn = view->getEdgeColor(edge, false, color);
            // An unchanged edge gets no colour. Every other edge is drawn, even at opacity 0.
            if (edge.weight == 0.0f) {
                EXPECT_FALSE(drawn);
                continue;
            }
            ASSERT_TRUE(drawn);
            const vec4f expected = edge.weight > 0.0f ? increase : decrease;
            (edge.weight > 0.0f ? increases : decreases)++;
            // RGB must equal the increase or decrease colour exactly. Alpha is not compared, so
            // the opacity plays no part here.
            EXPECT_EQ(color.x, expected.x);
            EXPECT_EQ(color.y, expected.y);
            EXPECT_EQ(color.z, expected.z);
        }
        if (c.first != c.second) {
            // A comparison of two different networks must show both signs.
            EXPECT_GT(increases, 0);
            EXPECT_GT(decreases, 0);
        }
    }
}

// Two networks over places 0..3 in two groups, the second with more trips on every edge: their
// difference lost trips everywhere, so its largest weight is below 0.
class EveryEdgeLostTrips : public StubDataSet {
public:
    // Four places, each its own single-place node, indexed by place id.
    EveryEdgeLostTrips() {
        for (int place = 0; place < 4; ++place) {
            nodeIndex[HighOrderNode({place})] = place;
            nodes.push_back(HighOrderNode({place}));
        }
        // In the second network each edge carries more trips: 4 against 1, 5 against 2 and 3
        // against 1. The comparison set at the end therefore loses 3, 3 and 2 trips.
        addNetwork({{makeVec2i(0, 1), 1.0f}, {makeVec2i(1, 2), 2.0f}, {makeVec2i(2, 3), 1.0f}});
        addNetwork({{makeVec2i(0, 1), 4.0f}, {makeVec2i(1, 2), 5.0f}, {makeVec2i(2, 3), 3.0f}});
        networkNames = {"before", "after"};
        setNetwork(0, 1);
    }
    void getFONodeGroup(std::map<int, int>& out, int const&) override {
        // Places 0 and 1 form group 0 and places 2 and 3 form group 1, so edge 1→2 runs between
        // groups. The second argument is ignored.
        out = {{0, 0}, {1, 0}, {2, 1}, {3, 1}};
    }
};

TEST(CircularViewDifference, AComparisonInWhichEveryEdgeLostTripsShowsOnlyDecreases) {
    EveryEdgeLostTrips data;
    // Static, so the view lives on after the test. Its parameter names start with "Circular
    // Decrease View".
    static MoxCircularDisplayWidget* view =
        new MoxCircularDisplayWidget(0, 0, kViewWidth, kViewHeight, "Circular Decrease View");
    view->setMoxData(&data);
    for (const bool exact : {false, true}) {
        SCOPED_TRACE(exact ? "exact groups" : "coarse groups");
        // Checks coarse and exact grouping in turn, through the view's own parameter.
        DataManager::sharedManager()->setBoolValue("Circular Decrease View.Exact Group", exact);
        HighOrderNetwork* shown = view->getShownNetwork();
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(shown->isDifferenceNetwork());
        ASSERT_GT(shown->getNumEdges(), 0);
        // A largest weight below 0 is the case in which every edge must still read as a decrease.
        ASSERT_LT(shown->getMaxEdgeWeight(), 0.0f);
        const vec4f decrease = view->getPerceptualColor(0.0f);
        for (int e = 0; e < shown->getNumEdges(); ++e) {
            vec4f color;
            ASSERT_TRUE(view->getEdgeColor(shown->getEdge(e), false, color)) << e;
            EXPECT_EQ(color.x, decrease.x) << e;
            EXPECT_EQ(color.y, decrease.y) << e;
            EXPECT_EQ(color.z, decrease.z) << e;
        }
    }
    // data is a local of this test and the static view outlives it, so the view lets go of it
    // before it is destroyed.
    view->setMoxData(nullptr);
}

}  // namespace

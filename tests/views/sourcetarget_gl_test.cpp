#include "MoxSourceTargetDisplayWidget.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DataManager.h"
#include "Diagnostics.h"
#include "HighOrderNetwork.h"
#include "MessageCenterStandIns.h"
#include "STHONodeElem.h"
#include "STHOTNodeElem.h"
#include "StubDataSet.h"
#include "TaxiDataManager.h"
#include "TestDataSet.h"
#include "ViewportWidget.h"

namespace {

const int kViewX = 600;
const int kViewY = 400;
const int kViewWidth = 300;
const int kViewHeight = 400;
const int kLeft = 1;
const int kRight = 3;

struct HandEdge {
    int from;
    int to;
    float weight;
};

// A data set drawn by hand: places 0..placeCount-1, the given higher-order nodes and one network
// per edge list. Weight 0 ("Count") is numeric, weight 1 ("Kind") categorical. Its histograms
// record the edges they were asked for.
class HandDataSet : public StubDataSet {
public:
    HandDataSet(const std::vector<std::vector<int>>& paths,
                const std::vector<std::vector<HandEdge>>& edgeLists) {
        for (const std::vector<int>& path : paths) {
            nodeIndex[HighOrderNode(path)] = int(nodes.size());
            nodes.push_back(HighOrderNode(path));
        }
        for (const std::vector<HandEdge>& list : edgeLists) {
            std::map<vec2i, float> edges;
            for (const HandEdge& e : list)
                edges[makeVec2i(e.from, e.to)] = e.weight;
            HighOrderNetwork* network = new HighOrderNetwork();
            network->setNetwork(nodes, edges);
            networks.push_back(network);
            networkNames.push_back("net" + std::to_string(networkNames.size()));
        }
        foWeightNames = {"Count", "Kind"};
        foWeights.resize(2);
        current = networks[0];
    }

    void getFONodeInfo(std::vector<std::string>& out, int const& id) override {
        out = {"Name", getFONodeName(id)};
    }
    float getFONodeWeightMin(int const& k) override { return k == 0 ? 0.0f : 1.0f; }
    float getFONodeWeightMax(int const& k) override { return k == 0 ? 10.0f : 1.0f; }
    void getEdgeAssociateHistogram(std::vector<moxNameHistogram>& out,
                                   std::vector<int> const& edgeIds) override {
        histogramEdges = edgeIds;
        out.push_back(moxNameHistogram{
            {makeMoxNameHistogramItem("a", 1), makeMoxNameHistogramItem("b", 2)}, 2, "Types"});
    }

    void setWeights(const int& k, const std::map<int, float>& values) { foWeights[k] = values; }
    int edge(const int& from, const int& to) { return current->getEdgeId(from, to); }

    std::vector<int> histogramEdges;
};

// Node ids of the hand-drawn data set.
enum { kP4 = 4, kP6 = 6, kA = 8, kB = 9, kC = 10, kD = 11, kE = 12 };

// Places 0..7 with their first-order nodes (ids 0..7) and
//   A = [0, 1] (id 8), B = [2, 1] (id 9), C = [3, 0, 1] (id 10): current place 1, histories 0 / 2 / 3,0;
//   D = [4, 5] (id 11); E = [6, 1] (id 12), used in the second network only.
// Network 0: A -> P4 (0.3), A -> P6 (0.7), B -> P4 (1), C -> P7 (1), D -> P6, P4 -> P6.
// Network 1: A -> P4 (0.7), A -> P6 (0.3), B -> P4 (0.5), B -> P5 (0.5), D -> P6, E -> P7.
std::unique_ptr<HandDataSet> makeHandDataSet() {
    std::vector<std::vector<int>> paths;
    for (int place = 0; place < 8; ++place)
        paths.push_back({place});
    paths.push_back({0, 1});
    paths.push_back({2, 1});
    paths.push_back({3, 0, 1});
    paths.push_back({4, 5});
    paths.push_back({6, 1});
    std::vector<HandEdge> first = {{kA, 4, 3}, {kA, 6, 7}, {kB, 4, 5}, {kC, 7, 2}, {kD, 6, 4}, {kP4, 6, 2}};
    std::vector<HandEdge> second = {{kA, 4, 7}, {kA, 6, 3}, {kB, 4, 5}, {kB, 5, 5}, {kD, 6, 4}, {kE, 7, 1}};
    auto data = std::make_unique<HandDataSet>(paths, std::vector<std::vector<HandEdge>>{first, second});
    data->setWeights(0, {{4, 1.0f}, {6, 9.0f}});
    data->setWeights(1, {{4, 2.0f}});
    return data;
}

// A data set of many sources with one history place each: sources 0..2 share the height of their
// two history places (p below q by index, both at mean display index 1), and extra sources each
// add one history place of their own, so the history count is 2 + extra.
std::unique_ptr<HandDataSet> makeCrowdedDataSet(const int& extra) {
    const int sources = 3 + extra;
    const int target = 1000;
    std::vector<std::vector<int>> paths = {{target}};
    std::vector<HandEdge> edges;
    std::vector<int> historyOf = {500, 501, 500};
    for (int k = 0; k < extra; ++k)
        historyOf.push_back(600 + k);
    for (int i = 0; i < sources; ++i) {
        paths.push_back({historyOf[i], i});
        edges.push_back({int(paths.size()) - 1, 0, 1.0f});
    }
    return std::make_unique<HandDataSet>(paths, std::vector<std::vector<HandEdge>>{edges});
}

// Paints after the views (names are painted in order) and reads what they drew in this frame.
class ProbeView : public DisplayWidget {
public:
    ProbeView() : DisplayWidget(0, 0, 0, 0, "zz Probe") {}
    void init() override {}
    void display() override {
        if (probe)
            probe();
    }
    void menuCallback(const std::string&) override {}
    std::function<void()> probe;
};

bool isWhiteAt(const vec2f& viewPos) {
    unsigned char rgba[4] = {0, 0, 0, 0};
    glReadPixels(kViewX + int(viewPos.x), kViewY + int(viewPos.y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return rgba[0] > 250 && rgba[1] > 250 && rgba[2] > 250;
}

class SourceTargetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        viewport = new ViewportWidget(nullptr);
        viewport->resize(900, 800);
        probeView = new ProbeView();
        viewport->addChild(probeView, "zz Probe");
        viewport->show();
    }
    static void TearDownTestSuite() {
        viewport->removeChild("zz Probe");
        delete probeView;
        delete viewport;
        viewport = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewport));
        ASSERT_TRUE(QTest::qWaitFor([] { return viewport->isReady(); }, 5000));
        viewport->setBCtrlPressed(false);
        MessageCapture quiet;  // the hand-drawn places have no distribution to compare with
        data = makeHandDataSet();
    }

    void TearDown() override {
        if (view) {
            viewport->removeChild(view->getName());
            view->setViewportWidget(nullptr);
        }
        viewport->setBCtrlPressed(false);
    }

    // Each view gets a name of its own: the registry keeps the observers of deleted views.
    MoxSourceTargetDisplayWidget* makeView(HighOrderNetworkData* dataSet, const std::string& name = "") {
        static int serial = 0;
        viewName = name.empty() ? "ST Test " + std::to_string(++serial) : name;
        view.reset(new MoxSourceTargetDisplayWidget(kViewX, kViewY, kViewWidth, kViewHeight, viewName));
        view->setMoxData(dataSet);
        viewport->addChild(view.get(), viewName);
        return view.get();
    }

    MoxSourceTargetDisplayWidget* makeSelectedView(const std::vector<int>& ids = {kA, kB, kC}) {
        makeView(data.get());
        view->setSelectedHONodes(ids);
        return view.get();
    }

    // Mouse events as the viewport hands them over.
    void press(const vec2f& p, const int& button) {
        MouseEvent e{p, button};
        view->mousePressEvent(e);
        view->getPreviousMouseEvent() = e;
    }
    void move(const vec2f& p) { view->mouseMoveEvent(MouseEvent{p, 0}); }
    void release(const vec2f& p) {
        view->mouseReleaseEvent(MouseEvent{p, view->getPreviousMouseEvent().button});
        view->resetInRotationStatus();
        view->getPreviousMouseEvent().button = 0;
    }
    void click(const vec2f& p) {
        press(p, kLeft);
        release(p);
    }
    void box(const vec2f& a, const vec2f& b) {
        press(a, kLeft);
        move(b);
        release(b);
    }

    void setFloat(const std::string& item, const float& value) {
        DataManager::sharedManager()->setFloatValue(viewName + item, value);
    }
    void setEnum(const std::string& item, const int& value) {
        DataManager::sharedManager()->setEnumValue(viewName + item, value);
    }

    int displayIndexOf(const int& id) const {
        const std::vector<int>& ids = view->getSourceIds();
        auto it = std::find(ids.begin(), ids.end(), id);
        return it == ids.end() ? -1 : int(it - ids.begin());
    }
    // Display index of the history node of a place.
    int historyIndexOf(const int& place) const {
        for (int i = view->getNumSources(); i < view->getNumDisplayNodes(); ++i) {
            if (view->getNodeFOIds()[i] == place)
                return i;
        }
        return -1;
    }
    int targetIndexOf(const int& place) const {
        const std::vector<int>& places = view->getTargetFOIds();
        auto it = std::find(places.begin(), places.end(), place);
        return it == places.end() ? -1 : int(it - places.begin());
    }
    vec2f targetPos(const int& place) const { return view->getTargetPositions()[targetIndexOf(place)]; }
    vec2f historyPos(const int& place) const { return view->getNodePositions()[historyIndexOf(place)]; }
    vec2f sourcePos(const int& id) const { return view->getNodePositions()[displayIndexOf(id)]; }
    int rankOfLabel(const int& label) const {
        const std::vector<int>& kept = view->getVisibleLabels();
        auto it = std::find(kept.begin(), kept.end(), label);
        return it == kept.end() ? -1 : int(it - kept.begin());
    }

    static ViewportWidget* viewport;
    static ProbeView* probeView;
    std::unique_ptr<HandDataSet> data;
    std::unique_ptr<MoxSourceTargetDisplayWidget> view;
    std::string viewName;
};

ViewportWidget* SourceTargetTest::viewport = nullptr;
ProbeView* SourceTargetTest::probeView = nullptr;

// ---------------------------------------------------------------------------------------------
// Records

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

// ---------------------------------------------------------------------------------------------
// Parameters

TEST_F(SourceTargetTest, RegistersItsParametersAndBuildsItsPanel) {
    makeView(data.get());
    DataManager* registry = DataManager::sharedManager();
    const std::map<std::string, DataItemEnum>& enums = registry->getEnumItems();
    ASSERT_EQ(enums.count(viewName + ".Node Color"), 1u);
    EXPECT_EQ(enums.at(viewName + ".Node Color").items,
              (std::vector<std::string>{"Count", "Kind", "Uniform"}));
    EXPECT_EQ(enums.at(viewName + ".Destination Order").items,
              (std::vector<std::string>{"Reduce Occ.", "Node Color"}));
    bool ok = false;
    EXPECT_FLOAT_EQ(registry->getFloatValue(viewName + ".Font Size", ok), 12.0f);
    EXPECT_FLOAT_EQ(registry->getFloatValue(viewName + ".Label Margin", ok), 30.0f);
    EXPECT_FLOAT_EQ(registry->getFloatValue(viewName + ".Minimum Weight", ok), 0.0f);
    EXPECT_TRUE(ok);

    QWidget parent;
    QWidget* panel = view->createPanel(&parent);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parent(), &parent);
}

// ---------------------------------------------------------------------------------------------
// Layout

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
        viewport->removeChild(view->getName());
        view.reset();
    }
}

TEST_F(SourceTargetTest, ThresholdsFilterAtTheNextFrame) {
    struct Case {
        const char* item;
        float value;
        int expectedEdges;
    };
    const Case cases[] = {
        {".Minimum Probability", 0.3f, 4},   // 0.3 itself passes
        {".Minimum Probability", 0.31f, 3},  // A -> P4 fails
        {".Minimum Probability", 0.71f, 2},
        {".Minimum Weight", 5.0f, 2},  // A -> P6 (7) and B -> P4 (5)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + std::to_string(c.value));
        makeSelectedView();
        ASSERT_EQ(view->getFilteredEdges().size(), 4u);
        viewport->pauseUpdateGL();  // the change is only marked until the next frame
        setFloat(c.item, c.value);
        EXPECT_EQ(view->getFilteredEdges().size(), 4u);
        viewport->resumeUpdateGL();
        viewport->updateGL();
        EXPECT_EQ(int(view->getFilteredEdges().size()), c.expectedEdges);
        EXPECT_EQ(view->getSelectedHONodes(), view->getSourceIds());
        viewport->removeChild(view->getName());
        view.reset();
    }
}

TEST_F(SourceTargetTest, DifferenceNetworksCompareMagnitudesAndOrderSourcesByUsage) {
    data->setNetwork(0, 1);
    makeSelectedView({kA, kB, kC, kE});
    // E only in the second network, A and B in both, C only in the first.
    EXPECT_EQ(view->getSourceIds(), (std::vector<int>{kE, kA, kB, kC}));
    setFloat(".Minimum Probability", 0.3f);
    viewport->updateGL();
    // A -> P4 is -0.4 and passes 0.3.
    EXPECT_NE(std::find(view->getFilteredEdges().begin(), view->getFilteredEdges().end(), data->edge(kA, 4)),
              view->getFilteredEdges().end());
    setFloat(".Minimum Probability", 0.45f);
    viewport->updateGL();
    EXPECT_EQ(displayIndexOf(kA), -1);  // both of its differences are 0.4
    EXPECT_EQ(view->getSourceIds(), (std::vector<int>{kE, kB, kC}));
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

// ---------------------------------------------------------------------------------------------
// Interaction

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

TEST_F(SourceTargetTest, BoxSelectsReachableTargetsAndControlToggles) {
    makeSelectedView();
    click(sourcePos(kB));
    // Around all targets: only P4 is reached from B.
    box(makeVec2f(260, 10), makeVec2f(280, 390));
    EXPECT_EQ(view->getSelectedTargets(), (std::vector<int>{targetIndexOf(4)}));
    ASSERT_EQ(view->getHistograms().size(), 1u);
    EXPECT_EQ(data->histogramEdges, (std::vector<int>{data->edge(kB, 4)}));

    // With histograms shown, a release of any button only removes them.
    press(makeVec2f(50, 50), kRight);
    release(makeVec2f(50, 50));
    EXPECT_TRUE(view->getHistograms().empty());
    EXPECT_TRUE(view->getMenuItems().empty());
    EXPECT_EQ(view->getSelectedTargets().size(), 1u);

    viewport->setBCtrlPressed(true);
    box(targetPos(4) + makeVec2f(5, 5), targetPos(4) - makeVec2f(5, 5));
    EXPECT_TRUE(view->getSelectedTargets().empty());
    EXPECT_TRUE(view->getHistograms().empty());
}

TEST_F(SourceTargetTest, BoxCornersInAnyOrderAndBordersIncluded) {
    makeSelectedView();
    const vec2f t = targetPos(4);
    const std::vector<std::pair<vec2f, vec2f>> boxes = {
        {t - makeVec2f(5, 5), t + makeVec2f(5, 5)},
        {t + makeVec2f(5, 5), t - makeVec2f(5, 5)},
        {t + makeVec2f(-5, 5), t + makeVec2f(5, -5)},
        {t, t + makeVec2f(5, 5)},  // on the border
    };
    for (const auto& corners : boxes) {
        box(corners.first, corners.second);
        EXPECT_EQ(view->getSelectedTargets(), (std::vector<int>{targetIndexOf(4)}));
        release(makeVec2f(1, 1));  // dismisses the histograms
    }
    // Control adds P6 to the selection.
    viewport->setBCtrlPressed(true);
    box(targetPos(6) - makeVec2f(5, 5), targetPos(6) + makeVec2f(5, 5));
    EXPECT_EQ(view->getSelectedTargets().size(), 2u);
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

// ---------------------------------------------------------------------------------------------
// Drawing and animation

TEST_F(SourceTargetTest, AnimationSpreadsSourcesThenFadesInTheRest) {
    makeSelectedView();
    const vec2f top = sourcePos(kC);  // 180 above the middle line
    const vec2f place3 = historyPos(3);
    struct Seen {
        bool sourceAtPlace, sourceHalfway, place3;
    } seen{};
    probeView->probe = [&] {
        seen.sourceAtPlace = !isWhiteAt(top);
        seen.sourceHalfway = !isWhiteAt(makeVec2f(top.x, 290));
        seen.place3 = !isWhiteAt(place3);
    };
    view->setAnimateStep(0.25f);
    viewport->updateGL();
    EXPECT_FALSE(seen.sourceAtPlace);
    EXPECT_TRUE(seen.sourceHalfway);
    EXPECT_FALSE(seen.place3);

    view->setAnimateStep(1.0f);
    viewport->updateGL();
    EXPECT_TRUE(seen.sourceAtPlace);
    EXPECT_FALSE(seen.sourceHalfway);
    EXPECT_TRUE(seen.place3);
    probeView->probe = nullptr;
}

TEST_F(SourceTargetTest, DifferenceSourcesShowInWhichNetworkTheyAreUsed) {
    data->setNetwork(0, 1);
    makeSelectedView({kA, kC, kE});
    setFloat(".Font Size", 0.0f);  // labels stand over their nodes
    const vec4f first = view->getPerceptualColor(1.0f);
    const vec4f second = view->getPerceptualColor(0.0f);
    struct Probe {
        vec2f pos;
        vec4f expected;
        vec4f seen;
    };
    // A is used in both networks (split square), C in the first only, E in the second only.
    std::vector<Probe> probes = {{sourcePos(kA) + makeVec2f(-2, 0), first, {}},
                                 {sourcePos(kA) + makeVec2f(2, 0), second, {}},
                                 {sourcePos(kC) + makeVec2f(2, 0), first, {}},
                                 {sourcePos(kE) + makeVec2f(-2, 0), second, {}}};
    probeView->probe = [&] {
        for (Probe& p : probes) {
            unsigned char rgba[4] = {0, 0, 0, 0};
            glReadPixels(kViewX + int(p.pos.x), kViewY + int(p.pos.y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            p.seen = makeVec4f(rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, 1.0f);
        }
    };
    viewport->updateGL();
    probeView->probe = nullptr;
    for (const Probe& p : probes) {
        EXPECT_NEAR(p.seen.x, p.expected.x, 0.03f);
        EXPECT_NEAR(p.seen.y, p.expected.y, 0.03f);
        EXPECT_NEAR(p.seen.z, p.expected.z, 0.03f);
    }
}

// What a click, a box and a hover show: the histogram bars of the boxed edges, a yellow halo round
// every boxed target, and the hovered node's name on a pale yellow box.
TEST_F(SourceTargetTest, BoxHistogramsHalosAndHoverLabelAreDrawn) {
    makeSelectedView();
    setFloat(".Font Size", 0.0f);  // the targets' labels would stand over their halos
    click(historyPos(0));          // highlights the paths of A and C
    box(makeVec2f(260, 10), makeVec2f(280, 390));
    const std::vector<int> boxed = view->getSelectedTargets();
    ASSERT_FALSE(boxed.empty());
    ASSERT_EQ(view->getHistograms().size(), 1u);

    auto colourAt = [](const vec2f& p) {
        unsigned char rgba[4] = {0, 0, 0, 0};
        glReadPixels(kViewX + int(p.x), kViewY + int(p.y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return makeVec4f(rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, 1.0f);
    };
    std::vector<vec4f> halos;
    vec4f bar{};
    probeView->probe = [&] {
        halos.clear();
        for (int t : boxed)  // right of the target's disc, inside its halo, away from its links
            halos.push_back(colourAt(view->getTargetPositions()[t] + makeVec2f(4.5f, 0.0f)));
        bar = colourAt(makeVec2f(55, 60));  // the first bar of the first histogram
    };
    viewport->updateGL();
    for (const vec4f& c : halos) {
        EXPECT_GT(c.x, 0.85f);
        EXPECT_GT(c.y, 0.85f);
        EXPECT_LT(c.z, c.x - 0.08f) << "yellow";
    }
    const vec4f barColour = view->getD3ColorNoGray(0);
    EXPECT_NEAR(bar.x, barColour.x, 0.03f);
    EXPECT_NEAR(bar.y, barColour.y, 0.03f);
    EXPECT_NEAR(bar.z, barColour.z, 0.03f);

    // Any release removes the histograms; moves then hover again.
    press(makeVec2f(5, 5), kRight);
    release(makeVec2f(5, 5));
    ASSERT_TRUE(view->getHistograms().empty());
    setFloat(".Font Size", 12.0f);
    move(sourcePos(kB));
    ASSERT_GE(view->getHoverNode(), 0);
    const DisplayLabel label = view->getLabels()[view->getHoverNode()];
    vec4f box{};
    probeView->probe = [&] { box = colourAt(label.pos - makeVec2f(2, 2)); };  // inside the box's margin
    viewport->updateGL();
    probeView->probe = nullptr;
    EXPECT_NEAR(box.x, 1.0f, 0.02f);
    EXPECT_NEAR(box.y, 1.0f, 0.02f);
    EXPECT_NEAR(box.z, 0.878f, 0.03f);
}

// ---------------------------------------------------------------------------------------------
// Robustness

TEST_F(SourceTargetTest, NetworkChangeRebuildsTheSelectionOnTheNewNetwork) {
    makeSelectedView({kA, kB, kC});
    data->setNetwork(1);
    viewport->updateGL();
    EXPECT_EQ(view->getSourceIds(), (std::vector<int>{kA, kB}));  // C has no edge in network 1
    data->setNetwork(0, 1);
    viewport->updateGL();
    EXPECT_EQ(view->getSourceIds(), (std::vector<int>{kA, kB, kC}));
    // The next difference network may take the place of the last one; it is still noticed.
    data->setNetwork(1, 0);
    viewport->updateGL();
    EXPECT_EQ(view->getSourceIds(), (std::vector<int>{kC, kA, kB}));
    for (int e : view->getFilteredEdges())
        EXPECT_LT(e, data->getMox()->getNumEdges());
}

TEST_F(SourceTargetTest, EmptyAndForeignSelectionsLeaveAnEmptyView) {
    makeView(data.get());
    click(makeVec2f(100, 100));  // before any selection
    EXPECT_EQ(view->getSelectedFONodes(), (std::vector<int>{-1}));
    EXPECT_TRUE(view->getSelectedHONodes().empty());
    for (const std::vector<int>& ids : std::vector<std::vector<int>>{{}, {-1, 99999}, {kE}}) {
        view->setSelectedHONodes(ids);
        EXPECT_EQ(view->getNumDisplayNodes(), 0);
        EXPECT_TRUE(view->getSelectedHONodes().empty());
    }
    view->setSelectedFONodes({-7, 12345});
    EXPECT_EQ(view->getNumDisplayNodes(), 0);
    box(makeVec2f(10, 10), makeVec2f(200, 200));
    press(makeVec2f(10, 10), kRight);
    release(makeVec2f(10, 10));
    view->menuCallback("Set Focus");
    view->setGeometry(600, 0, 300, 800);
    viewport->updateGL();
    EXPECT_EQ(view->getDisplayNodeFOId(-1), -1);
    EXPECT_EQ(view->getDisplayNodeFOId(0), -1);
    EXPECT_EQ(view->getPathHOId(0), -1);
    EXPECT_FALSE(view->isTargetNode(0));
}

TEST_F(SourceTargetTest, WorksWithoutADataSet) {
    makeView(nullptr);
    view->setSelectedFONodes({1, 2});
    view->setSelectedHONodes({0, 1});
    view->setNodeColorType(0);
    click(makeVec2f(100, 100));
    box(makeVec2f(10, 10), makeVec2f(200, 200));
    viewport->updateGL();
    EXPECT_EQ(view->getNumDisplayNodes(), 0);
}

TEST_F(SourceTargetTest, TaxiBoxSelectsTargetsWithoutHistograms) {
    TaxiDataManager* taxi = sharedTestDataSet();
    ASSERT_NE(taxi->getMox(), nullptr);
    makeView(taxi);
    HighOrderNetwork* network = taxi->getMox();
    std::vector<int> withEdges;
    for (int i = 0; i < network->getNumNodes() && withEdges.size() < 5; ++i) {
        if (network->getNodeOutDegree(i) > 0)
            withEdges.push_back(i);
    }
    view->setSelectedHONodes(withEdges);
    ASSERT_GT(view->getNumTargets(), 0);
    box(makeVec2f(260, 1), makeVec2f(280, 399));
    EXPECT_EQ(int(view->getSelectedTargets().size()), view->getNumTargets());
    EXPECT_TRUE(view->getHistograms().empty());
    viewport->updateGL();
}

// A click announces the selection as "ST Display"; the message center then animates only the
// subgraph view. The view lives on: the registry keeps telling its observers of changes.
TEST_F(SourceTargetTest, ClickSendsNodesSelected) {
    static MoxSourceTargetDisplayWidget* announcing = nullptr;
    MainWindowRecorder mainWindow;
    for (const char* name : kParticipants)
        setParticipant(name, 0);
    setParticipant("Main.Pointer", int64_t(&mainWindow));
    if (announcing == nullptr) {
        announcing = new MoxSourceTargetDisplayWidget(kViewX, kViewY, kViewWidth, kViewHeight, "ST Display");
        announcing->setMoxData(sharedTestDataSet());
    }
    setParticipant("ST Display.Pointer", int64_t(static_cast<DisplayWidget*>(announcing)));
    announcing->setSelectedFONodes({0, 1, 2});
    announcing->updateSelection(makeVec2f(5, 5));
    EXPECT_EQ(mainWindow.calls, (std::vector<std::string>{"prepare 2", "start"}));
    setParticipant("ST Display.Pointer", 0);
    setParticipant("Main.Pointer", 0);
}

}  // namespace

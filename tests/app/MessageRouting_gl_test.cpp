// Every route of the message center, taken through the main window's own views on the generated
// taxi data set: for each route, the user's action that sends the message and what every other
// view then shows (selection, trace, shown network, table rows, animation).
#include <GL/glew.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DataManager.h"
#include "HighOrderNetwork.h"
#include "HighOrderNetworkData.h"
#include "MessageCenter.h"
#include "MoxCircularDisplayWidget.h"
#include "MoxFirstOrderNetworkDisplayWidget.h"
#include "MoxSourceTargetDisplayWidget.h"
#include "MoxSubgraphDisplayWidget.h"
#include "MoxTableViewWidget.h"
#include "MoxviewMainWindow.h"
#include "StartUpDirectory.h"
#include "TableCells.h"
#include "ViewportWidget.h"

namespace {

// Drives the main window's views with synthetic mouse events, context-menu choices and DataManager
// settings, then checks what every other view shows afterwards. One window and start-up directory
// are built for the whole suite; SetUp waits for the viewport, fetches each view and the two
// tables, and installs a menu runner that triggers the action named by menuChoice instead of
// showing a menu. The first test walks an ordered list of routes, each an action followed by its
// checks, with state carried from route to route in captured locals and any running animation
// finished before each action. The second test switches on the viewport's picture check and
// expects no stale pictures after a click on the map.
typedef std::vector<int> NodeList;
typedef std::vector<std::string> TextList;

// Converts to std::pair so EXPECT_EQ can compare against std::make_pair and print both sides on
// failure.
std::pair<int, int> pairOf(const vec2i& v) {
    return {v.x, v.y};
}

// std::includes needs both lists sorted ascending, so the result only means "subset" when the
// caller's lists are sorted; an empty part always counts as included.
bool isSubset(const NodeList& part, const NodeList& whole) {
    return std::includes(whole.begin(), whole.end(), part.begin(), part.end());
}

// Sorts and drops duplicates through std::set, e.g. {5, 2, 5} becomes {2, 5}, so lists taken from
// views compare by content and not by order.
NodeList sortedSet(const NodeList& ids) {
    std::set<int> distinct(ids.begin(), ids.end());
    return NodeList(distinct.begin(), distinct.end());
}

class MessageRoutingTest : public ::testing::Test {
protected:
    // Built once and shared by both tests, so the second test starts from the state the first one
    // left; the directory is created before the window and deleted after it.
    static void SetUpTestSuite() {
        directory = new StartUpDirectory(true);
        window = new MoxviewMainWindow();
        window->show();
    }
    static void TearDownTestSuite() {
        delete window;
        delete directory;
    }

    void SetUp() override {
        // Waits up to 5000 ms for the viewport to report ready, so no view is read or clicked
        // before it has laid itself out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        viewport = window->getViewport();
        ASSERT_TRUE(QTest::qWaitFor([this] { return viewport->isReady(); }, 5000));
        geographic = window->getFirstOrderView();
        subgraph = window->getSubgraphView();
        sourceTarget = window->getSourceTargetView();
        circular = window->getCircularView();
        ASSERT_NE(circular, nullptr);
        bool ok = false;
        table = reinterpret_cast<MoxTableViewWidget*>(
            DataManager::sharedManager()->getPointerValue("Table View.Pointer", ok));
        data = reinterpret_cast<HighOrderNetworkData*>(
            DataManager::sharedManager()->getPointerValue("Data", ok));
        // The first QTableWidget child is taken as the selection table and the second as the info
        // table, so this relies on the order findChildren returns them in.
        QList<QTableWidget*> tables = table->findChildren<QTableWidget*>();
        selectionTable = tables.at(0);
        infoTable = tables.at(1);
        // Replaces the context menu: on a right-click every action whose text equals menuChoice is
        // triggered at once, so a route sets menuChoice before it clicks.
        viewport->setMenuRunner([this](QMenu* menu, const QPoint&) {
            for (QAction* action : menu->actions())
                if (action->text().toStdString() == menuChoice)
                    action->trigger();
        });
    }

    HighOrderNetwork* network() const { return data->getMox(); }

    // Mouse events as the user gives them, at a point of a view in its own pixels.
    void mouse(QEvent::Type type, DisplayWidget* view, const vec2f& local, Qt::MouseButton button) {
        // Shifts the view-local point by the view's position in the viewport, then flips y because
        // views count from the bottom and Qt from the top; e.g. viewport height 800, view at (600,
        // 400), local (10, 20) gives p = (610, 420) and a Qt point of (610, 380).
        const vec2f p = local + makeVec2f(float(view->getPosition().x), float(view->getPosition().y));
        const QPointF at(p.x, viewport->height() - p.y);
        // A move changes no button and reports the given button as held, so passing Qt::NoButton
        // gives a plain hover and Qt::LeftButton a drag.
        if (type == QEvent::MouseMove) {
            QMouseEvent event(type, at, Qt::NoButton, button, Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
            return;
        }
        // A press reports its button as held; a release reports that no button remains held.
        QMouseEvent event(type, at, button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    // A press and a release at the same point with no move between them, so the views see a click
    // rather than a drag.
    void click(DisplayWidget* view, const vec2f& local, Qt::MouseButton button = Qt::LeftButton) {
        mouse(QEvent::MouseButtonPress, view, local, button);
        mouse(QEvent::MouseButtonRelease, view, local, button);
    }
    void setBool(const std::string& name, bool value) {
        DataManager::sharedManager()->setBoolValue(name, value);
    }

    // Where the geographic view draws a map point before any rotation or wheel: the eye looks
    // straight down from height 0.2 with a 90-degree field of view.
    vec2f mapPixel(const vec2f& p) const {
        // The camera height grows with the camera distance; with a 90-degree field of view half
        // the view's height spans h map units, giving 0.5 * size.y / h pixels per unit around the
        // camera centre. Example: distance 0 and a 600 by 360 view give h = 0.2 and 900 pixels per
        // unit, so a point 0.1 right of the centre lands at x = 300 + 90 = 390.
        const float h = 0.2f + geographic->getCameraDistance() / 6400.0f;
        const vec2i size = geographic->getSize();
        return makeVec2f(0.5f * size.x, 0.5f * size.y) +
               (0.5f * size.y / h) * (p - geographic->getCameraCenter());
    }

    // The busiest place that lies well inside the map's picture.
    int busyPlaceOnTheMap() const {
        int best = -1;
        int most = 0;
        // Skips any place within 30 pixels of the edge of a 600 by 360 picture; the strict
        // comparison keeps the first place on ties, and -1 comes back when no place qualifies or
        // none has a positive count.
        for (int id : geographic->getDrawOrder()) {
            const vec2f p = mapPixel(geographic->getNodePos(id));
            if (p.x < 30 || p.y < 30 || p.x > 570 || p.y > 330)
                continue;
            const int count = network()->getNumNodeWithCurrentStatus(id);
            if (count > most)
                best = id, most = count;
        }
        return best;
    }

    // Maps higher-order node ids to their current first-order place, ignoring ids outside the
    // network, and returns each place once in ascending order.
    NodeList placesOf(const NodeList& nodes) const {
        NodeList places;
        for (int id : nodes)
            if (id >= 0 && id < network()->getNumNodes())
                places.push_back(network()->getNode(id).currentNode());
        return sortedSet(places);
    }
    NodeList inUseNodesAt(const NodeList& places) const {
        NodeList nodes;
        // Asks the network for the node ids whose current status lies at the given places; the
        // result is sorted and deduplicated for comparison with traced().
        network()->getNodeIdsWithCurrentStatus(nodes, places);
        return sortedSet(nodes);
    }

    // The nodes the subgraph view's shown trace holds (its start nodes right after a selection).
    NodeList traced() const {
        NodeList nodes;
        subgraph->getCoveredHONodes(nodes);
        return nodes;
    }
    NodeList tracedPlaces() const {
        NodeList places;
        subgraph->getCoveredFONodes(places);
        return places;
    }
    // The source-target view's source nodes, turned into their distinct sorted places.
    NodeList sourcePlaces() const { return placesOf(sourceTarget->getSourceIds()); }
    // The higher-order nodes the circular view shows, as members of its aggregate nodes.
    NodeList circularMembers() const {
        NodeList members;
        HighOrderNetwork* shown = circular->getShownNetwork();
        // A null shown network yields an empty list, because the loop condition tests the pointer
        // before reading the node count.
        for (int a = 0; shown && a < shown->getNumNodes(); ++a)
            for (int c : shown->getChildrensOfAggNode(a))
                members.push_back(c);
        return sortedSet(members);
    }

    TextList info(int place) const {
        TextList pairs;
        data->getFONodeInfo(pairs, place);
        return pairs;
    }
    TextList shownInfo() const { return twoColumnCells(*infoTable); }
    TextList names(const NodeList& nodes) const {
        TextList texts;
        data->getHONodeNames(texts, nodes);
        return texts;
    }
    // The selection table: its header, then the first column top down.
    TextList shownRows() const {
        // The header's text comes first, so a comparison against names() expects that list to
        // start with the header's text and then follow the rows in order.
        TextList rows = {selectionTable->horizontalHeaderItem(0)->text().toStdString()};
        for (int r = 0; r < selectionTable->rowCount(); ++r)
            rows.push_back(selectionTable->item(r, 0)->text().toStdString());
        return rows;
    }

    // A selection animates: both views for mode 3, the subgraph view alone for mode 2; every
    // animation is run to its end before the next action.
    void expectAnimation(int mode) {
        // The timer must be running and the subgraph view at step 0; the source-target view sits
        // at step 0 in mode 3 and at 1 otherwise, meaning it does not animate.
        EXPECT_TRUE(window->getAnimationTimer()->isActive());
        EXPECT_EQ(subgraph->getAnimateStep(), 0.0f);
        EXPECT_EQ(sourceTarget->getAnimateStep(), mode == 3 ? 0.0f : 1.0f);
    }
    void finishAnimation() {
        // Calls animate directly at most 20 times rather than waiting on the timer, stopping early
        // once the timer goes inactive.
        for (int tick = 0; tick < 20 && window->getAnimationTimer()->isActive(); ++tick)
            window->animate();
    }

    static StartUpDirectory* directory;
    static MoxviewMainWindow* window;
    ViewportWidget* viewport = nullptr;
    MoxFirstOrderNetworkDisplayWidget* geographic = nullptr;
    MoxSubgraphDisplayWidget* subgraph = nullptr;
    MoxSourceTargetDisplayWidget* sourceTarget = nullptr;
    MoxCircularDisplayWidget* circular = nullptr;
    MoxTableViewWidget* table = nullptr;
    HighOrderNetworkData* data = nullptr;
    QTableWidget* selectionTable = nullptr;
    QTableWidget* infoTable = nullptr;
    std::string menuChoice;
};

StartUpDirectory* MessageRoutingTest::directory = nullptr;
MoxviewMainWindow* MessageRoutingTest::window = nullptr;

TEST_F(MessageRoutingTest, EveryRouteUpdatesTheOtherViews) {
    // The views' names as the message center and DataManager know them, used both as setting
    // prefixes and as message senders.
    const std::string agg = "Agg Display", sub = "Subgraph Display", geo = "Linked Display";
    // What a route leaves behind for the checks of later routes.
    NodeList selection;
    int place = -1;
    TextList infoBefore;
    HighOrderNetwork* shownBefore = nullptr;
    NodeList tracedBefore;

    struct Route {
        const char* row;  // the route, and the message and sender it takes
        std::function<void()> act;
        std::function<void()> expect;
    };
    const std::vector<Route> routes = {
        {"4: Nodes Selected from Agg Display, a sector",
         [&] {
             // Aims at the middle of sector 0: half of its cumulative angle, measured from the +y
             // axis since sin gives x and cos gives y, at the ring's outer radius. Example: a
             // cumulative angle of 1.0 gives a = 0.5 rad.
             const int p = 0;
             const float a = 0.5f * circular->getCumulativeAngles()[p];
             const float r = circular->getRadius() + circular->getRingWidth();
             const vec2i size = circular->getSize();
             click(circular, makeVec2f(0.5f * size.x + r * std::sin(a), 0.5f * size.y + r * std::cos(a)));
             selection = circular->getSelectedNodes();
         },
         [&] {
             ASSERT_FALSE(selection.empty());
             EXPECT_EQ(shownInfo(), info(network()->getNode(selection[0]).currentNode()));
             EXPECT_EQ(shownRows(), names(selection));
             EXPECT_EQ(traced(), sortedSet(selection)) << "the trace starts from the sector's members";
             EXPECT_EQ(subgraph->getSelectedFONodes(), placesOf(selection));
             EXPECT_FALSE(sourceTarget->getSourceIds().empty());
             // Every source the source-target view received must be one of the sector's selected
             // members.
             for (int source : sourceTarget->getSourceIds())
                 EXPECT_TRUE(std::count(selection.begin(), selection.end(), source)) << source;
             EXPECT_EQ(geographic->getSelectedNodes(), placesOf(selection));
             EXPECT_TRUE(geographic->getPaths().empty());
             expectAnimation(3);
         }},
        {"4: Nodes Selected from Agg Display, outside the ring",
         [&] {
             infoBefore = shownInfo();
             // The point (5, 5) lies in the circular view's corner, outside the ring, so the click
             // clears its selection.
             click(circular, makeVec2f(5, 5));
         },
         [&] {
             EXPECT_TRUE(circular->getSelectedNodes().empty());
             EXPECT_TRUE(traced().empty());
             EXPECT_TRUE(sourceTarget->getSourceIds().empty());
             EXPECT_TRUE(geographic->getSelectedNodes().empty());
             EXPECT_EQ(shownInfo(), infoBefore) << "the table is left as it was";
             expectAnimation(3);
         }},
        {"3: Nodes Selected from Linked Display",
         [&] {
             // After the click, place is re-read from the subgraph view, because the node actually
             // sent may differ from the one aimed at; -1 marks that nothing arrived.
             place = busyPlaceOnTheMap();
             ASSERT_GE(place, 0);
             click(geographic, mapPixel(geographic->getNodePos(place)));
             place = subgraph->getSelectedFONodes().empty() ? -1 : subgraph->getSelectedFONodes()[0];
         },
         [&] {
             ASSERT_GE(place, 0);
             const NodeList underMouse = geographic->getSelectedNeighborNodes();
             ASSERT_FALSE(underMouse.empty());
             // Only the first node under the mouse is handed to the subgraph view, while the table
             // may list up to all of them.
             EXPECT_EQ(place, underMouse[0]) << "the place under the mouse goes to the subgraph view";
             EXPECT_EQ(shownInfo(), info(place));
             ASSERT_GE(selectionTable->rowCount(), 1);
             EXPECT_LE(selectionTable->rowCount(), int(underMouse.size()));
             EXPECT_EQ(selectionTable->item(0, 0)->text().toStdString(), data->getFONodeName(place));
             EXPECT_EQ(traced(), inUseNodesAt({place}));
             EXPECT_EQ(geographic->getSelectedNodes(), tracedPlaces())
                 << "the nested trace replaced the place";
             EXPECT_FALSE(sourcePlaces().empty());
             EXPECT_TRUE(isSubset(sourcePlaces(), tracedPlaces()))
                 << "the source-target view got the traced places";
             expectAnimation(3);
         }},
        {"2: Nodes Selected from Table View",
         [&] {
             // Clicks the centre of the first cell, which after the map route holds the place's
             // name, as the previous route checked.
             const QRect cell = selectionTable->visualRect(selectionTable->model()->index(0, 0));
             QTest::mouseClick(selectionTable->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
         },
         [&] {
             ASSERT_EQ(table->getSelectedNodes(), NodeList{place});
             EXPECT_EQ(shownInfo(), info(place));
             EXPECT_EQ(subgraph->getSelectedFONodes(), NodeList{place});
             EXPECT_EQ(traced(), inUseNodesAt({place}));
             EXPECT_EQ(sourcePlaces(), NodeList{place});
             EXPECT_EQ(geographic->getSelectedNodes(), NodeList{place})
                 << "the table's place replaced the trace";
             expectAnimation(3);
         }},
        {"1: Nodes Selected from ST Display",
         [&] {
             ASSERT_FALSE(sourceTarget->getSourceIds().empty());
             // Needs the sources handed over by the table route; the first drawn node position is
             // clicked.
             click(sourceTarget, sourceTarget->getNodePositions()[0]);
             selection = sourceTarget->getSelectedHONodes();
         },
         [&] {
             EXPECT_EQ(selection, NodeList{sourceTarget->getSourceIds()[0]});
             EXPECT_EQ(shownRows(), names(selection));
             EXPECT_EQ(shownInfo(), info(sourceTarget->getSelectedFONodes()[0]));
             EXPECT_EQ(traced(), selection);
             // The map shows one path for each selected source-target node.
             EXPECT_EQ(geographic->getPaths().size(), selection.size());
             EXPECT_EQ(geographic->getSelectedNodes(), tracedPlaces());
             expectAnimation(2);
         }},
        {"6: Get Subgraph from Agg Display",
         [&] {
             shownBefore = circular->getShownNetwork();
             // Turning Use Subgraph on makes the circular view build a new network from the traced
             // nodes, which is why the pointer must change.
             setBool(agg + ".Use Subgraph", true);
         },
         [&] {
             EXPECT_NE(circular->getShownNetwork(), shownBefore);
             const NodeList members = circularMembers();
             EXPECT_FALSE(members.empty());
             EXPECT_TRUE(isSubset(members, traced())) << "the circular view shows only traced nodes";
             EXPECT_EQ(traced(), selection) << "the trace is unchanged";
         }},
        {"5: Trace from Subgraph Display",
         [&] {
             tracedBefore = traced();
             // Asks the subgraph view to trace one step further from its current trace, so the
             // traced set must grow.
             DataManager::sharedManager()->trigger(sub + ".Trace");
         },
         [&] {
             EXPECT_GT(traced().size(), tracedBefore.size());
             EXPECT_EQ(geographic->getSelectedNodes(), tracedPlaces());
             const NodeList members = circularMembers();
             EXPECT_TRUE(isSubset(members, traced()));
             EXPECT_GT(members.size(), 1u);
         }},
        {"7: Get Subgraph from Subgraph Display", [&] { setBool(sub + ".Trace Forward", false); },
         [&] {
             // Switching Trace Forward off retraces backward from the source-target selection;
             // forward tracing is restored and retraced before the route ends so later routes
             // start from a forward trace.
             EXPECT_EQ(traced(), sortedSet(sourceTarget->getSelectedHONodes()))
                 << "a new backward trace from the source-target view's selection";
             EXPECT_EQ(geographic->getSelectedNodes(), tracedPlaces());
             setBool(sub + ".Trace Forward", true);
             DataManager::sharedManager()->trigger(sub + ".Trace");
         }},
        {"8: Set Focus from Subgraph Display",
         [&] {
             // Set before the right-click so the menu runner triggers Set Focus on the last traced
             // node.
             menuChoice = "Set Focus";
             click(subgraph, subgraph->getNodeScreenPos(traced().back()), Qt::RightButton);
         },
         [&] {
             ASSERT_GE(subgraph->getFocusNode(), 0);
             // The focus node's place is what both the subgraph and source-target views must then
             // hold alone.
             place = network()->getNode(subgraph->getFocusNode()).currentNode();
             EXPECT_EQ(subgraph->getSelectedFONodes(), NodeList{place});
             EXPECT_EQ(sourcePlaces(), NodeList{place});
         }},
        {"11: Select Hist Item from Subgraph Display",
         [&] {
             ASSERT_FALSE(subgraph->getHistItems().empty());
             // Copied, then clicked at the centre of its box, halfway between min and max.
             const MoxSGHistItem item = subgraph->getHistItems()[0];
             click(subgraph, 0.5f * (item.min + item.max));
         },
         [&] {
             NodeList others, contributing, covered;
             // Fills three lists that the map must show one for one: other, contributing and
             // covered places.
             subgraph->getTracingFONode(others, contributing, covered);
             EXPECT_FALSE(contributing.empty());
             EXPECT_EQ(geographic->getSelectedNodes(), others);
             EXPECT_EQ(geographic->getContributingNodes(), contributing);
             EXPECT_EQ(geographic->getCoveredNodes(), covered);
         }},
        {"10: Node Weight Change from Linked Display",
         [&] { DataManager::sharedManager()->setEnumValue(geo + ".Node Weight", 1); },
         [&] {
             // Weight set 1 must reach the source-target view for every place it shows; switching
             // back to set 0 restores it, and the final network route relies on set 0 being
             // active.
             ASSERT_FALSE(sourceTarget->getNodeFOIds().empty());
             for (int p : sourceTarget->getNodeFOIds())
                 EXPECT_EQ(sourceTarget->getFONodeWeight(p), data->getFONodeWeights(1)[p]) << p;
             DataManager::sharedManager()->setEnumValue(geo + ".Node Weight", 0);
             for (int p : sourceTarget->getNodeFOIds())
                 EXPECT_EQ(sourceTarget->getFONodeWeight(p), data->getFONodeWeights(0)[p]) << p;
         }},
        {"9: Hide Circular View from Agg Display", [&] { setBool(agg + ".Hide View", true); },
         [&] {
             // With the circular view hidden it has no size and the source-target view takes the
             // whole 300 by 800 column starting at x 600; showing it again restores the 300 by 400
             // circular view and moves the source-target view down to y 400.
             EXPECT_EQ(pairOf(circular->getSize()), std::make_pair(0, 0));
             EXPECT_EQ(pairOf(sourceTarget->getPosition()), std::make_pair(600, 0));
             EXPECT_EQ(pairOf(sourceTarget->getSize()), std::make_pair(300, 800));
             // The GL context is made current first because glGetError reports the error state of
             // the current context.
             viewport->makeCurrent();
             EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
             setBool(agg + ".Hide View", false);
             EXPECT_EQ(pairOf(circular->getSize()), std::make_pair(300, 400));
             EXPECT_EQ(pairOf(sourceTarget->getPosition()), std::make_pair(600, 400));
         }},
        {"12: Change network from Subgraph Display, with a place chosen on the map",
         [&] {
             place = busyPlaceOnTheMap();
             click(geographic, mapPixel(geographic->getNodePos(place)));
             // As in the map route, the place actually sent is the first node under the mouse.
             place = geographic->getSelectedNeighborNodes().at(0);
             // Any animation is run out before the drag, so the checks see only the animation the
             // network change starts.
             finishAnimation();
             // With Use Subgraph off the circular view aggregates whole networks, which the check
             // against every in-use node needs.
             setBool(agg + ".Use Subgraph", false);  // whole networks again
             const float top = subgraph->getSize().y - 20.0f;
             mouse(QEvent::MouseButtonPress, subgraph, makeVec2f(10, top), Qt::LeftButton);
             mouse(QEvent::MouseMove, subgraph, makeVec2f(subgraph->getNetworkTimeSliderWidth(1), top),
                   Qt::LeftButton);
             mouse(QEvent::MouseButtonRelease, subgraph,
                   makeVec2f(subgraph->getNetworkTimeSliderWidth(1), top), Qt::LeftButton);
         },
         [&] {
             ASSERT_EQ(network(), data->getNetwork(1));
             NodeList inUse;
             // Collected in ascending id order to match the sorted circularMembers().
             for (int id = 0; id < network()->getNumNodes(); ++id)
                 if (network()->isNodeInUse(id))
                     inUse.push_back(id);
             EXPECT_EQ(circularMembers(), inUse) << "the circular view aggregated the new network";
             for (int id : geographic->getDrawOrder())
                 EXPECT_EQ(geographic->getNodeWeights()[id], data->getFONodeWeights(0)[id]) << id;
             EXPECT_EQ(shownInfo(), info(place));
             EXPECT_EQ(subgraph->getSelectedFONodes(), NodeList{place});
             EXPECT_EQ(traced(), inUseNodesAt({place})) << "traced again on the new network";
             EXPECT_TRUE(isSubset(sourcePlaces(), tracedPlaces()));
             EXPECT_TRUE(viewport->isReady());
             expectAnimation(3);
         }},
        {"12: Change network from Subgraph Display, with nothing chosen on the map",
         [&] {
             // Clicking empty map space clears the map's selection only; the trace and the table
             // are expected to keep their contents.
             click(geographic, makeVec2f(2, 2));  // empty map space: the map's selection only
             ASSERT_TRUE(geographic->getSelectedNodes().empty());
             finishAnimation();
             tracedBefore = traced();
             infoBefore = shownInfo();
             // A right-click at network 0's slider position with Compare Network chosen turns the
             // shown network into a difference network.
             menuChoice = "Compare Network";
             click(subgraph, makeVec2f(subgraph->getNetworkTimeSliderWidth(0), subgraph->getSize().y - 20.0f),
                   Qt::RightButton);
         },
         [&] {
             ASSERT_TRUE(network()->isDifferenceNetwork());
             EXPECT_EQ(traced(), tracedBefore) << "the trace starts again from the same nodes";
             EXPECT_FALSE(subgraph->getTraceRecord().traceA.mass.empty()) << "as a difference trace";
             EXPECT_EQ(shownInfo(), infoBefore);
             expectAnimation(3);
         }},
        {"Subgraph Selected from Linked Display (nothing sends it)",
         [&] {
             // No view sends this message, so the map's selection is set directly and the message
             // is processed with the map as sender.
             geographic->setSelectedNodes({place});
             MessageCenter::sharedCenter()->processMessage("Subgraph Selected", geo);
         },
         [&] {
             std::map<vec2i, float> edges;
             geographic->getSelectedSubgraph(edges);
             ASSERT_FALSE(edges.empty());
             // std::map orders edges by key, so this is the first place of the smallest edge key.
             EXPECT_EQ(shownInfo(), info(edges.begin()->first.x));
             EXPECT_TRUE(isSubset(sourcePlaces(), sortedSet(subgraph->getSelectedFONodes())));
         }},
        {"Expand Subgraph from ST Display (nothing sends it) changes nothing",
         [&] {
             tracedBefore = traced();
             infoBefore = shownInfo();
             selection = sourceTarget->getSourceIds();
             // Sent with the source-target view as sender; every check below expects nothing to
             // change and no animation to start.
             MessageCenter::sharedCenter()->processMessage("Expand Subgraph", "ST Display");
         },
         [&] {
             EXPECT_EQ(traced(), tracedBefore);
             EXPECT_EQ(shownInfo(), infoBefore);
             EXPECT_EQ(sourceTarget->getSourceIds(), selection);
             EXPECT_FALSE(window->getAnimationTimer()->isActive());
         }},
    };
    // SCOPED_TRACE labels each failure with the route's name; an ASSERT inside a lambda returns
    // from that lambda only, so the route's checks still run.
    for (const Route& route : routes) {
        SCOPED_TRACE(route.row);
        finishAnimation();
        route.act();
        route.expect();
    }
    // Leaves no animation running for the next test, which shares the window.
    finishAnimation();
}

// A route changes views after its own repaint (a click on the map hands the source-target view its
// places after the nested trace has repainted everything). The frame the map then asks for must
// not show the other views from the pictures kept during the route.
TEST_F(MessageRoutingTest, AClickOnTheMapShowsNoViewFromAPictureKeptDuringTheRoute) {
    finishAnimation();
    // Turns on the viewport's bookkeeping of kept pictures; getStalePictures is expected to list
    // no names after either repaint.
    viewport->setPictureCheck(true);
    const int place = busyPlaceOnTheMap();
    ASSERT_GE(place, 0);
    click(geographic, mapPixel(geographic->getNodePos(place)));
    // A move over the map without a button redraws the map alone, before the animation's ticks
    // would draw the animated views afresh anyway.
    mouse(QEvent::MouseMove, geographic, mapPixel(geographic->getNodePos(place)) + makeVec2f(1, 0),
          Qt::NoButton);
    // A synchronous repaint right after the hover, checked before the animation's ticks could
    // redraw the animated views and hide a stale picture.
    viewport->repaint();
    EXPECT_EQ(viewport->getStalePictures(), std::vector<std::string>());
    finishAnimation();
    viewport->repaint();
    EXPECT_EQ(viewport->getStalePictures(), std::vector<std::string>());
    // Switched off again because the window is shared by the whole suite.
    viewport->setPictureCheck(false);
}

}  // namespace

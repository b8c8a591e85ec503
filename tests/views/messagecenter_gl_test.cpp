/*
 * Tests how the shared message center routes each (message, sender) pair among four views in one
 * viewport and a separate table view, all built on the shared test data set. One World is built
 * for the whole suite. It registers the data, a main-window recorder and the viewport as
 * participants, then wires the views. Each test sets selections on the views directly, sends one
 * message and checks three things: the recorder's calls, the table cells and the other views'
 * selections. Because the World outlives each test, every test first sets the state it relies on,
 * and SetUp waits for the viewport and clears the recorded calls.
 */
#include <GL/glew.h>

#include <gtest/gtest.h>

#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DataManager.h"
#include "Diagnostics.h"
#include "HighOrderNetwork.h"
#include "MessageCenter.h"
#include "MessageCenterStandIns.h"
#include "MoxCircularDisplayWidget.h"
#include "MoxFirstOrderNetworkDisplayWidget.h"
#include "MoxSourceTargetDisplayWidget.h"
#include "MoxSubgraphDisplayWidget.h"
#include "MoxTableViewWidget.h"
#include "TableCells.h"
#include "TaxiDataManager.h"
#include "TestDataSet.h"
#include "ViewportWidget.h"

namespace {

typedef std::vector<int> NodeList;
typedef std::vector<std::string> TextList;

// Sender strings must match the registered view names exactly, because the message center treats a
// different case or a different sender as a pair with no row.
void send(const std::string& message, const std::string& sender) {
    MessageCenter::sharedCenter()->processMessage(message, sender);
}

// Counts its repaints, which the message center asks for only in some rows.
class CountingViewport : public ViewportWidget {
public:
    // The World owns the viewport through a unique_ptr, so it is built with a nullptr argument.
    CountingViewport() : ViewportWidget(nullptr) {}
    // Tests reset this to zero before counting the repaints that one message causes.
    int paints = 0;

protected:
    // The count goes up before the base class draws, so every paint request that reaches this
    // widget is counted.
    void paintGL() override {
        ++paints;
        ViewportWidget::paintGL();
    }
};

// The four views on the shared test data set in one shown viewport, wired as the main window
// wires them, with the table beside it.
struct World {
    // The edge bundle cache file lives in this directory, so each run starts without a cached
    // bundle.
    QTemporaryDir cacheDir;
    // Not owned: it comes from sharedTestDataSet and outlives the World.
    TaxiDataManager* data = nullptr;
    std::unique_ptr<CountingViewport> viewport;
    std::unique_ptr<MoxFirstOrderNetworkDisplayWidget> geographic;
    std::unique_ptr<MoxSubgraphDisplayWidget> subgraph;
    std::unique_ptr<MoxSourceTargetDisplayWidget> sourceTarget;
    std::unique_ptr<MoxCircularDisplayWidget> circular;
    std::unique_ptr<MoxTableViewWidget> table;
    // Records each main-window call as text, such as "prepare 3", "start" or "hide 1", in call
    // order.
    MainWindowRecorder mainWindow;

    World() {
        // Every participant is zeroed first, so nothing registered earlier in this process is
        // reached before its replacement is set.
        for (const char* name : kParticipants)
            setParticipant(name, 0);
        data = sharedTestDataSet();
        // The pointer is converted to the base type before it becomes an integer. If the base sits
        // at another address inside the derived object, casting the derived pointer directly would
        // hand the receiver the wrong address.
        HighOrderNetworkData* dataSet = data;
        setParticipant("Data", int64_t(dataSet));
        setParticipant("Main.Pointer", int64_t(&mainWindow));
        viewport.reset(new CountingViewport());
        viewport->resize(900, 800);
        setParticipant("View Port.Pointer", int64_t(viewport.get()));

        // Inside the 900x800 viewport the four views tile it exactly. The left column is 600 wide:
        // subgraph at y 0..440 and geographic at 440..800. The right column is 300 wide: circular
        // at 0..400 and source-target at 400..800.
        geographic.reset(new MoxFirstOrderNetworkDisplayWidget(0, 440, 600, 360, "Linked Display"));
        startUpGeographicView(geographic.get(), (cacheDir.path() + "/bundles.edge_bundle").toStdString());
        subgraph.reset(new MoxSubgraphDisplayWidget(0, 0, 600, 440, "Subgraph Display"));
        subgraph->setData(data);
        subgraph->setMoxAttribs(data->getHONodePositions(), data->getHONodeGroups());
        sourceTarget.reset(new MoxSourceTargetDisplayWidget(600, 400, 300, 400, "ST Display"));
        sourceTarget->setMoxData(data);
        circular.reset(new MoxCircularDisplayWidget(600, 0, 300, 400, "Agg Display"));
        circular->setMoxData(data);
        // The table lies at x 1160, beyond the viewport's width, as its own window.
        table.reset(new MoxTableViewWidget(1160, 0, 300, 800, "Table View", nullptr));

        // These child names are the sender names the tests pass to send.
        viewport->addChild(geographic.get(), "Linked Display");
        viewport->addChild(subgraph.get(), "Subgraph Display");
        viewport->addChild(sourceTarget.get(), "ST Display");
        viewport->addChild(circular.get(), "Agg Display");
        viewport->show();
        table->show();
    }

    ~World() {
        // Children are removed by name first. Members are destroyed in reverse order, so the
        // viewport dies last and must not still hold the already destroyed views.
        for (const char* name : {"Linked Display", "Subgraph Display", "ST Display", "Agg Display"})
            viewport->removeChild(name);
        // Participants are zeroed again so no later message reaches the freed objects.
        for (const char* name : kParticipants)
            setParticipant(name, 0);
    }
};

// world is static and shared by every test in the suite, so any selection one test leaves behind
// is seen by the next.
class MessageCenterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { world = new World(); }
    static void TearDownTestSuite() {
        delete world;
        world = nullptr;
    }

    void SetUp() override {
        // Both waits must pass before GL state can be used; the readiness wait gives up after 5000
        // ms.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(world->viewport.get()));
        ASSERT_TRUE(QTest::qWaitFor([] { return world->viewport->isReady(); }, 5000));
        data = world->data;
        geographic = world->geographic.get();
        subgraph = world->subgraph.get();
        sourceTarget = world->sourceTarget.get();
        circular = world->circular.get();
        table = world->table.get();
        // Assumes the first table found holds the selection and the second holds the node
        // information.
        QList<QTableWidget*> tables = table->findChildren<QTableWidget*>();
        selectionTable = tables.at(0);
        infoTable = tables.at(1);
        network = data->getMox();
        ASSERT_NE(network, nullptr);
        usedPlaces = placesInUse();
        // Several tests read usedPlaces[1], so at least two distinct places are required.
        ASSERT_GE(usedPlaces.size(), 2u);
        // Calls recorded by earlier tests are dropped, so each test sees only the calls its own
        // messages cause.
        world->mainWindow.calls.clear();
    }

    // Places that are the current place of some higher-order node, the busiest first.
    NodeList placesInUse() const {
        // The set removes duplicates and yields the ids in ascending order.
        std::set<int> distinct;
        for (int i = 0; i < network->getNumNodes(); ++i)
            distinct.insert(network->getNode(i).currentNode());
        NodeList places(distinct.begin(), distinct.end());
        // stable_sort orders by node count, highest first, and keeps ties in ascending id order.
        // For example, counts {2:2, 4:2, 9:5} give [9, 2, 4].
        std::stable_sort(places.begin(), places.end(), [this](int a, int b) {
            return network->getNumNodeWithCurrentStatus(a) > network->getNumNodeWithCurrentStatus(b);
        });
        return places;
    }

    // The distinct current places of higher-order nodes, ascending.
    NodeList placesOf(const NodeList& nodes) const {
        // Several nodes can share a place; the set keeps each place once, ascending.
        std::set<int> places;
        for (int id : nodes)
            places.insert(network->getNode(id).currentNode());
        return NodeList(places.begin(), places.end());
    }

    // The source-target view keeps only what it derives from a selection; handing it a list again
    // and comparing the outcome shows whether that list is the one it last received.
    void expectSourceTargetReceivedPlaces(const NodeList& places) {
        const NodeList shown = sourceTarget->getSelectedHONodes();
        // This guards against a trivial pass where both lists are empty. Note that the check
        // itself re-sets the view's selection.
        EXPECT_FALSE(shown.empty());
        sourceTarget->setSelectedFONodes(places);
        EXPECT_EQ(sourceTarget->getSelectedHONodes(), shown);
    }
    void expectSourceTargetReceivedNodes(const NodeList& nodes) {
        const NodeList shown = sourceTarget->getSelectedHONodes();
        EXPECT_FALSE(shown.empty());
        sourceTarget->setSelectedHONodes(nodes);
        EXPECT_EQ(sourceTarget->getSelectedHONodes(), shown);
    }

    // Returns the flat key/value text sequence, in the same order twoColumnCells reads the info
    // table.
    TextList infoOf(int place) const {
        TextList pairs;
        data->getFONodeInfo(pairs, place);
        return pairs;
    }

    TextList shownInfo() const { return twoColumnCells(*infoTable); }

    // These are the places covered by the subgraph view's current trace; an announced trace puts
    // exactly these on the map.
    NodeList coveredPlaces() const {
        NodeList out;
        subgraph->getCoveredFONodes(out);
        return out;
    }

    const std::vector<std::string>& calls() const { return world->mainWindow.calls; }

    static World* world;
    TaxiDataManager* data = nullptr;
    HighOrderNetwork* network = nullptr;
    MoxFirstOrderNetworkDisplayWidget* geographic = nullptr;
    MoxSubgraphDisplayWidget* subgraph = nullptr;
    MoxSourceTargetDisplayWidget* sourceTarget = nullptr;
    MoxCircularDisplayWidget* circular = nullptr;
    MoxTableViewWidget* table = nullptr;
    QTableWidget* selectionTable = nullptr;
    QTableWidget* infoTable = nullptr;
    NodeList usedPlaces;
};

World* MessageCenterTest::world = nullptr;

TEST_F(MessageCenterTest, PairsWithoutARowDoNothing) {
    const int place = usedPlaces[0];
    geographic->getSelectedNodes() = {place};
    geographic->getSelectedNeighborNodes() = {place};
    circular->getSelectedNodes().clear();
    // A known marker in the info table makes any rewrite visible.
    table->setNodeInfo({"Key", "Value"});
    const NodeList sourcesBefore = sourceTarget->getSelectedHONodes();

    const std::pair<const char*, const char*> ignored[] = {
        {"nodes selected", "Linked Display"},
        {"Nodes Selected", "linked display"},
        {"Trace", "Agg Display"},
        {"Nodes Selected", "Subgraph Display"},
        {"Change Network", "Subgraph Display"},
        {"Expand Subgraph", "ST Display"},
        {"Anything", "Table View"},
        {"", ""},
    };
    for (const auto& pair : ignored) {
        send(pair.first, pair.second);
        // The streamed pair names which entry failed when the loop reports.
        EXPECT_TRUE(calls().empty()) << pair.first << " from " << pair.second;
        EXPECT_EQ(geographic->getSelectedNodes(), NodeList{place}) << pair.first << " from " << pair.second;
        EXPECT_EQ(sourceTarget->getSelectedHONodes(), sourcesBefore) << pair.first << " from " << pair.second;
        EXPECT_EQ(shownInfo(), (TextList{"Key", "Value"})) << pair.first << " from " << pair.second;
    }
}

TEST_F(MessageCenterTest, GeographicClickShowsThePlaceAndHandsOnTheTrace) {
    const int place = usedPlaces[0];
    geographic->getSelectedNodes() = {place};
    // An unknown id before the places: the table must still pair every row with its own place.
    geographic->getSelectedNeighborNodes() = {-7, usedPlaces[1], place};

    send("Nodes Selected", "Linked Display");

    // Exactly these two recorder calls are expected, in this order.
    EXPECT_EQ(calls(), (std::vector<std::string>{"prepare 3", "start"}));
    EXPECT_EQ(shownInfo(), infoOf(place));
    // The unknown id -7 gives no row; the two known places keep their neighbor order.
    ASSERT_EQ(selectionTable->rowCount(), 2);
    EXPECT_EQ(columnTexts(selectionTable, 0),
              (TextList{data->getFONodeName(usedPlaces[1]), data->getFONodeName(place)}));
    // The subgraph view gets only the clicked place, not its neighbors.
    EXPECT_EQ(subgraph->getSelectedFONodes(), NodeList{place});
    EXPECT_EQ(geographic->getSelectedNodes(), coveredPlaces())
        << "the nested trace replaced the clicked place";
    expectSourceTargetReceivedPlaces(coveredPlaces());

    // A click on the second row selects the place that row names, not the id at that position.
    QRect cell = selectionTable->visualRect(selectionTable->model()->index(1, 0));
    QTest::mouseClick(selectionTable->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(table->getSelectedNodes(), NodeList{place});
    EXPECT_EQ(geographic->getSelectedNodes(), NodeList{place});
}

TEST_F(MessageCenterTest, TableClickSelectsItsPlaceEverywhere) {
    const int place = usedPlaces[1];
    // The first two strings head the columns; the next pair is the single row, for this one place.
    table->setFONodeSelectionInfo({"Regions", "Trips", data->getFONodeName(place), "1"}, {place});
    QRect cell = selectionTable->visualRect(selectionTable->model()->index(0, 0));
    QTest::mouseClick(selectionTable->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());

    EXPECT_EQ(calls(), (std::vector<std::string>{"prepare 3", "start"}));
    EXPECT_EQ(shownInfo(), infoOf(place));
    EXPECT_EQ(subgraph->getSelectedFONodes(), NodeList{place});
    EXPECT_EQ(geographic->getSelectedNodes(), NodeList{place})
        << "the table's place replaces the traced places";
    expectSourceTargetReceivedPlaces({place});
}

TEST_F(MessageCenterTest, CircularClickOutsideTheRingClearsTheOtherSelections) {
    // Every other view gets a non-empty selection first, so that clearing them can be seen.
    geographic->getSelectedNodes() = {usedPlaces[0]};
    subgraph->setSelectedSubgraph(NodeList{usedPlaces[0]});
    sourceTarget->setSelectedFONodes({usedPlaces[0]});
    ASSERT_FALSE(sourceTarget->getSelectedHONodes().empty());
    table->setNodeInfo({"Key", "Value"});
    // The setup steps above may already have gone through the recorder, so its calls are dropped
    // again.
    world->mainWindow.calls.clear();
    // An empty circular selection is what a click outside the ring leaves behind.
    circular->getSelectedNodes().clear();

    send("Nodes Selected", "Agg Display");

    EXPECT_EQ(calls(), (std::vector<std::string>{"prepare 3", "start"}));
    EXPECT_TRUE(subgraph->getSelectedFONodes().empty());
    EXPECT_TRUE(sourceTarget->getSelectedHONodes().empty());
    EXPECT_TRUE(geographic->getSelectedNodes().empty());
    EXPECT_EQ(shownInfo(), (TextList{"Key", "Value"})) << "the table is left as it was";
}

TEST_F(MessageCenterTest, CircularSelectionShowsNamesAndPlaces) {
    // The first and last valid node ids, the two ends of the range.
    const NodeList selected = {0, network->getNumNodes() - 1};
    circular->getSelectedNodes() = selected;

    send("Nodes Selected", "Agg Display");

    EXPECT_EQ(calls(), (std::vector<std::string>{"prepare 3", "start"}));
    EXPECT_EQ(circular->getSelectedNodes(), selected);
    // The info table shows the current place of the first selected node.
    EXPECT_EQ(shownInfo(), infoOf(network->getNode(0).currentNode()));
    TextList names;
    data->getHONodeNames(names, selected);
    // The first name becomes the column header and the rest become rows.
    EXPECT_EQ(selectionTable->horizontalHeaderItem(0)->text().toStdString(), names[0]);
    EXPECT_EQ(columnTexts(selectionTable, 0), TextList(names.begin() + 1, names.end()));
    EXPECT_EQ(subgraph->getSelectedFONodes(), placesOf(selected));
    EXPECT_EQ(geographic->getSelectedNodes(), placesOf(selected))
        << "the map ends with the current places of the selection, not the traced places";
    expectSourceTargetReceivedNodes(selected);
}

TEST_F(MessageCenterTest, CircularSelectionOfUnknownNodesShowsNoInformation) {
    table->setNodeInfo({"Key", "Value"});
    // Both ids lie outside 0..numNodes-1, one above the range and one below.
    circular->getSelectedNodes() = {network->getNumNodes() + 5, -1};
    send("Nodes Selected", "Agg Display");
    EXPECT_EQ(calls(), (std::vector<std::string>{"prepare 3", "start"}));
    EXPECT_EQ(shownInfo(), (TextList{"Key", "Value"}));
}

TEST_F(MessageCenterTest, SourceTargetSelectionAnimatesOnlyTheSubgraphView) {
    const NodeList selected = {network->getNumNodes() - 1};
    sourceTarget->getSelectedHONodes() = selected;
    sourceTarget->getSelectedFONodes() = {usedPlaces[1]};

    send("Nodes Selected", "ST Display");

    // This path records "prepare 2" where the selection paths record "prepare 3".
    EXPECT_EQ(calls(), (std::vector<std::string>{"prepare 2", "start"}));
    EXPECT_EQ(shownInfo(), infoOf(usedPlaces[1]));
    // The table is reduced to one column with one row.
    EXPECT_EQ(selectionTable->columnCount(), 1);
    EXPECT_EQ(selectionTable->rowCount(), 1);
    EXPECT_EQ(subgraph->getSelectedFONodes(), placesOf(selected));
    EXPECT_EQ(sourceTarget->getSelectedFONodes(), NodeList{usedPlaces[1]})
        << "its own lists stay as they were";
    EXPECT_EQ(sourceTarget->getSelectedHONodes(), selected);
}

TEST_F(MessageCenterTest, TraceAndSubgraphRequestsFollowTheSubgraphView) {
    subgraph->setSelectedSubgraph(NodeList{usedPlaces[0]});
    // The map is emptied so the trace's announcement is what fills it.
    geographic->getSelectedNodes().clear();
    send("Trace", "Subgraph Display");
    EXPECT_EQ(geographic->getSelectedNodes(), coveredPlaces());

    sourceTarget->setSelectedFONodes({usedPlaces[1]});
    send("Set Focus", "Subgraph Display");
    expectSourceTargetReceivedPlaces(subgraph->getSelectedFONodes());

    NodeList others, contributing, covered;
    // The subgraph view's trace lists are read before the request, and the map must then receive
    // them unchanged.
    subgraph->getTracingFONode(others, contributing, covered);
    send("Select Hist Item", "Subgraph Display");
    EXPECT_EQ(geographic->getSelectedNodes(), others);
    EXPECT_EQ(geographic->getContributingNodes(), contributing);
    EXPECT_EQ(geographic->getCoveredNodes(), covered);

    const NodeList sources = {network->getNumNodes() - 1};
    sourceTarget->getSelectedHONodes() = sources;
    // The subgraph view takes its selection from the source-target view's higher-order nodes,
    // replaced just above.
    send("Get Subgraph", "Subgraph Display");
    EXPECT_EQ(subgraph->getSelectedFONodes(), placesOf(sources));
    EXPECT_TRUE(calls().empty()) << "only selections and network changes animate";
}

// Node attributes that do not cover the network leave the subgraph view unable to trace: it says so
// in one line and tells no other view of a trace, so the map keeps the selection that asked for it.
TEST_F(MessageCenterTest, ATraceThatCannotBeMadeIsNotAnnounced) {
    const int numNodes = network->getNumNodes();
    std::vector<vec2f> positions = data->getHONodePositions();
    std::vector<int> groups = data->getHONodeGroups();
    // Both attribute lists are cut one short of the node count. For example, 50 nodes give the
    // message "cover 49 of the 50 nodes".
    positions.resize(numNodes - 1);
    groups.resize(numNodes - 1);
    subgraph->setMoxAttribs(positions, groups);
    const std::string refused = "The higher-order node attributes cover " + std::to_string(numNodes - 1) +
                                " of the " + std::to_string(numNodes) +
                                " nodes of the network; nothing is traced.\n";

    const int place = usedPlaces[0];
    geographic->getSelectedNodes() = {place};
    // Output written while this capture lives is collected; each take returns the text gathered
    // since the previous take, which is why the last take is empty.
    MessageCapture output;
    subgraph->setSelectedSubgraph(NodeList{place});
    EXPECT_EQ(output.take(), refused);
    EXPECT_EQ(geographic->getSelectedNodes(), NodeList{place});
    // No trace record is produced when the attributes are refused.
    EXPECT_TRUE(subgraph->getTraceRecord().combined.mass.empty());
    subgraph->trace();
    EXPECT_EQ(output.take(), refused);
    EXPECT_EQ(geographic->getSelectedNodes(), NodeList{place});

    // Full attributes are restored so later tests sharing the World can trace.
    subgraph->setMoxAttribs(data->getHONodePositions(), data->getHONodeGroups());
    subgraph->setSelectedSubgraph(NodeList{place});
    EXPECT_EQ(output.take(), "");
    EXPECT_EQ(geographic->getSelectedNodes(), coveredPlaces()) << "a trace that is made is announced";
}

TEST_F(MessageCenterTest, HidingTheCircularViewGoesToTheMainWindow) {
    send("Hide Circular View", "Agg Display");
    // The expected call carries the circular view's hidden state as 1 or 0, read after the
    // message.
    EXPECT_EQ(calls(),
              std::vector<std::string>{std::string("hide ") + (circular->isViewHidden() ? "1" : "0")});
}

TEST_F(MessageCenterTest, NetworkChangeRebuildsAndResumesRepaints) {
    // The first round has an empty map selection, so the rebuild only animates.
    geographic->getSelectedNodes().clear();
    send("Change network", "Subgraph Display");
    EXPECT_EQ(calls(), (std::vector<std::string>{"prepare 3", "start"}));
    EXPECT_TRUE(world->viewport->isReady());
    EXPECT_NE(circular->getShownNetwork(), nullptr);

    world->mainWindow.calls.clear();
    const int place = usedPlaces[0];
    geographic->getSelectedNodes() = {place};
    geographic->getSelectedNeighborNodes() = {place};
    // The info table is emptied so the second rebuild must write it again.
    table->setNodeInfo({});
    send("Change network", "Subgraph Display");
    EXPECT_EQ(shownInfo(), infoOf(place));
    EXPECT_EQ(columnTexts(selectionTable, 0), TextList{data->getFONodeName(place)});
    EXPECT_EQ(subgraph->getSelectedFONodes(), NodeList{place});
    expectSourceTargetReceivedPlaces(coveredPlaces());
    EXPECT_TRUE(world->viewport->isReady());
}

TEST_F(MessageCenterTest, OnlyTraceAndSubgraphRequestsRepaintAtOnceAndOnlyWhenReady) {
    subgraph->setSelectedSubgraph(NodeList{usedPlaces[0]});
    CountingViewport* viewport = world->viewport.get();
    // Only paints caused by the messages below are counted.
    viewport->paints = 0;
    send("Trace", "Subgraph Display");
    EXPECT_EQ(viewport->paints, 1);
    // A subgraph request repaints even when the circular view sends it.
    send("Get Subgraph", "Agg Display");
    EXPECT_EQ(viewport->paints, 2);

    // While updates are paused the trace paints nothing, and resuming does not catch up: the count
    // stays 2.
    viewport->pauseUpdateGL();
    send("Trace", "Subgraph Display");
    viewport->resumeUpdateGL();
    EXPECT_EQ(viewport->paints, 2);

    // A network change pauses repaints around its rebuild, the nested trace included.
    geographic->getSelectedNodes() = {usedPlaces[0]};
    geographic->getSelectedNeighborNodes() = {usedPlaces[0]};
    // The rebuild and its nested trace add no paint, and the viewport ends ready.
    send("Change network", "Subgraph Display");
    EXPECT_EQ(viewport->paints, 2);
    EXPECT_TRUE(viewport->isReady());
}

TEST_F(MessageCenterTest, NodeWeightChoiceReachesTheSourceTargetView) {
    sourceTarget->setSelectedFONodes({usedPlaces[0]});
    auto shownWeights = [this] {
        std::vector<float> weights;
        for (int place : sourceTarget->getNodeFOIds())
            weights.push_back(sourceTarget->getFONodeWeight(place));
        return weights;
    };
    ASSERT_FALSE(sourceTarget->getNodeFOIds().empty());
    sourceTarget->setNodeColorType(0);
    const std::vector<float> byKind0 = shownWeights();
    sourceTarget->setNodeColorType(1);
    const std::vector<float> byKind1 = shownWeights();
    // If the two kinds gave equal weights, this test could not tell which choice reached the view.
    ASSERT_NE(byKind0, byKind1);

    // The choice is stored without telling the observers: observers of that name left behind by
    // other tests of this process are gone, and the message is what is under test.
    auto chooseWeight = [](int k) {
        const std::string name = "Linked Display.Node Weight";
        DataManager* registry = DataManager::sharedManager();
        // The current entry supplies the item list and widget type, so only the chosen index
        // changes.
        const DataItemEnum item = registry->getEnumItems().at(name);
        // Any text written while the enum is re-created is kept out of the test's output.
        MessageCapture quiet;
        // The nullptr argument registers no observer, so only the message below can pass the
        // choice to the source-target view.
        registry->createEnum(name, item.items, k, item.widgetType, nullptr);
        send("Node Weight Change", "Linked Display");
    };
    // Going back to 0 shows that each message re-applies the stored choice, not just the first
    // one.
    chooseWeight(0);
    EXPECT_EQ(shownWeights(), byKind0);
    chooseWeight(1);
    EXPECT_EQ(shownWeights(), byKind1);
    chooseWeight(0);
    EXPECT_EQ(shownWeights(), byKind0);
}

}  // namespace

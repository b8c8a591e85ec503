#include "MoxCircularDisplayWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DataItemEditWidget.h"
#include "DataManager.h"
#include "HighOrderNetwork.h"
#include "TaxiDataManager.h"
#include "TestDataSet.h"
#include "ViewportWidget.h"

namespace {

const float kTwoPi = 6.2831855f;
const int kViewWidth = 300;
const int kViewHeight = 400;

// Registry observers are never removed, so the view of these tests lives as long as the process:
// a deleted view would still be told of later changes of its parameters. Its own name keeps its
// parameters apart from the "Agg Display" of other tests, and the message center routes nothing
// from it, so these tests see the view alone.
const char* const kViewName = "Circular Test View";

struct SharedHost {
    ViewportWidget* viewport;
    MoxCircularDisplayWidget* view;
};

SharedHost& sharedHost() {
    static SharedHost host = [] {
        SharedHost h;
        h.viewport = new ViewportWidget(nullptr);
        h.viewport->resize(kViewWidth, kViewHeight);
        h.view = new MoxCircularDisplayWidget(0, 0, kViewWidth, kViewHeight, kViewName);
        h.viewport->addChild(h.view, kViewName);
        return h;
    }();
    return host;
}

std::string parameter(const std::string& suffix) {
    return std::string(kViewName) + "." + suffix;
}

void setBool(const std::string& name, bool value) {
    DataManager::sharedManager()->setBoolValue(parameter(name), value);
}

int inUseCount(const HighOrderNetwork& net) {
    int n = 0;
    for (int i = 0; i < net.getNumNodes(); ++i)
        n += net.isNodeInUse(i);
    return n;
}

std::set<int> allChildren(const HighOrderNetwork& agg) {
    std::set<int> children;
    for (int a = 0; a < agg.getNumNodes(); ++a)
        for (int c : agg.getChildrensOfAggNode(a))
            children.insert(c);
    return children;
}

class CircularViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = sharedTestDataSet();
        ASSERT_NE(data, nullptr);
        ASSERT_GT(data->getNumNetwork(), 1);
        host = &sharedHost();
        view = host->view;
        data->setNetwork(0);
        resetParameters();
        view->setMoxData(data);
    }

    // Later tests of other views expect the data set's first network and an uncovered screen.
    void TearDown() override {
        if (data)
            data->setNetwork(0);
        if (host)
            host->viewport->hide();
    }

    void resetParameters() {
        DataManager* registry = DataManager::sharedManager();
        setBool("Use Subgraph", false);
        setBool("Exact Group", false);
        setBool("Display In-Group Edges", true);
        setBool("Display Between-Group Edges", true);
        registry->setEnumValue(parameter("Node Weight"), 1);
        registry->setFloatValue(parameter("Edge Straightening"), 0.03f);
        registry->setFloatValue(parameter("Edge Opacity"), 3.0f);
    }

    // A window shown again reports itself exposed before it is mapped, and an unmapped GL widget
    // does not paint.
    bool showHost() {
        host->viewport->show();
        return QTest::qWaitForWindowExposed(host->viewport) &&
               QTest::qWaitFor([&] { return host->viewport->testAttribute(Qt::WA_Mapped); });
    }

    vec2f center() const { return makeVec2f(kViewWidth / 2.0f, kViewHeight / 2.0f); }

    vec2f pointAt(float angle, float distance) const {
        return center() + makeVec2f(distance * std::sin(angle), distance * std::cos(angle));
    }

    float sectorStart(int p) const { return p == 0 ? 0.0f : view->getCumulativeAngles()[p - 1]; }
    float sectorMiddle(int p) const { return 0.5f * (sectorStart(p) + view->getCumulativeAngles()[p]); }

    int widestPosition() const {
        int best = 0;
        for (int p = 0; p < int(view->getNodeOrder().size()); ++p)
            if (view->getCumulativeAngles()[p] - sectorStart(p) >
                view->getCumulativeAngles()[best] - sectorStart(best))
                best = p;
        return best;
    }

    void press(const vec2f& pos, int button = 1) { view->mousePressEvent(MouseEvent{pos, button}); }

    void pressSector(int p) { press(pointAt(sectorMiddle(p), view->getRadius() + view->getRingWidth())); }

    TaxiDataManager* data = nullptr;
    SharedHost* host = nullptr;
    MoxCircularDisplayWidget* view = nullptr;
};

TEST_F(CircularViewTest, StartsWithCoarseAggregateSizedByMemberCount) {
    HighOrderNetwork* shown = view->getShownNetwork();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->isAggregateNetwork());
    EXPECT_FALSE(shown->isDifferenceNetwork());  // the coarse aggregate of a plain network
    EXPECT_EQ(int(allChildren(*shown).size()), inUseCount(*data->getMox()));
    EXPECT_FLOAT_EQ(view->getRadius(), 120.0f);
    EXPECT_FLOAT_EQ(view->getRingWidth(), 4.5f);

    const std::vector<int>& order = view->getNodeOrder();
    ASSERT_EQ(int(order.size()), shown->getNumNodes());
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), order.size());
    const std::vector<float>& angles = view->getCumulativeAngles();
    EXPECT_NEAR(angles.back(), kTwoPi, 1e-4);
    const float perMember = kTwoPi / float(allChildren(*shown).size());
    for (int p = 0; p < int(order.size()); ++p)
        EXPECT_NEAR(angles[p] - sectorStart(p), perMember * shown->getSizeOfAggNode(order[p]), 1e-4) << p;
    EXPECT_EQ(view->getBundles().size(), size_t(shown->getNumEdges()));
}

TEST_F(CircularViewTest, SectorsAreGroupedByCurrentGroupDescendingWithStayingPathsFirst) {
    HighOrderNetwork* shown = view->getShownNetwork();
    const std::vector<int>& order = view->getNodeOrder();
    auto path = [&](size_t p) -> const std::vector<int>& { return shown->getNode(order[p]).path; };
    auto stayed = [](const std::vector<int>& v) {
        return std::all_of(v.begin(), v.end(), [&](int e) { return e == v.back(); });
    };
    for (size_t p = 1; p < order.size(); ++p)
        ASSERT_GE(path(p - 1).back(), path(p).back()) << p;
    // Within a group, a path that stayed in it comes before every path of its length that came
    // from another group.
    for (size_t p = 0; p < order.size(); ++p)
        for (size_t q = p + 1; q < order.size() && path(q).back() == path(p).back(); ++q)
            if (path(q).size() == path(p).size()) {
                EXPECT_FALSE(stayed(path(q)) && !stayed(path(p))) << p << " " << q;
            }
}

TEST_F(CircularViewTest, PressInBandSelectsSectorMembers) {
    const int p = widestPosition();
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
        pressSector(widestPosition());  // start from a selection
        press(center() - makeVec2f(0.0f, c.distance));
        EXPECT_EQ(!view->getSelectedPositions().empty(), c.selects) << c.distance;
        EXPECT_EQ(!view->getSelectedNodes().empty(), c.selects) << c.distance;
    }
}

TEST_F(CircularViewTest, PressStraightAboveSelectsLastPosition) {
    press(center() + makeVec2f(0.0f, view->getRadius()));
    const int last = int(view->getNodeOrder().size()) - 1;
    EXPECT_EQ(view->getSelectedPositions(), std::vector<int>{last});
}

TEST_F(CircularViewTest, OtherButtonsDoNotSelect) {
    pressSector(0);
    const std::vector<int> before = view->getSelectedNodes();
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
    view->filterNodes(traced);
    EXPECT_EQ(view->getShownNetwork(), whole);
    EXPECT_EQ(view->getSelectedNodes(), selected);

    // ...the next one filters.
    view->filterNodes(traced);
    HighOrderNetwork* filtered = view->getShownNetwork();
    ASSERT_NE(filtered, whole);
    EXPECT_EQ(allChildren(*filtered), std::set<int>(traced.begin(), traced.end()));
    EXPECT_TRUE(view->getSelectedNodes().empty());

    // An empty trace shows the whole network from the cache again.
    view->filterNodes({});
    EXPECT_EQ(view->getShownNetwork(), whole);
}

TEST_F(CircularViewTest, PressOutsideBandAlsoMarksOwnSelection) {
    setBool("Use Subgraph", true);
    HighOrderNetwork* whole = view->getShownNetwork();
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
    view->filterNodes({-5, kept, data->getMox()->getNumNodes(), 1 << 30});
    EXPECT_EQ(allChildren(*view->getShownNetwork()), std::set<int>{kept});
}

TEST_F(CircularViewTest, SwitchingUseSubgraphOffShowsWholeNetworkFromCache) {
    HighOrderNetwork* whole = view->getShownNetwork();
    setBool("Use Subgraph", true);
    view->filterNodes({view->getShownNetwork()->getChildrensOfAggNode(0).front()});
    ASSERT_NE(view->getShownNetwork(), whole);
    setBool("Use Subgraph", false);
    EXPECT_EQ(view->getShownNetwork(), whole);
}

TEST_F(CircularViewTest, ExactGroupTogglesBetweenCachesWithoutFilter) {
    HighOrderNetwork* coarse = view->getShownNetwork();
    setBool("Exact Group", true);
    HighOrderNetwork* exact = view->getShownNetwork();
    ASSERT_NE(exact, coarse);
    EXPECT_TRUE(exact->isDifferenceNetwork());  // the exact aggregate always is
    EXPECT_EQ(allChildren(*exact), allChildren(*coarse));
    setBool("Exact Group", false);
    EXPECT_EQ(view->getShownNetwork(), coarse);
    setBool("Exact Group", true);
    EXPECT_EQ(view->getShownNetwork(), exact);
}

TEST_F(CircularViewTest, ExactGroupReaggregatesTheFilteredSubset) {
    setBool("Use Subgraph", true);
    HighOrderNetwork* whole = view->getShownNetwork();
    std::vector<int> kept;
    for (int a = 0; a < whole->getNumNodes() && kept.size() < 5; a += 2)
        kept.push_back(whole->getChildrensOfAggNode(a).front());
    view->filterNodes(kept);
    const std::set<int> subset = allChildren(*view->getShownNetwork());
    setBool("Exact Group", true);
    HighOrderNetwork* exactFiltered = view->getShownNetwork();
    EXPECT_TRUE(exactFiltered->isDifferenceNetwork());
    EXPECT_EQ(allChildren(*exactFiltered), subset);
}

TEST_F(CircularViewTest, NodeWeightChangesAnglesButKeepsOrder) {
    const std::vector<int> order = view->getNodeOrder();
    DataManager::sharedManager()->setEnumValue(parameter("Node Weight"), 0);
    EXPECT_EQ(view->getNodeOrder(), order);
    const float each = kTwoPi / float(order.size());
    for (int p = 0; p < int(order.size()); ++p)
        EXPECT_NEAR(view->getCumulativeAngles()[p], each * float(p + 1), 1e-4);
    EXPECT_EQ(view->getBundles().size(), size_t(view->getShownNetwork()->getNumEdges()));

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
    view->filterNodes({view->getShownNetwork()->getChildrensOfAggNode(0).front()});
    pressSector(0);
    data->setNetwork(1);
    view->updateMox();
    EXPECT_TRUE(view->getSelectedNodes().empty());
    EXPECT_EQ(int(allChildren(*view->getShownNetwork()).size()), inUseCount(*data->getMox()));
    // The filter in force before the change belonged to the old network: switching the exact
    // grouping afterwards still shows the whole new network.
    setBool("Exact Group", true);
    EXPECT_EQ(int(allChildren(*view->getShownNetwork()).size()), inUseCount(*data->getMox()));
}

TEST_F(CircularViewTest, EmptyFilterResultAndPressesDoNotFail) {
    setBool("Use Subgraph", true);
    view->updateMox(std::vector<bool>(data->getMox()->getNumNodes(), false));
    EXPECT_EQ(view->getShownNetwork()->getNumNodes(), 0);
    EXPECT_TRUE(view->getNodeOrder().empty());
    press(pointAt(1.0f, view->getRadius()));
    EXPECT_TRUE(view->getSelectedPositions().empty());
    ASSERT_TRUE(showHost());
    host->viewport->updateGL();
}

TEST_F(CircularViewTest, EdgesFollowTheViewBackFromAZeroRectangle) {
    ASSERT_TRUE(showHost());
    view->setGeometry(0, 0, 0, 0);  // how the main window hides the view
    view->updateMox();              // a network change while hidden
    view->setGeometry(0, 0, kViewWidth, kViewHeight);
    host->viewport->updateGL();
    ASSERT_FALSE(view->getBundles().empty());
    for (const EBEdge& e : view->getBundles()) {
        const vec2f d = e.source - center();
        ASSERT_NEAR(std::sqrt(d * d), view->getRadius(), 1e-3);
    }
}

// The main window hides the view by giving it an empty rectangle. Painting it then draws nothing
// and raises no OpenGL error, and neither hiding nor showing it lays its bundles out again.
TEST_F(CircularViewTest, HiddenViewPaintsNothingAndKeepsItsBundles) {
    ASSERT_TRUE(showHost());
    host->viewport->updateGL();
    const std::vector<EBEdge> laidOut = view->getBundles();
    ASSERT_FALSE(laidOut.empty());
    auto sameBundles = [&] {
        const std::vector<EBEdge>& now = view->getBundles();
        if (now.size() != laidOut.size())
            return false;
        for (size_t b = 0; b < now.size(); ++b) {
            const EBEdge &x = now[b], &y = laidOut[b];
            if (x.source.x != y.source.x || x.source.y != y.source.y || x.target.x != y.target.x ||
                x.target.y != y.target.y || x.points.size() != y.points.size())
                return false;
            for (size_t k = 0; k < x.points.size(); ++k)
                if (x.points[k].x != y.points[k].x || x.points[k].y != y.points[k].y)
                    return false;
        }
        return true;
    };

    view->setGeometry(0, 0, 0, 0);
    host->viewport->makeCurrent();
    while (glGetError() != GL_NO_ERROR) {
    }
    host->viewport->updateGL();
    host->viewport->makeCurrent();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const QImage hidden = QGuiApplication::primaryScreen()
                              ->grabWindow(host->viewport->winId())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    int drawn = 0;
    for (int y = 0; y < hidden.height(); ++y)
        for (int x = 0; x < hidden.width(); ++x)
            drawn += hidden.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_EQ(drawn, 0) << "a hidden view draws nothing";
    EXPECT_TRUE(sameBundles()) << "hiding laid the bundles out again";

    view->setGeometry(0, 0, kViewWidth, kViewHeight);
    host->viewport->updateGL();
    EXPECT_TRUE(sameBundles()) << "showing laid the bundles out again";
}

TEST_F(CircularViewTest, ViewWithoutDataSetStaysEmpty) {
    // A separate name: its parameters are never set after it is gone.
    auto lone = std::make_unique<MoxCircularDisplayWidget>(0, 0, 200, 200, "Circular Test View Without Data");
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

// The panel "Aggregation View" holds one row per listed parameter, top down, each with the editor
// of its kind and the parameter's current value.
TEST_F(CircularViewTest, PanelListsTheViewParameters) {
    QWidget parent;
    QWidget* panel = view->createPanel(&parent);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parentWidget(), &parent);
    QGroupBox* box = panel->findChild<QGroupBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title().toStdString(), "Aggregation View");

    QList<DataItemEditWidget*> rows =
        panel->findChildren<DataItemEditWidget*>(QString(), Qt::FindDirectChildrenOnly);
    std::sort(rows.begin(), rows.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    struct Row {
        const char* label;
        const char* shown;  // a switch's state, a choice's text, or a slider's value
    };
    const std::vector<Row> expected = {
        {"Hide View", "off"},
        {"Exact Group", "off"},
        {"Use Subgraph", "off"},
        {"Node Group", "Borough"},
        {"Node Weight", "Number of Nodes"},
        {"Display In-Group Edges", "on"},
        {"Display Between-Group Edges", "on"},
        {"Edge Opacity", "3"},
    };
    ASSERT_EQ(rows.size(), int(expected.size()));
    for (int r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE(expected[r].label);
        std::string label, shown;
        if (QCheckBox* check = rows[r]->findChild<QCheckBox*>()) {
            label = check->text().toStdString();
            shown = check->isChecked() ? "on" : "off";
        } else if (QComboBox* choice = rows[r]->findChild<QComboBox*>()) {
            label = rows[r]->findChild<QLabel*>()->text().toStdString();
            shown = choice->currentText().toStdString();
        } else if (QLineEdit* number = rows[r]->findChild<QLineEdit*>()) {
            label = rows[r]->findChild<QLabel*>()->text().toStdString();
            shown = number->text().toStdString();
            EXPECT_NE(rows[r]->findChild<QSlider*>(), nullptr);
        }
        EXPECT_EQ(label, expected[r].label);
        EXPECT_EQ(shown, expected[r].shown);
    }
}

TEST_F(CircularViewTest, DrawsSectorBandsInGroupColours) {
    ASSERT_TRUE(showHost());
    host->viewport->updateGL();
    QApplication::processEvents();
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(host->viewport->winId()).toImage();
    ASSERT_EQ(image.height(), kViewHeight);

    const int p = widestPosition();
    const int group = view->getShownNetwork()->getNode(view->getNodeOrder()[p]).currentNode();
    const vec2f inBand = pointAt(sectorMiddle(p), view->getRadius() + 0.4f * view->getRingWidth());
    const QColor shown = image.pixelColor(int(inBand.x), kViewHeight - 1 - int(inBand.y));
    const vec4f expected = view->getD3ColorNoGray(group);
    EXPECT_NEAR(shown.redF(), expected.x, 0.05);
    EXPECT_NEAR(shown.greenF(), expected.y, 0.05);
    EXPECT_NEAR(shown.blueF(), expected.z, 0.05);

    // Outside the ring the background stays white.
    EXPECT_EQ(image.pixelColor(kViewWidth - 5, 5), QColor(Qt::white));
}

}  // namespace

#include "MoxSubgraphDisplayWidget.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DataManager.h"
#include "Diagnostics.h"
#include "DifferenceTint.h"
#include "FrameRecordingViewport.h"
#include "HighOrderNetwork.h"
#include "PlainView.h"
#include "PositionedCycle.h"
#include "SubgraphTestSupport.h"
#include "ViewportWidget.h"

namespace {

// The distinct values among the coordinates, ascending; two within half a pixel are one.
std::vector<float> distinctCoordinates(std::vector<float> values) {
    std::sort(values.begin(), values.end());
    std::vector<float> distinct;
    for (float v : values)
        if (distinct.empty() || v - distinct.back() > 0.5f)
            distinct.push_back(v);
    return distinct;
}

// Keeps the texts the views ask for instead of rendering them.
class TextRecordingViewport : public FrameRecordingViewport {
public:
    void drawText(const vec2f&, const std::string& text, const float&, const float&, const vec4f&) override {
        texts.push_back(text);
    }
    bool drew(const std::string& text) const { return std::count(texts.begin(), texts.end(), text) > 0; }
    std::vector<std::string> texts;
};

class SubgraphDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = makeSmallData(3);
        view = makeSubgraphView(data.get());
        viewport = std::make_unique<TextRecordingViewport>();
        viewport->resize(kViewWidth, kViewHeight);
        viewport->addChild(view.get(), view->getName());
        viewport->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewport.get()));
    }

    void TearDown() override {
        viewport->removeChild(view->getName());
        view.reset();
        viewport.reset();
    }

    // Paints once and returns the OpenGL error state the paint left.
    GLenum paint() {
        viewport->texts.clear();
        viewport->updateGL();
        viewport->makeCurrent();
        return glGetError();
    }

    void set(const std::string& suffix, bool value) {
        DataManager::sharedManager()->setBoolValue(view->getName() + suffix, value);
    }
    void setOverlay(int choice) {
        DataManager::sharedManager()->setEnumValue(view->getName() + ".Overlay", choice);
    }

    // Input to the viewport at a point in the view's pixels (the view sits at its lower left).
    void mouse(QEvent::Type type, const vec2f& p, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(p.x, viewport->height() - p.y), button, held, Qt::NoModifier);
        QApplication::sendEvent(viewport.get(), &event);
    }
    void hover(const vec2f& p) { mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton); }
    void drag(const vec2f& from, const vec2f& to, Qt::MouseButton button) {
        mouse(QEvent::MouseButtonPress, from, button, button);
        mouse(QEvent::MouseMove, to, Qt::NoButton, button);
        mouse(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
    }
    // No move between press and release: a right button that moved turns the view and opens no menu.
    void click(const vec2f& p, Qt::MouseButton button) {
        mouse(QEvent::MouseButtonPress, p, button, button);
        mouse(QEvent::MouseButtonRelease, p, button, Qt::NoButton);
    }
    void leaveViewport() {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(viewport.get(), &leave);
    }

    // A right click whose context menu is answered in the menu's own modal run: the entry of that
    // text is chosen, or with no text the menu is dismissed with Escape.
    void rightClickAnswering(const vec2f& p, const std::string& entry) {
        bool answered = false;
        QTimer answerer;
        answerer.setInterval(1);
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr)
                return;
            answerer.stop();
            answered = true;
            for (QAction* action : menu->actions())
                if (action->text().toStdString() == entry)
                    menu->setActiveAction(action);
            QTest::keyClick(menu, entry.empty() ? Qt::Key_Escape : Qt::Key_Return);
        });
        answerer.start();
        click(p, Qt::RightButton);
        ASSERT_TRUE(answered) << "no menu opened";
    }

    // Every text the last paint drew names a network or a node of the trace shown.
    void expectOnlyDrawnNodesNamed() {
        std::set<std::string> drawnNames;
        for (int k = 0; k < data->getNumNetwork(); ++k)
            drawnNames.insert(data->getMoxName(k));
        for (const auto& traced : view->getCurrentDisplayTracingContent().mass)
            drawnNames.insert(data->getHONodeName(traced.first));
        for (const std::string& text : viewport->texts)
            EXPECT_EQ(drawnNames.count(text), 1u) << text;
    }

    // What one paint draws, as OpenGL's feedback mode reports it in view pixels: the points, and
    // the lines between two node centres as pairs of node ids (other lines, such as circle
    // outlines, end elsewhere).
    struct Drawn {
        std::vector<vec2f> points;
        std::vector<vec2i> traceEdges;
    };
    Drawn drawn() {
        viewport->makeCurrent();
        std::vector<GLfloat> buffer(1 << 20);
        glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR, buffer.data());
        glRenderMode(GL_FEEDBACK);
        view->setViewport();
        view->display();
        const GLint used = glRenderMode(GL_RENDER);
        EXPECT_GE(used, 0) << "feedback buffer too small";
        const int vertexSize = 7;  // x, y, z and RGBA
        auto nodeAt = [this](const GLfloat* vertex) {
            for (int id = 0; id < int(view->getPositions().size()); ++id)
                if (length(view->getNodeScreenPos(id) - makeVec2f(vertex[0], vertex[1])) < 0.01f)
                    return id;
            return -1;
        };
        Drawn out;
        for (GLint k = 0; k < used;) {
            const GLint token = GLint(buffer[k++]);
            if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
                const int from = nodeAt(&buffer[k]);
                const int to = nodeAt(&buffer[k + vertexSize]);
                if (from >= 0 && to >= 0)
                    out.traceEdges.push_back(makeVec2i(from, to));
                k += 2 * vertexSize;
            } else if (token == GL_POLYGON_TOKEN) {
                k += 1 + GLint(buffer[k]) * vertexSize;
            } else if (token == GL_PASS_THROUGH_TOKEN) {
                k += 1;
            } else {
                if (token == GL_POINT_TOKEN)
                    out.points.push_back(makeVec2f(buffer[k], buffer[k + 1]));
                k += vertexSize;  // a point, bitmap or pixel rectangle: one vertex
            }
        }
        return out;
    }

    // Every drawn trace edge joins two nodes of the shown trace along an edge of the shown
    // network, and every edge the trace passed flow along is drawn.
    void expectTraceDrawnOnTheShownNetwork() {
        const std::vector<vec2i> edges = drawn().traceEdges;
        HighOrderNetwork* shown = data->getMox();
        const auto& mass = view->getCurrentDisplayTracingContent().mass;
        for (const vec2i& e : edges) {
            SCOPED_TRACE(std::to_string(e.x) + " -> " + std::to_string(e.y));
            EXPECT_EQ(mass.count(e.x), 1u);
            EXPECT_EQ(mass.count(e.y), 1u);
            EXPECT_GE(shown->getEdgeId(e.x, e.y), 0);
        }
        EXPECT_EQ(edges.size(), view->getCurrentDisplayTracingContent().edgeFlow.size());
    }

    // The record of a trace that starts from the given nodes on the shown network.
    moxDiffTracingRecord freshTrace(const std::vector<int>& start, int steps) {
        auto fresh = makeSubgraphView(data.get());
        fresh->setSelectedHOSubgraph(start);
        for (int k = 1; k < steps; ++k)
            fresh->trace();
        return fresh->getTraceRecord();
    }

    void expectSameTrace(const moxDiffTracingRecord& expected) {
        const moxDiffTracingRecord& shown = view->getTraceRecord();
        EXPECT_EQ(shown.combined.mass, expected.combined.mass);
        EXPECT_EQ(shown.combined.edgeFlow, expected.combined.edgeFlow);
        EXPECT_EQ(shown.traceA.mass, expected.traceA.mass);
        EXPECT_EQ(shown.traceB.mass, expected.traceB.mass);
    }

    // Shows a view of the given data set instead of the fixture's.
    void showViewOf(HighOrderNetworkData* shown) {
        viewport->removeChild(view->getName());
        view = makeSubgraphView(shown);
        viewport->addChild(view.get(), view->getName());
    }

    std::unique_ptr<SmallData> data;
    std::unique_ptr<MoxSubgraphDisplayWidget> view;
    std::unique_ptr<TextRecordingViewport> viewport;
};

// A trace never outlives its network: when the slider or "Compare Network" makes another network
// current and no selection elsewhere restarts the trace, it starts again from its own start nodes
// on the new network, and the next trace step passes the flow along that network's edges.
TEST_F(SubgraphDisplayTest, TraceStartsAgainOnTheNetworkMadeCurrent) {
    const float top = kViewHeight - 20.0f;
    struct Change {
        const char* name;
        std::function<void()> make;
    };
    const std::vector<Change> changes = {
        // Node 5 passes its flow to 3, 6 and 7 in network 0. Network 1 lacks 5 -> 7, and the edge
        // id of 5 -> 7 in network 0 names 6 -> 8 in network 1.
        {"the slider",
         [&] {
             view->mousePressEvent(MouseEvent{makeVec2f(10, top), 1});
             view->getPreviousMouseEvent() = MouseEvent{makeVec2f(10, top), 1};
             view->mouseReleaseEvent(MouseEvent{makeVec2f(view->getNetworkTimeSliderWidth(1), top), 1});
             ASSERT_EQ(data->getMox(), data->getNetwork(1));
         }},
        {"Compare Network",
         [&] {
             const vec2f overCell2 = makeVec2f(view->getNetworkTimeSliderWidth(2), top);
             view->getPreviousMouseEvent() = MouseEvent{overCell2, 3};
             view->mouseReleaseEvent(MouseEvent{overCell2, 3});
             view->menuCallback("Compare Network");
             ASSERT_TRUE(data->getMox()->isDifferenceNetwork());
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        view->setSelectedHOSubgraph({5});
        view->trace();
        change.make();
        expectSameTrace(freshTrace({5}, 1));
        expectTraceDrawnOnTheShownNetwork();

        DataManager::sharedManager()->trigger(view->getName() + ".Trace");
        expectSameTrace(freshTrace({5}, 2));
        expectTraceDrawnOnTheShownNetwork();
        EXPECT_FALSE(view->getCurrentDisplayTracingContent().edgeFlow.empty());
    }
}

// Where the points of all nodes and the trace go: the whole view or its top-left corner pane, or
// nowhere, by ".Overlay" and ".Trace Node Only"; the trace's edges are drawn in every arrangement,
// zoomed too, and every paint leaves OpenGL without an error.
TEST_F(SubgraphDisplayTest, PanesFollowTheOverlayAndTheTraceLayout) {
    view->setSelectedHOSubgraph({8, 5});
    view->trace();
    const size_t tracedEdges = view->getCurrentDisplayTracingContent().edgeFlow.size();
    ASSERT_GT(tracedEdges, 0u);
    const size_t nodes = view->getPositions().size();
    // Where the points of all nodes fall: the full layout across the whole view, or shrunk into
    // the top-left 40 % x 40 % of it. The slider's points lie elsewhere.
    // The pane's pixels are whole, as OpenGL's viewport takes them.
    auto countAt = [&](const std::vector<vec2f>& points, float left, float right, float bottom, float top) {
        const vec2f lo = view->getViewMin(), hi = view->getViewMax();
        const float x0 = float(int(left * kViewWidth)), y0 = float(int(bottom * kViewHeight));
        const float w = float(int((right - left) * kViewWidth)), h = float(int((top - bottom) * kViewHeight));
        size_t n = 0;
        for (const vec2f& node : view->getPositions()) {
            const vec2f at = makeVec2f(x0 + interpolate(lo.x, hi.x, node.x, 0.0f, w),
                                       y0 + interpolate(lo.y, hi.y, node.y, 0.0f, h));
            n += std::any_of(points.begin(), points.end(),
                             [&](const vec2f& p) { return length(p - at) < 0.01f; });
        }
        return n;
    };
    enum Points { kWholeView, kCorner, kNone };
    struct State {
        const char* name;
        std::function<void()> enter;
        Points points;
    };
    const std::vector<State> states = {
        {"overlay", [] {}, kWholeView},
        {"corner", [this] { setOverlay(1); }, kCorner},
        {"none", [this] { setOverlay(2); }, kNone},
        {"trace layout with the corner pane",
         [this] {
             setOverlay(0);
             set(".Trace Node Only", true);
             MessageCapture quiet;
             view->trace();
         },
         kCorner},
        {"trace layout alone", [this] { setOverlay(2); }, kNone},
        {"zoomed about a point",
         [this] {
             setOverlay(0);
             set(".Trace Node Only", false);
             view->wheelEvent(480.0f, makeVec2f(300, 200));
         },
         kWholeView},
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.name);
        state.enter();
        const Drawn shown = drawn();
        EXPECT_EQ(countAt(shown.points, 0.0f, 1.0f, 0.0f, 1.0f), state.points == kWholeView ? nodes : 0u);
        EXPECT_EQ(countAt(shown.points, 0.0f, 0.4f, 0.6f, 1.0f), state.points == kCorner ? nodes : 0u);
        EXPECT_EQ(shown.traceEdges.size(), view->getCurrentDisplayTracingContent().edgeFlow.size());
        EXPECT_EQ(paint(), GLenum(GL_NO_ERROR));
    }
}

// A difference trace shows its legend at the top right: the chosen entry of the three is the one
// framed in black.
TEST_F(SubgraphDisplayTest, LegendFramesTheChosenTrace) {
    data->setNetwork(0, 1);
    view->setSelectedHOSubgraph({5});
    view->trace();
    const vec2f right = makeVec2f(kViewWidth - 25.0f, kViewHeight - 105.0f);
    for (int choice : {2, 1, 0}) {
        SCOPED_TRACE(choice);
        ASSERT_TRUE(view->clickLegend(right - makeVec2f(30.0f * (2 - choice), 0.0f)));
        ASSERT_EQ(view->getLegendChoice(), choice);
        EXPECT_EQ(paint(), GLenum(GL_NO_ERROR));
        const QImage frame = viewport->grabFrameBuffer();
        for (int entry = 0; entry < 3; ++entry) {
            // Between the 24-pixel square and the 30-pixel frame, on the entry's lower edge.
            const vec2f p = right - makeVec2f(30.0f * (2 - entry), 13.5f);
            const QColor seen = frame.pixelColor(int(p.x), kViewHeight - 1 - int(p.y));
            EXPECT_EQ(seen.lightness() < 60, entry == choice)
                << "entry " << entry << " " << seen.name().toStdString();
        }
    }
}

// A difference trace shows whether each node's mass rose or fell. A node whose mass is the same in
// both traces, and so every node of a network compared with itself, is drawn in neither colour.
TEST_F(SubgraphDisplayTest, DifferenceTraceShowsOnlyTheNodesThatChanged) {
    setOverlay(2);  // the trace alone, without the points of all nodes under it
    const vec4f increase = view->getPerceptualColor(1.0f);
    const vec4f decrease = view->getPerceptualColor(0.0f);
    for (int second : {0, 1}) {
        SCOPED_TRACE("network 0 against " + std::to_string(second));
        data->setNetwork(0, second);
        view->setSelectedHOSubgraph({5});
        view->trace();
        ASSERT_EQ(view->getLegendChoice(), 0);
        EXPECT_EQ(paint(), GLenum(GL_NO_ERROR));
        const QImage frame = viewport->grabFrameBuffer();
        // Node 5 keeps its unit mass; in network 1 it passes it to 3 and 6 only, not also to 7.
        int rose = 0, fell = 0, same = 0;
        for (const auto& [node, mass] : view->getCurrentDisplayTracingContent().mass) {
            SCOPED_TRACE("node " + std::to_string(node));
            const vec2f at = view->getNodeScreenPos(node);
            const auto& items = view->getHistItems();
            if (std::any_of(items.begin(), items.end(),
                            [&](const MoxSGHistItem& i) { return inBound(at, i.min, i.max); }))
                continue;  // under the contribution histogram, drawn later
            auto onNode = [&](int x, int row) {
                return std::fabs(x + 0.5f - at.x) < 2.0f && std::fabs(kViewHeight - row - 0.5f - at.y) < 2.0f;
            };
            EXPECT_EQ(countTint(frame, increase, onNode) > 0, mass > 0.0f);
            EXPECT_EQ(countTint(frame, decrease, onNode) > 0, mass < 0.0f);
            (mass > 0.0f ? rose : mass < 0.0f ? fell : same)++;
        }
        EXPECT_GT(same, 0);
        EXPECT_EQ(rose > 0 && fell > 0, second != 0);
    }
}

TEST_F(SubgraphDisplayTest, ViewWithoutDataSetPaintsItsFrameOnly) {
    auto bare = makeSubgraphView(nullptr);
    bare->setGeometry(0, 0, 100, 100);
    viewport->addChild(bare.get(), bare->getName());
    bare->setSelectedHOSubgraph({3});
    bare->getPreviousMouseEvent() = MouseEvent{makeVec2f(50, 95), 3};
    bare->mouseReleaseEvent(MouseEvent{makeVec2f(50, 95), 3});
    EXPECT_EQ(paint(), GLenum(GL_NO_ERROR));
    viewport->removeChild(bare->getName());
}

TEST_F(SubgraphDisplayTest, LabelsAppearOnceTheAnimationPassesFourFifths) {
    view->setSelectedHOSubgraph({8, 5});
    view->trace();
    ASSERT_FALSE(view->getShownLabels().empty());
    const std::string shownLabel = view->getLabels()[view->getShownLabels()[0]].text;

    paint();
    EXPECT_TRUE(viewport->drew(shownLabel));
    EXPECT_TRUE(viewport->drew("net0"));  // the slider's current network

    view->setAnimateStep(0.79f);
    paint();
    EXPECT_FALSE(viewport->drew(shownLabel));
    EXPECT_TRUE(viewport->drew("net0"));

    view->setAnimateStep(1.0f);
    DataManager::sharedManager()->setFloatValue(view->getName() + ".Font Size", 0.5f);
    paint();
    EXPECT_FALSE(viewport->drew(shownLabel));
    DataManager::sharedManager()->setFloatValue(view->getName() + ".Font Size", 12.0f);

    // The hovered node's name is drawn whatever the animation step, and the compared network's
    // name on a difference.
    view->setAnimateStep(0.5f);
    view->getPreviousMouseEvent() = MouseEvent{makeVec2f(500, kViewHeight - 5.0f), 3};
    view->mouseReleaseEvent(MouseEvent{makeVec2f(500, kViewHeight - 5.0f), 3});
    view->menuCallback("Compare Network");
    view->getPreviousMouseEvent() = MouseEvent{makeVec2f(0, 0), 0};
    view->mouseMoveEvent(MouseEvent{view->getNodeScreenPos(8), 0});  // traced again from 8 and 5
    paint();
    EXPECT_TRUE(viewport->drew(data->getHONodeName(8)));
    EXPECT_TRUE(viewport->drew("net2"));
}

TEST_F(SubgraphDisplayTest, HistogramItemsAreFilledWithTheColourOfTheirRank) {
    view->setSelectedHOSubgraph({8, 5});
    view->trace();
    paint();
    const QImage frame = viewport->grabFrameBuffer();
    for (const MoxSGHistItem& item : view->getHistItems()) {
        SCOPED_TRACE(item.rank);
        const vec2f c = 0.5f * (item.min + item.max);
        const QColor shown = frame.pixelColor(int(c.x), kViewHeight - 1 - int(c.y));
        const vec4f expected = view->getD3Color(item.rank);
        EXPECT_NEAR(shown.redF(), expected.x, 0.02);
        EXPECT_NEAR(shown.greenF(), expected.y, 0.02);
        EXPECT_NEAR(shown.blueF(), expected.z, 0.02);
    }
}

// A node that the attribute file gives no position is drawn nowhere: not as a point, not as a
// traced node and not as an end of the trace's edges, where (0, 0) would have put it at the lower
// left of the view; the nodes with a position are drawn.
TEST_F(SubgraphDisplayTest, NodesWithoutAPositionAreDrawnNowhere) {
    TempFolder folder;
    std::unique_ptr<StubDataSet> loaded = loadWithAnUnpositionedNode(folder);
    auto shown = makeSubgraphView(loaded.get());
    viewport->removeChild(view->getName());
    viewport->addChild(shown.get(), shown->getName());
    // The flow of node 0 reaches node 2 through node 1.
    shown->setSelectedHOSubgraph({0});
    shown->trace();
    shown->trace();
    ASSERT_EQ(shown->getTraceRecord().combined.mass.size(), 3u);
    EXPECT_EQ(paint(), GLenum(GL_NO_ERROR));
    const QImage frame = viewport->grabFrameBuffer();
    viewport->removeChild(shown->getName());

    auto pixel = [&](const vec2f& p) { return frame.pixelColor(int(p.x), kViewHeight - 1 - int(p.y)); };
    for (int dx = -8; dx <= 8; ++dx)
        for (int dy = -8; dy <= 8; ++dy) {
            const QColor seen = pixel(kWhereZeroWouldLand + makeVec2f(float(dx), float(dy)));
            ASSERT_EQ(seen, QColor(Qt::white)) << dx << ", " << dy << ": " << seen.name().toStdString();
        }
    for (int id : {1, 2}) {
        const vec2f at = shown->getNodeScreenPos(id);
        ASSERT_TRUE(inBound(at, makeVec2f(0, 0), makeVec2f(kViewWidth - 1, kViewHeight - 1)))
            << "node " << id;
        EXPECT_NE(pixel(at), QColor(Qt::white)) << "node " << id;
    }
}

// Every node with a position is drawn inside the layout area, a tenth of the view's smaller side in
// from its lower-left corner: one position far out in the attribute file is left out instead of
// blanking the view or squeezing the others onto one line, positions at the two ends of the float
// range are fitted without overflow, and an axis without spread, as of a single node, is centred.
TEST_F(SubgraphDisplayTest, PositionedNodesAreDrawnSpreadOverTheLayoutArea) {
    struct Case {
        const char* name;
        std::function<std::string(int)> position;
        size_t drawn;
        size_t columns;  // distinct x drawn
        size_t rows;     // distinct y drawn
    };
    const std::vector<Case> cases = {
        {"one x of 1e37", [](int k) { return k == 5 ? std::string("1e37,10") : gridPosition(k); }, 15, 4, 4},
        {"one y of -1e30", [](int k) { return k == 9 ? std::string("10,-1e30") : gridPosition(k); }, 15, 4,
         4},
        {"a single positioned node", [](int k) { return k == 3 ? std::string("5000,-300") : std::string(); },
         1, 1, 1},
        {"a shared x", [](int k) { return "7000," + std::to_string(10 * k); }, 16, 1, 16},
        {"the two ends of the float range",
         [](int k) { return (k < 8 ? "-3e38," : "3e38,") + std::to_string(10 * (k % 8)); }, 16, 2, 8},
    };
    const float s = float(std::min(kViewWidth, kViewHeight));
    // The drawn coordinates span the layout area, or sit at its centre when they do not differ.
    auto expectFitted = [&](const std::vector<float>& distinct, size_t expected, const char* axis) {
        SCOPED_TRACE(axis);
        ASSERT_EQ(distinct.size(), expected);
        EXPECT_NEAR(distinct.front(), expected == 1 ? 0.5f * s : 0.1f * s, 0.5f);
        EXPECT_NEAR(distinct.back(), expected == 1 ? 0.5f * s : 0.9f * s, 0.5f);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        writePositionedCycle(folder, c.position);
        std::unique_ptr<StubDataSet> loaded;
        {
            MessageCapture quiet;
            loaded = std::make_unique<StubDataSet>(folder.path());
        }
        showViewOf(loaded.get());
        const std::vector<vec2f> points = drawn().points;
        showViewOf(data.get());

        EXPECT_EQ(points.size(), c.drawn);
        std::vector<float> xs, ys;
        for (const vec2f& p : points) {
            xs.push_back(p.x);
            ys.push_back(p.y);
        }
        expectFitted(distinctCoordinates(xs), c.columns, "x");
        expectFitted(distinctCoordinates(ys), c.rows, "y");
    }
}

// The slider shows the network compared with the current one by its name and a marker on its cell,
// and that network changes only when "Compare Network" is chosen: a right click on another cell
// whose menu is dismissed leaves both as they were, like the views that still show the comparison.
TEST_F(SubgraphDisplayTest, SliderNamesTheComparedNetworkOnlyOnceTheComparisonIsChosen) {
    const vec4f compared = view->getPerceptualColor(0.0f);
    auto overCell = [&](int k) { return makeVec2f(view->getNetworkTimeSliderWidth(k), kViewHeight - 10.0f); };
    auto expectComparedWith = [&](int network) {
        ASSERT_TRUE(data->getMox()->isDifferenceNetwork());
        paint();
        for (int k = 1; k < data->getNumNetwork(); ++k) {
            SCOPED_TRACE("cell " + std::to_string(k));
            EXPECT_EQ(viewport->drew(data->getMoxName(k)), k == network);
            // The marker's column down the slider's band.
            const float x = view->getNetworkTimeSliderWidth(k);
            const int marker = countTint(viewport->lastFrame, compared, [&](int column, int row) {
                return std::fabs(column + 0.5f - x) < 2.0f && row < 80;
            });
            EXPECT_EQ(marker > 40, k == network) << marker << " pixels";
        }
    };
    rightClickAnswering(overCell(2), "Compare Network");
    expectComparedWith(2);
    rightClickAnswering(overCell(1), "");
    expectComparedWith(2);
    rightClickAnswering(overCell(1), "Compare Network");
    expectComparedWith(1);
}

// The name of the node under the pointer goes once the pointer leaves the view, for another view
// or out of the viewport, and no earlier picture of the view brings it back.
TEST_F(SubgraphDisplayTest, HoverLabelGoesWhenThePointerLeavesTheView) {
    PlainView neighbour(kViewWidth, 0, 200, kViewHeight, "Subgraph Test Neighbour");
    viewport->resize(kViewWidth + 200, kViewHeight);
    viewport->addChild(&neighbour, neighbour.getName());
    view->setSelectedHOSubgraph({8, 5});
    view->trace();
    struct Exit {
        const char* name;
        std::function<void()> leave;
    };
    const std::vector<Exit> exits = {
        {"for another view", [&] { hover(makeVec2f(kViewWidth + 100.0f, 200.0f)); }},
        {"out of the viewport", [&] { leaveViewport(); }},
    };
    for (const Exit& exit : exits) {
        SCOPED_TRACE(exit.name);
        hover(view->getNodeScreenPos(3));
        ASSERT_GT(viewport->labelBoxPixels(), 50);
        exit.leave();
        EXPECT_EQ(viewport->labelBoxPixels(), 0);
    }
    viewport->removeChild(neighbour.getName());
}

// A new trace replaces the traced nodes and resets the view: the node that was under the pointer
// is no longer named, and no label names a node the view does not draw.
TEST_F(SubgraphDisplayTest, NewTraceDropsTheNameOfTheNodeUnderThePointer) {
    setOverlay(2);  // the traced nodes alone
    const float top = kViewHeight - 20.0f;
    struct NewTrace {
        const char* name;
        std::function<void()> start;
    };
    const std::vector<NewTrace> newTraces = {
        {"higher-order nodes selected elsewhere", [&] { view->setSelectedHOSubgraph({9}); }},
        {"places selected elsewhere", [&] { view->setSelectedSubgraph(std::vector<int>{11}); }},
        {"another network on the slider",
         [&] {
             drag(makeVec2f(10, top), makeVec2f(view->getNetworkTimeSliderWidth(1), top), Qt::LeftButton);
         }},
    };
    for (const NewTrace& newTrace : newTraces) {
        SCOPED_TRACE(newTrace.name);
        view->setSelectedHOSubgraph({8, 5});
        view->trace();
        hover(view->getNodeScreenPos(3));
        ASSERT_EQ(view->getHoverNode(), 3);
        newTrace.start();
        ASSERT_EQ(view->getCurrentDisplayTracingContent().mass.count(3), 0u);
        paint();
        EXPECT_FALSE(viewport->drew(data->getHONodeName(3)));
        expectOnlyDrawnNodesNamed();
    }
}

// Choosing another trace of a difference in the legend drops the name of a hovered node that this
// trace lacks: node 7, reached from node 5 in network 0 but not in network 1, moved under the
// legend's entry for network 1's trace.
TEST_F(SubgraphDisplayTest, LegendChoiceDropsTheNameOfANodeItsTraceLacks) {
    data->setNetwork(0, 1);
    view->setSelectedHOSubgraph({5});
    view->trace();
    const Area entry = view->getLegendCell(2);
    const vec2f underEntry = entry.pos + 0.5f * entry.size;
    drag(view->getNodeScreenPos(7), underEntry, Qt::MiddleButton);
    hover(underEntry);
    ASSERT_EQ(view->getHoverNode(), 7);
    click(underEntry, Qt::LeftButton);
    ASSERT_EQ(view->getLegendChoice(), 2);
    ASSERT_EQ(view->getCurrentDisplayTracingContent().mass.count(7), 0u);
    paint();
    EXPECT_FALSE(viewport->drew(data->getHONodeName(7)));
    expectOnlyDrawnNodesNamed();
}

}  // namespace

#include "MoxSourceTargetDisplayWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DataManager.h"
#include "DifferenceTint.h"
#include "FrameRecordingViewport.h"
#include "HighOrderNetwork.h"
#include "MessageCenterStandIns.h"
#include "PlainView.h"
#include "SourceTargetTestSupport.h"
#include "TaxiDataManager.h"
#include "TestDataSet.h"
#include "ViewportWidget.h"

namespace {

using namespace source_target_test;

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

class SourceTargetTest : public SourceTargetFixture {
protected:
    static void SetUpTestSuite() {
        viewport = new FrameRecordingViewport();
        viewport->resize(kViewportWidth, kViewportHeight);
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
        SourceTargetFixture::SetUp();
    }

    void TearDown() override {
        if (view) {
            viewport->removeChild(view->getName());
            view->setViewportWidget(nullptr);
        }
        viewport->setBCtrlPressed(false);
    }

    void attach(MoxSourceTargetDisplayWidget* shown) override { viewport->addChild(shown, viewName); }

    // The view as a full repaint draws it; row y of the image is the view's pixel row y from the
    // bottom, as in the view's own coordinates.
    QImage paintedView() {
        QImage pixels(kViewWidth, kViewHeight, QImage::Format_RGB888);
        probeView->probe = [&] {
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(kViewX, kViewY, kViewWidth, kViewHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.bits());
        };
        viewport->updateGL();
        probeView->probe = nullptr;
        return pixels;
    }

    // The pointer over a point in the view's pixels, as the viewport hands it on.
    void pointerAt(const vec2f& p) {
        const QPointF inWindow(kViewX + p.x, kViewportHeight - (kViewY + p.y));
        QMouseEvent event(QEvent::MouseMove, inWindow, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    void pointerOutOfTheViewport() {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(viewport, &leave);
    }
    static const int kViewportWidth = 900;
    static const int kViewportHeight = 800;
    static FrameRecordingViewport* viewport;
    static ProbeView* probeView;
};

FrameRecordingViewport* SourceTargetTest::viewport = nullptr;
ProbeView* SourceTargetTest::probeView = nullptr;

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

// ---------------------------------------------------------------------------------------------
// Interaction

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

// A difference network's links show whether a probability rose or fell. A link whose probability
// did not change, and so every link of a network compared with itself, is drawn in neither colour.
TEST_F(SourceTargetTest, DifferenceLinksShowOnlyChangedProbabilities) {
    struct Case {
        const char* name;
        int first, second;
        std::vector<int> sources;
        bool changed;
    };
    const std::vector<Case> cases = {
        {"a network against itself", 0, 0, {kA, kB, kD}, false},
        {"two networks", 0, 1, {kA, kB, kD}, true},
        {"two networks, D -> P6 at probability 1 in both", 0, 1, {kD}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data->setNetwork(c.first, c.second);
        makeSelectedView(c.sources);
        setFloat(".Font Size", 0.0f);  // labels would stand over the links
        ASSERT_FALSE(view->getFilteredEdges().empty());
        const vec4f increase = view->getPerceptualColor(1.0f);
        const vec4f decrease = view->getPerceptualColor(0.0f);
        const QImage pixels = paintedView();

        // The links alone run between the column of the sources and that of the targets.
        float sourcesRight = 0.0f, targetsLeft = float(kViewWidth);
        for (int i = 0; i < view->getNumSources(); ++i)
            sourcesRight = std::max(sourcesRight, view->getNodePositions()[i].x);
        for (const vec2f& t : view->getTargetPositions())
            targetsLeft = std::min(targetsLeft, t.x);
        auto betweenColumns = [&](int x, int) { return x > sourcesRight + 8.0f && x < targetsLeft - 8.0f; };
        EXPECT_EQ(countTint(pixels, increase, betweenColumns) > 0, c.changed);
        EXPECT_EQ(countTint(pixels, decrease, betweenColumns) > 0, c.changed);
        viewport->removeChild(view->getName());
        view.reset();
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

// The hovered node's name goes once the pointer leaves the view, for another view or out of the
// viewport, and no picture of the view kept from before brings it back.
TEST_F(SourceTargetTest, HoverLabelGoesWhenThePointerLeavesTheView) {
    makeSelectedView();
    PlainView neighbour(0, kViewY, kViewX, kViewHeight, "ST Test Neighbour");
    viewport->addChild(&neighbour, neighbour.getName());
    struct Exit {
        const char* name;
        std::function<void()> leave;
    };
    const std::vector<Exit> exits = {
        {"for another view", [&] { pointerAt(makeVec2f(-kViewX / 2.0f, kViewHeight / 2.0f)); }},
        {"out of the viewport", [&] { pointerOutOfTheViewport(); }},
    };
    for (const Exit& exit : exits) {
        SCOPED_TRACE(exit.name);
        pointerAt(sourcePos(kB));
        ASSERT_GE(view->getHoverNode(), 0);
        ASSERT_GT(viewport->labelBoxPixels(), 50);
        exit.leave();
        EXPECT_EQ(viewport->labelBoxPixels(), 0);
        viewport->updateGL();
        EXPECT_EQ(viewport->labelBoxPixels(), 0) << "drawn again";
    }
    viewport->removeChild(neighbour.getName());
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

// Without a data set the view stays empty whatever it is given: no node, target, selection, hover
// or menu entry, and a frame with nothing in it but its two edge lines.
TEST_F(SourceTargetTest, WorksWithoutADataSet) {
    makeView(nullptr);
    view->setSelectedFONodes({1, 2});
    EXPECT_TRUE(view->getSelectedHONodes().empty());
    view->setSelectedHONodes({0, 1});
    view->setNodeColorType(0);
    click(makeVec2f(100, 100));
    box(makeVec2f(10, 10), makeVec2f(200, 200));
    move(makeVec2f(150, 150));
    press(makeVec2f(150, 150), kRight);
    release(makeVec2f(150, 150));

    EXPECT_EQ(view->getNumDisplayNodes(), 0);
    EXPECT_EQ(view->getNumTargets(), 0);
    EXPECT_TRUE(view->getSelectedHONodes().empty());
    EXPECT_EQ(view->getSelectedFONodes(), (std::vector<int>{-1}));  // the click's absent place
    EXPECT_TRUE(view->getSelectedTargets().empty());
    EXPECT_TRUE(view->getHistograms().empty());
    EXPECT_EQ(view->getHoverNode(), -1);
    EXPECT_TRUE(view->getMenuItems().empty());

    const QImage painted = paintedView();
    int marked = 0;
    for (int y = 4; y < kViewHeight - 4; ++y)
        for (int x = 0; x < kViewWidth; ++x)
            marked += painted.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_EQ(marked, 0) << "pixels drawn inside an empty view";
    for (int y : {1, kViewHeight - 2})  // the grey edge lines along the bottom and the top
        EXPECT_NEAR(qGray(painted.pixel(kViewWidth / 2, y)), 204, 3) << "row " << y;
}

// The taxi data set has no edge histograms: a box over the target column selects every target and
// shows nothing but their yellow halos, and no box once the button is up.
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
    setFloat(".Font Size", 0.0f);  // the targets' labels would stand over their halos
    ASSERT_GT(view->getNumTargets(), 0);
    const QImage before = paintedView();

    box(makeVec2f(260, 1), makeVec2f(280, 399));
    EXPECT_EQ(int(view->getSelectedTargets().size()), view->getNumTargets());
    EXPECT_TRUE(view->getHistograms().empty());
    const QImage after = paintedView();

    const std::vector<vec2f>& targets = view->getTargetPositions();
    int withoutHalo = 0;
    for (const vec2f& t : targets) {  // right of the target's disc, inside its halo, away from its links
        const QRgb halo = after.pixel(int(t.x + 4.5f), int(t.y));
        withoutHalo += !(qRed(halo) > 216 && qGreen(halo) > 216 && qBlue(halo) < qRed(halo) - 20);
    }
    EXPECT_EQ(withoutHalo, 0) << "of " << targets.size() << " targets";
    // Everything else is as before the box: halos have a radius of 6 pixels, smoothed at the edge.
    int changedElsewhere = 0;
    for (int y = 0; y < kViewHeight; ++y) {
        for (int x = 0; x < kViewWidth; ++x) {
            if (before.pixel(x, y) == after.pixel(x, y))
                continue;
            bool inHalo = false;
            for (const vec2f& t : targets)
                inHalo = inHalo || length(makeVec2f(float(x) + 0.5f, float(y) + 0.5f) - t) < 7.5f;
            changedElsewhere += !inHalo;
        }
    }
    EXPECT_EQ(changedElsewhere, 0);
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

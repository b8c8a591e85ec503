#include "MoxSubgraphDisplayWidget.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DataManager.h"
#include "Diagnostics.h"
#include "SubgraphTestSupport.h"
#include "ViewportWidget.h"

namespace {

// Keeps the texts the views ask for instead of rendering them.
class TextRecordingViewport : public ViewportWidget {
public:
    TextRecordingViewport() : ViewportWidget(nullptr) {}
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

    std::unique_ptr<SmallData> data;
    std::unique_ptr<MoxSubgraphDisplayWidget> view;
    std::unique_ptr<TextRecordingViewport> viewport;
};

TEST_F(SubgraphDisplayTest, PaintsEveryStateCleanly) {
    struct State {
        const char* name;
        std::function<void()> enter;
    };
    const std::vector<State> states = {
        {"no selection", [] {}},
        {"a trace",
         [this] {
             view->setSelectedHOSubgraph({8, 5}), view->trace();
         }},
        {"a histogram item and a hovered node",
         [this] {
             const MoxSGHistItem item = view->getHistItems()[0];
             view->getPreviousMouseEvent() = MouseEvent{item.min, 1};
             view->mouseReleaseEvent(MouseEvent{0.5f * (item.min + item.max), 1});
             view->getPreviousMouseEvent() = MouseEvent{makeVec2f(0, 0), 0};
             view->mouseMoveEvent(MouseEvent{view->getNodeScreenPos(8), 0});
         }},
        {"the corner pane", [this] { setOverlay(1); }},
        {"the trace alone", [this] { setOverlay(2); }},
        {"the trace layout with the corner pane",
         [this] {
             setOverlay(0);
             set(".Trace Node Only", true);
             MessageCapture quiet;
             view->trace();
         }},
        {"the trace layout alone", [this] { setOverlay(2); }},
        {"a difference trace",
         [this] {
             setOverlay(0);
             set(".Trace Node Only", false);
             data->setNetwork(0, 1);
             view->setSelectedHOSubgraph({5});
             view->trace();
         }},
        {"trace A of the difference",
         [this] { view->clickLegend(makeVec2f(kViewWidth - 45.0f, kViewHeight - 100.0f)); }},
        {"trace B of the difference",
         [this] { view->clickLegend(makeVec2f(kViewWidth - 15.0f, kViewHeight - 100.0f)); }},
        {"a zoomed and panned world", [this] { view->wheelEvent(-480.0f, makeVec2f(300, 200)); }},
        {"a stale trace after the network changed",
         [this] {
             data = makeStarData(25);
             view->setData(data.get());
             view->setMoxAttribs(data->getHONodePositions(), data->getHONodeGroups());
             view->setSelectedHOSubgraph({0});
             view->trace();
             view->trace();
             data->setNetwork(1);
         }},
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.name);
        state.enter();
        EXPECT_EQ(paint(), GLenum(GL_NO_ERROR));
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
    view->getPreviousMouseEvent() = MouseEvent{makeVec2f(0, 0), 0};
    view->mouseMoveEvent(MouseEvent{view->getNodeScreenPos(3), 0});
    view->getPreviousMouseEvent() = MouseEvent{makeVec2f(500, kViewHeight - 5.0f), 3};
    view->mouseReleaseEvent(MouseEvent{makeVec2f(500, kViewHeight - 5.0f), 3});
    view->menuCallback("Compare Network");
    paint();
    EXPECT_TRUE(viewport->drew("P5|P3"));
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

}  // namespace

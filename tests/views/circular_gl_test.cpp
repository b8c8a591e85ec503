/*
 * Runs the circular view on screen, with one viewport and one view built on first use and shared
 * by every test in the process. The fixture hands that view to CircularViewFixture through
 * sharedView and hides the viewport after each test. Each test shows the host, paints it with
 * updateGL and grabs the window from the primary screen. It then checks pixels, the bundle layout
 * or the OpenGL error state.
 */
#include "MoxCircularDisplayWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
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

#include "CircularTestSupport.h"
#include "DataManager.h"
#include "DifferenceTint.h"
#include "HighOrderNetwork.h"
#include "PanelRows.h"
#include "TaxiDataManager.h"
#include "TestDataSet.h"
#include "ViewportWidget.h"

namespace {

using namespace circular_test;

struct SharedHost {
    ViewportWidget* viewport;
    MoxCircularDisplayWidget* view;
};

SharedHost& sharedHost() {
    // Built on the first call only. The viewport is given the view's own size, so the view fills
    // it.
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

class CircularViewTest : public CircularViewFixture {
protected:
    MoxCircularDisplayWidget* sharedView() override {
        // host stays null until this is called, which is why TearDown checks it before hiding.
        host = &sharedHost();
        return host->view;
    }

    // Later tests of other views expect an uncovered screen.
    void TearDown() override {
        CircularViewFixture::TearDown();
        if (host)
            host->viewport->hide();
    }

    // A window shown again reports itself exposed before it is mapped, and an unmapped GL widget
    // does not paint.
    bool showHost() {
        // Both waits give up after their timeout and return false, and the tests turn that into a
        // fatal assertion before painting.
        host->viewport->show();
        return QTest::qWaitForWindowExposed(host->viewport) &&
               QTest::qWaitFor([&] { return host->viewport->testAttribute(Qt::WA_Mapped); });
    }

    SharedHost* host = nullptr;
};

// With Use Subgraph on, an all-false vector over every node leaves nothing shown. A press on the
// circle then selects nothing, and painting the empty view must still run.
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
    // Every bundle's source must lie on the circle of the restored size, within 0.001 of the
    // radius, so the layout in use after the resize belongs to the restored rectangle.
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
    // Copied by value, so the reference layout stays as it is whatever the view does later.
    const std::vector<EBEdge> laidOut = view->getBundles();
    ASSERT_FALSE(laidOut.empty());
    // Compares every end and every point as exact floats, so a relayout that moves a single
    // coordinate fails the check.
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
    // glGetError reports one flag per call, so the loop drains every error raised earlier. The
    // check below then sees only what the hidden paint raised.
    while (glGetError() != GL_NO_ERROR) {
    }
    host->viewport->updateGL();
    host->viewport->makeCurrent();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const QImage hidden = QGuiApplication::primaryScreen()
                              ->grabWindow(host->viewport->winId())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    // Counts every non-white pixel over the whole viewport; a single one fails the test.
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

// The panel "Aggregation View" holds one row per listed parameter, top down, each with the editor
// of its kind and the parameter's current value.
TEST_F(CircularViewTest, PanelListsTheViewParameters) {
    // The parent lives on the stack, so the panel, whose parent is checked below, goes with it at
    // the end of the test.
    QWidget parent;
    QWidget* panel = view->createPanel(&parent);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parentWidget(), &parent);
    EXPECT_EQ(panelTitle(panel), "Aggregation View");
    const std::vector<PanelRow> expected = {
        {"Hide View", "switch", "off"},
        {"Exact Group", "switch", "off"},
        {"Use Subgraph", "switch", "off"},
        {"Node Group", "choice", "Borough"},
        {"Node Weight", "choice", "Number of Nodes"},
        {"Display In-Group Edges", "switch", "on"},
        {"Display Between-Group Edges", "switch", "on"},
        {"Edge Opacity", "number", "3"},
    };
    EXPECT_EQ(panelRows(panel), expected);
}

TEST_F(CircularViewTest, DrawsSectorBandsInGroupColours) {
    ASSERT_TRUE(showHost());
    host->viewport->updateGL();
    QApplication::processEvents();
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(host->viewport->winId()).toImage();
    ASSERT_EQ(image.height(), kViewHeight);

    const int p = widestPosition();
    const int group = view->getShownNetwork()->getNode(view->getNodeOrder()[p]).currentNode();
    // A point at the middle angle of sector p, 0.4 ring widths beyond the radius, taken as lying
    // inside the coloured band.
    const vec2f inBand = pointAt(sectorMiddle(p), view->getRadius() + 0.4f * view->getRingWidth());
    // Image rows count down from the top while view y counts up from the bottom, so y 0 reads row
    // kViewHeight - 1.
    const QColor shown = image.pixelColor(int(inBand.x), kViewHeight - 1 - int(inBand.y));
    const vec4f expected = view->getD3ColorNoGray(group);
    // A tolerance of 0.05 per channel, about 13 of 255 levels.
    EXPECT_NEAR(shown.redF(), expected.x, 0.05);
    EXPECT_NEAR(shown.greenF(), expected.y, 0.05);
    EXPECT_NEAR(shown.blueF(), expected.z, 0.05);

    // Outside the ring the background stays white.
    EXPECT_EQ(image.pixelColor(kViewWidth - 5, 5), QColor(Qt::white));
}

// Inside the ring, a difference network's edges show its increases and decreases. Compared with
// itself a network changed nothing, and no edge there is drawn in either colour.
TEST_F(CircularViewTest, RingShowsOnlyTheEdgesThatChanged) {
    ASSERT_TRUE(showHost());
    const vec4f increase = view->getPerceptualColor(1.0f);
    const vec4f decrease = view->getPerceptualColor(0.0f);
    // Uses pixel centres: column x at row 0 becomes (x + 0.5, kViewHeight - 0.5) in bottom-up view
    // coordinates. Only points more than 2 pixels inside the radius count, which keeps pixels on
    // the circle itself out of the sample.
    auto insideRing = [&](int x, int row) {
        const vec2f p = makeVec2f(x + 0.5f, kViewHeight - row - 0.5f);
        return length(p - center()) < view->getRadius() - 2.0f;
    };
    struct Comparison {
        int first, second;
        bool changed;
    };
    // A network compared with itself must leave no tinted pixel inside the ring. Network 0 against
    // network 1 must show both tints.
    for (const Comparison& c : {Comparison{0, 0, false}, Comparison{0, 1, true}}) {
        SCOPED_TRACE("network " + std::to_string(c.first) + " against " + std::to_string(c.second));
        // Two indices make the current network a comparison of the two, which is asserted below to
        // be a difference network.
        data->setNetwork(c.first, c.second);
        view->updateMox();
        ASSERT_TRUE(view->getShownNetwork()->isDifferenceNetwork());
        ASSERT_FALSE(view->getBundles().empty());
        host->viewport->updateGL();
        QApplication::processEvents();
        const QImage image = QGuiApplication::primaryScreen()->grabWindow(host->viewport->winId()).toImage();
        ASSERT_EQ(image.height(), kViewHeight);
        const int increases = countTint(image, increase, insideRing);
        const int decreases = countTint(image, decrease, insideRing);
        if (c.changed) {
            EXPECT_GT(increases, 0);
            EXPECT_GT(decreases, 0);
        } else {
            EXPECT_EQ(increases, 0);
            EXPECT_EQ(decreases, 0);
        }
    }
}

}  // namespace

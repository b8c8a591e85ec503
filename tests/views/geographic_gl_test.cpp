// The geographic view on the generated taxi data set, hosted in a shown viewport: start-up with
// outlines and the bundle cache, painting, picking with the mouse, the context menu and the panel.
#include "MoxFirstOrderNetworkDisplayWidget.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DataItemEditWidget.h"
#include "DataManager.h"
#include "Diagnostics.h"
#include "HighOrderNetwork.h"
#include "StubDataSet.h"
#include "TaxiDataManager.h"
#include "TempFolder.h"
#include "TestDataSet.h"
#include "ViewportWidget.h"

namespace {

using View = MoxFirstOrderNetworkDisplayWidget;

const int kWidth = 600;
const int kHeight = 360;

// The registry keeps its observers for the life of the process, so views live until the program
// ends, and each has a name of its own.
View* newView() {
    static std::vector<std::unique_ptr<View>> views;
    views.push_back(
        std::make_unique<View>(0, 0, kWidth, kHeight, "Geo GL " + std::to_string(views.size() + 1)));
    return views.back().get();
}

const std::string& sharedCachePath() {
    static QTemporaryDir dir;
    static const std::string path = (dir.path() + "/avg_network.edge_bundle").toStdString();
    return path;
}

int countLines(const std::string& path) {
    std::ifstream in(path);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        ++n;
    return n;
}

TEST(GeographicStartUp, BuildsTheCacheOnceThenReadsIt) {
    QTemporaryDir dir;
    const std::string cache = (dir.path() + "/avg_network.edge_bundle").toStdString();
    View* first = newView();
    const std::string built = startUpGeographicView(first, cache);
    const int n = int(first->getEdgeBundles().size());
    ASSERT_GT(n, 0);
    EXPECT_NE(built.find("Building Edge Bundles (# " + std::to_string(n) + ")...Finish.\n"),
              std::string::npos);
    EXPECT_EQ(countLines(cache), 2 * n + 1);

    View* second = newView();
    EXPECT_EQ(startUpGeographicView(second, cache), "");
    ASSERT_EQ(int(second->getEdgeBundles().size()), n);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(second->getBundleEnds()[i].x, first->getBundleEnds()[i].x);
        EXPECT_EQ(second->getBundleEnds()[i].y, first->getBundleEnds()[i].y);
        EXPECT_EQ(second->getEdgeBundles()[i].points.size(), first->getEdgeBundles()[i].points.size());
    }

    // The generated outline file: one polygon list per borough, every polygon in map units.
    int total = 0;
    for (int count : first->getContourPolygonCounts())
        total += count;
    EXPECT_FALSE(first->getContourGroups().empty());
    EXPECT_EQ(int(first->getContourPolygons().size()), total);
    ASSERT_GT(total, 0);
    ASSERT_FALSE(first->getContourPolygons()[0].empty());
    EXPECT_NEAR(first->getContourPolygons()[0][0].x, first->getCameraCenter().x, 1.0f);
}

TEST(GeographicStartUp, TaxiWeightsGiveOrderAndColourRange) {
    View* view = newView();
    startUpGeographicView(view, sharedCachePath());
    EXPECT_EQ(view->getWeightMin(), 0.0f);
    EXPECT_EQ(view->getWeightMax(), 20.0f);
    const std::vector<int>& order = view->getDrawOrder();
    ASSERT_FALSE(order.empty());
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_LE(view->getNodeWeights()[order[i - 1]], view->getNodeWeights()[order[i]]);

    view->setNodeWeightType(1);  // "Borough": equal ends, categorical colours
    EXPECT_EQ(view->getWeightMin(), view->getWeightMax());
    for (size_t i = 1; i < view->getDrawOrder().size(); ++i)
        EXPECT_LE(view->getNodeWeights()[view->getDrawOrder()[i - 1]],
                  view->getNodeWeights()[view->getDrawOrder()[i]]);
}

// The "Adjust Parameters" windows on screen: top-level windows holding one parameter editor.
int visibleParameterWindows() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += w->isVisible() && w->findChildren<DataItemEditWidget*>().size() == 1;
    return n;
}

// A geographic view shown alone in a viewport of its size.
class MapOnScreenTest : public ::testing::Test {
protected:
    // Shows v in place of the view shown before.
    void show(View* v) {
        if (!viewport) {
            viewport = std::make_unique<ViewportWidget>(nullptr);
            viewport->resize(kWidth, kHeight);
        }
        hide();
        view = v;
        viewport->addChild(view, view->getName());
        viewport->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewport.get()));
        viewport->updateGL();
    }
    // Takes the view out of the viewport, before its data set goes.
    void hide() {
        if (view != nullptr)
            viewport->removeChild(view->getName());
        view = nullptr;
    }
    void TearDown() override { hide(); }

    // Where the camera puts a map point, in view pixels from the bottom left: the eye looks
    // straight down from height 0.2 with a 90-degree field of view.
    vec2f pixelOf(const vec2f& p) const {
        const vec2f c = view->getCameraCenter();
        const float pixelsPerUnit = 0.5f * kHeight / 0.2f;
        return makeVec2f(0.5f * kWidth, 0.5f * kHeight) + pixelsPerUnit * (p - c);
    }

    QImage screen() const {
        viewport->updateGL();
        return QGuiApplication::primaryScreen()->grabWindow(viewport->winId()).toImage();
    }

    static QColor colourAt(const QImage& image, const vec2f& p) {
        return image.pixelColor(int(p.x), kHeight - 1 - int(p.y));
    }

    View* view = nullptr;
    std::unique_ptr<ViewportWidget> viewport;
};

bool isNear(const QColor& c, const vec4f& expected, int tolerance) {
    return std::abs(c.red() - expected.x * 255) < tolerance &&
           std::abs(c.green() - expected.y * 255) < tolerance &&
           std::abs(c.blue() - expected.z * 255) < tolerance;
}

const vec4f kWhite = {1.0f, 1.0f, 1.0f, 1.0f};

class GeographicViewTest : public MapOnScreenTest {
protected:
    void SetUp() override {
        View* v = newView();
        startUpGeographicView(v, sharedCachePath());
        show(v);
        viewport->setMenuRunner([this](QMenu* menu, const QPoint&) {
            for (QAction* action : menu->actions())
                if (action->text().toStdString() == menuChoice)
                    action->trigger();
        });
    }

    std::string param(const std::string& suffix) const { return view->getName() + suffix; }

    // Whether a press at p surely misses a place drawn at q. The pick region is an ellipse of 24 by
    // 14.4 pixels around the pick centre, which lies up to 1/64 map unit (14 pixels here) beside
    // the disc along x.
    static bool outOfPickRange(const vec2f& p, const vec2f& q) {
        return std::fabs(p.x - q.x) > 40.0f || std::fabs(p.y - q.y) > 16.0f;
    }

    // A valid place that a press on its disc finds alone.
    int isolatedPlace() const {
        for (int id : view->getDrawOrder()) {
            const vec2f p = pixelOf(view->getNodePos(id));
            if (p.x < 20 || p.y < 20 || p.x > kWidth - 20 || p.y > kHeight - 20)
                continue;
            bool alone = true;
            for (int other : view->getDrawOrder())
                if (other != id && !outOfPickRange(p, pixelOf(view->getNodePos(other))))
                    alone = false;
            if (alone)
                return id;
        }
        return -1;
    }

    // A point of the view where a press finds no place.
    vec2f emptyPoint() const {
        for (int y = 10; y < kHeight; y += 10)
            for (int x = 10; x < kWidth; x += 10) {
                bool empty = true;
                for (int id : view->getDrawOrder())
                    if (!outOfPickRange(makeVec2f(float(x), float(y)), pixelOf(view->getNodePos(id))))
                        empty = false;
                if (empty)
                    return makeVec2f(float(x), float(y));
            }
        return makeVec2f(-1, -1);
    }

    void mouse(QEvent::Type type, const vec2f& p, Qt::MouseButton button) {
        QMouseEvent event(type, QPointF(p.x, kHeight - p.y), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                          Qt::NoModifier);
        QApplication::sendEvent(viewport.get(), &event);
    }
    void click(const vec2f& p, Qt::MouseButton button = Qt::LeftButton) {
        mouse(QEvent::MouseButtonPress, p, button);
        mouse(QEvent::MouseButtonRelease, p, button);
    }

    std::string menuChoice;
};

TEST_F(GeographicViewTest, PressSelectsTheHeaviestPlaceUnderTheMouse) {
    const int id = isolatedPlace();
    ASSERT_GE(id, 0);
    view->setTracingNodes({}, {}, {id});
    click(pixelOf(view->getNodePos(id)));
    EXPECT_EQ(view->getSelectedNodes(), std::vector<int>({id}));
    EXPECT_EQ(view->getSelectedNeighborNodes(), std::vector<int>({id}));
    for (size_t i = 0; i < view->getBundleHighlight().size(); ++i)
        EXPECT_EQ(view->getBundleHighlight()[i] > 0.0f, view->getBundleEnds()[i].x == id);
    EXPECT_EQ(view->getCoveredNodes(), std::vector<int>({id}));  // a press keeps the trace marks

    // Several places under the mouse: the densest spot of the map, heaviest or lightest first.
    int best = -1, bestCount = 0;
    for (int a : view->getDrawOrder()) {
        int n = 0;
        for (int b : view->getDrawOrder())
            n += length(pixelOf(view->getNodePos(a)) - pixelOf(view->getNodePos(b))) < 6.0f;
        if (n > bestCount)
            best = a, bestCount = n;
    }
    ASSERT_GE(best, 0);
    click(pixelOf(view->getNodePos(best)));
    const std::vector<int> found = view->getSelectedNeighborNodes();
    ASSERT_FALSE(found.empty());
    for (size_t i = 1; i < found.size(); ++i)
        EXPECT_GE(view->getNodeWeights()[found[i - 1]], view->getNodeWeights()[found[i]]);
    EXPECT_EQ(view->getSelectedNodes(), std::vector<int>({found[0]}));

    DataManager::sharedManager()->setBoolValue(param(".Prefer High Weight"), false);
    click(pixelOf(view->getNodePos(best)));
    ASSERT_EQ(view->getSelectedNeighborNodes().size(), found.size());
    EXPECT_EQ(view->getSelectedNodes(), std::vector<int>({found.back()}));
}

TEST_F(GeographicViewTest, PressOnEmptySpaceClearsSelectionButKeepsTraceMarks) {
    const vec2f empty = emptyPoint();
    ASSERT_GE(empty.x, 0.0f);
    const int id = view->getDrawOrder().back();
    view->setSelectedHONodes({0});
    view->setTracingNodes({id}, {id}, {id});
    click(empty);
    EXPECT_TRUE(view->getSelectedNodes().empty());
    EXPECT_TRUE(view->getSelectedNeighborNodes().empty());
    EXPECT_TRUE(view->getPaths().empty());
    for (float h : view->getBundleHighlight())
        EXPECT_EQ(h, 0.0f);
    EXPECT_EQ(view->getContributingNodes(), std::vector<int>({id}));
    EXPECT_EQ(view->getCoveredNodes(), std::vector<int>({id}));
}

TEST_F(GeographicViewTest, SelectEdgeModeAndOtherButtonsSelectNothing) {
    const int id = isolatedPlace();
    ASSERT_GE(id, 0);
    const vec2f p = pixelOf(view->getNodePos(id));
    DataManager::sharedManager()->setEnumValue(param(".Selection Mode"), 1);
    click(p);
    EXPECT_TRUE(view->getSelectedNodes().empty());
    EXPECT_TRUE(view->getSelectedNeighborNodes().empty());
    DataManager::sharedManager()->setEnumValue(param(".Selection Mode"), 0);
    click(p, Qt::MiddleButton);
    EXPECT_TRUE(view->getSelectedNodes().empty());
    click(p);
    EXPECT_EQ(view->getSelectedNodes(), std::vector<int>({id}));
}

// The selected disc lies over everything below it; an unselected place shows its weight colour.
TEST_F(GeographicViewTest, SelectedPlaceIsPaintedInTheHighlightColour) {
    const int id = isolatedPlace();
    ASSERT_GE(id, 0);
    const vec2f p = pixelOf(view->getNodePos(id));
    const float w = view->getNodeWeights()[id];
    const vec4f weightColour =
        view->getPerceptualColor((w - view->getWeightMin()) / (view->getWeightMax() - view->getWeightMin()));
    const QColor before = colourAt(screen(), p);
    EXPECT_TRUE(isNear(before, weightColour, 40)) << before.name().toStdString();

    view->setSelectedNodes({id});
    const QColor after = colourAt(screen(), p);
    EXPECT_TRUE(isNear(after, view->getHighlightColor(), 40)) << after.name().toStdString();
}

TEST_F(GeographicViewTest, WheelMovesTheEyeAndPressesFollowThePicture) {
    const int id = isolatedPlace();
    ASSERT_GE(id, 0);
    const vec2f c = view->getCameraCenter();
    const vec2f p = view->getNodePos(id);
    QWheelEvent wheel(QPointF(300, 180), viewport->mapToGlobal(QPoint(300, 180)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport.get(), &wheel);
    const float h = 0.2f + view->getCameraDistance() / 6400.0f;
    ASSERT_NE(h, 0.2f);
    viewport->updateGL();
    const vec2f pixel = makeVec2f(0.5f * kWidth, 0.5f * kHeight) + (0.5f * kHeight / h) * (p - c);
    click(pixel);
    ASSERT_FALSE(view->getSelectedNodes().empty());
    EXPECT_EQ(view->getSelectedNeighborNodes().front(), view->getSelectedNodes().front());
}

// A right drag turns the map about the point the camera looks at: that point stays in the middle
// of the view, and the places around it stay in the picture.
TEST_F(GeographicViewTest, RightDragTurnsTheMapAboutTheCameraCentre) {
    // The viewport keeps its own matrices around each view's drawing: draw the map alone, so that
    // its matrices are the current ones.
    auto paintMap = [this] {
        viewport->makeCurrent();
        view->setViewport();
        view->display();
    };
    // Where the last paint put a map point, in view pixels from the bottom left.
    auto painted = [this](const vec2f& p) {
        viewport->makeCurrent();
        GLdouble model[16], projection[16], x, y, z;
        const GLint frame[4] = {0, 0, kWidth, kHeight};
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        gluProject(p.x, p.y, 0.0, model, projection, frame, &x, &y, &z);
        return makeVec2f(float(x), float(y));
    };
    auto placesInPicture = [&] {
        int n = 0;
        for (int id : view->getDrawOrder()) {
            const vec2f q = painted(view->getNodePos(id));
            n += q.x >= 0 && q.x <= kWidth && q.y >= 0 && q.y <= kHeight;
        }
        return n;
    };
    paintMap();
    const int placesBefore = placesInPicture();
    const int corner = view->getDrawOrder().front();
    const int other = view->getDrawOrder().back();
    const vec2f cornerBefore = painted(view->getNodePos(corner));
    const float spanBefore = length(painted(view->getNodePos(other)) - cornerBefore);
    ASSERT_GT(placesBefore, 10);
    ASSERT_GT(spanBefore, 20.0f);

    const vec2f start = makeVec2f(0.5f * kWidth, 0.5f * kHeight);
    mouse(QEvent::MouseButtonPress, start, Qt::RightButton);
    for (int step = 1; step <= 5; ++step) {
        const vec2f p = start + makeVec2f(10.0f * step, 0.0f);
        QMouseEvent move(QEvent::MouseMove, QPointF(p.x, kHeight - p.y), Qt::NoButton, Qt::RightButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport.get(), &move);
    }
    mouse(QEvent::MouseButtonRelease, start + makeVec2f(50.0f, 0.0f), Qt::RightButton);
    paintMap();

    EXPECT_GT(length(painted(view->getNodePos(corner)) - cornerBefore), 1.0f) << "the drag turned the map";
    const vec2f centre = painted(view->getCameraCenter());
    EXPECT_NEAR(centre.x, 0.5f * kWidth, 0.5f);
    EXPECT_NEAR(centre.y, 0.5f * kHeight, 0.5f);
    EXPECT_GE(placesInPicture(), placesBefore * 9 / 10);
    // A slight tilt keeps the map's size; turned about a far point, it would shrink to a speck.
    const float spanAfter = length(painted(view->getNodePos(other)) - painted(view->getNodePos(corner)));
    EXPECT_GT(spanAfter, 0.8f * spanBefore);
}

TEST_F(GeographicViewTest, AdjustParametersOpensANewWindowEveryTime) {
    const int before = visibleParameterWindows();
    menuChoice = "Adjust Parameters";
    click(emptyPoint(), Qt::RightButton);
    EXPECT_EQ(visibleParameterWindows(), before + 1);
    view->menuCallback("Adjust Parameters");
    EXPECT_EQ(visibleParameterWindows(), before + 2);
    view->menuCallback("Something Else");
    EXPECT_EQ(visibleParameterWindows(), before + 2);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->findChildren<DataItemEditWidget*>().size() == 1)
            w->hide();
}

TEST(GeographicParameterWindows, CloseWithTheView) {
    const int before = visibleParameterWindows();
    auto view = std::make_unique<View>(0, 0, kWidth, kHeight, "Geo GL with windows");
    view->menuCallback("Adjust Parameters");
    view->menuCallback("Adjust Parameters");
    ASSERT_EQ(visibleParameterWindows(), before + 2);
    view.reset();  // its names are its own: nothing sets them once its windows are gone
    EXPECT_EQ(visibleParameterWindows(), before);
}

TEST_F(GeographicViewTest, BackgroundImageBecomesATexture) {
    QTemporaryDir dir;
    const std::string png = (dir.path() + "/world.png").toStdString();
    QImage image(8, 4, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 30, 255));
    ASSERT_TRUE(image.save(QString::fromStdString(png), "PNG"));
    viewport->makeCurrent();

    MessageCapture output;
    view->setBackground(dir.path().toStdString() + "/missing.png");
    EXPECT_NE(output.take().find("missing.png"), std::string::npos);
    EXPECT_EQ(view->getBackgroundTexture(), -1);

    view->setBackground(png);
    EXPECT_GT(view->getBackgroundTexture(), 0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
}

TEST_F(GeographicViewTest, PanelListsWeightAndPreference) {
    QWidget parent;
    QWidget* panel = view->createPanel(&parent);
    ASSERT_NE(panel, nullptr);
    QGroupBox* box = panel->findChild<QGroupBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title().toStdString(), "Geographic View");
    EXPECT_EQ(panel->findChildren<DataItemEditWidget*>().size(), 2);
}

// Trace marks lie over the places in their own colours, and a path of two places is drawn on top of
// everything in the colour halfway between its start and end colour at its middle.
TEST_F(GeographicViewTest, PaintsTraceMarksAndPathsInTheirColours) {
    // Places whose discs no other disc touches.
    std::vector<int> isolated;
    for (int id : view->getDrawOrder()) {
        const vec2f p = pixelOf(view->getNodePos(id));
        bool alone = p.x > 10 && p.y > 10 && p.x < kWidth - 10 && p.y < kHeight - 10;
        for (int other : view->getDrawOrder())
            alone = alone && (other == id || length(pixelOf(view->getNodePos(other)) - p) > 10.0f);
        if (alone)
            isolated.push_back(id);
    }
    ASSERT_GE(isolated.size(), 2u);
    const int contributing = isolated[0], covered = isolated[1];
    view->setTracingNodes({}, {contributing}, {covered});

    HighOrderNetwork* network = sharedTestDataSet()->getMox();
    int pathNode = -1;
    for (int i = 0; i < network->getNumNodes() && pathNode < 0; ++i) {
        const std::vector<int>& places = network->getNode(i).path;
        if (places.size() != 2 || places[0] == contributing || places[0] == covered)
            continue;
        const vec2f a = pixelOf(view->getNodePos(places[0])), b = pixelOf(view->getNodePos(places[1]));
        const vec2f m = 0.5f * (a + b);
        if (length(a - b) > 40.0f && m.x > 5 && m.y > 5 && m.x < kWidth - 5 && m.y < kHeight - 5)
            pathNode = i;
    }
    ASSERT_GE(pathNode, 0);
    view->addPathForHONode(pathNode);
    const std::vector<int>& ends = network->getNode(pathNode).path;
    const vec2f middle = 0.5f * (pixelOf(view->getNodePos(ends[0])) + pixelOf(view->getNodePos(ends[1])));

    const QImage image = screen();
    auto colourAt = [&](const vec2f& p) { return image.pixelColor(int(p.x), kHeight - 1 - int(p.y)); };
    struct Probe {
        const char* what;
        vec2f at;
        vec4f expected;
        int tolerance;
    };
    const vec4f pathStart = makeVec4f(1.0f, 60 / 255.0f, 70 / 255.0f, 1),
                pathEnd = makeVec4f(0, 170 / 255.0f, 226 / 255.0f, 1);
    const Probe probes[] = {
        {"contributing place", pixelOf(view->getNodePos(contributing)), makeVec4f(0.961f, 0.808f, 0.157f, 1),
         40},
        {"covered place", pixelOf(view->getNodePos(covered)), makeVec4f(0.263f, 0.753f, 0.965f, 1), 40},
        {"middle of the path", middle, 0.5f * (pathStart + pathEnd), 40},
    };
    for (const Probe& probe : probes) {
        const QColor c = colourAt(probe.at);
        EXPECT_NEAR(c.red(), probe.expected.x * 255, probe.tolerance) << probe.what;
        EXPECT_NEAR(c.green(), probe.expected.y * 255, probe.tolerance) << probe.what;
        EXPECT_NEAR(c.blue(), probe.expected.z * 255, probe.tolerance) << probe.what;
    }
}

// One region line whose location is off the map, such as a pole, a latitude that wraps round the
// globe or an absurd longitude, once put the camera at infinity and blanked the map. Now the line is
// counted in the region table's summary, its region is left off the map, and the other places are
// drawn where they lie.
TEST_F(MapOnScreenTest, ARegionOffTheMapLeavesTheOtherPlacesDrawn) {
    for (const char* bad :
         {"-73.95,90,Pole,Brooklyn", "-73.95,4050,Wrapped,Brooklyn", "1e30,40.65,Far,Brooklyn"}) {
        SCOPED_TRACE(bad);
        TempFolder folder;
        folder.write("NYCPOI.csv", std::string("x,y,name,borough\n-73.99,40.75,Midtown,Manhattan\n") + bad +
                                       "\n-73.95,40.70,Flatbush,Brooklyn\n-73.90,40.78,Astoria,Queens\n");
        folder.write("Jul_Aug/meta.json", "{\"networks\": [\"jul.csv\"]}");
        folder.write("Jul_Aug/jul.csv", "0,2,5\n2,3,3\n3,0,2\n1,0,1\n");
        folder.write("Jul_Aug/avg-network-honodes.csv", "0,1,1,0\n2,2,2,0\n3,3,3,0\n1,4,4,0\n");
        MessageCapture output;
        TaxiDataManager data(folder.path());
        ASSERT_TRUE(data.isLoaded());
        EXPECT_NE(output.take().find("in 1 line of " + folder.path() + "NYCPOI.csv (first: line 3)"),
                  std::string::npos);

        View* map = newView();
        std::map<int, vec2f> locations;
        data.getFONodeLocations(locations);
        map->setShippingDataNodePositions(locations);
        map->setMoxData(&data);
        map->readEdgeBundles((folder.path() + "bundles.edge_bundle").c_str());
        map->setNodeWeightType(0);
        output.take();
        show(map);
        const QImage image = screen();

        std::vector<int> drawn = map->getDrawOrder();
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, std::vector<int>({0, 2, 3}));
        for (int place : {0, 2, 3}) {
            const vec2f p = pixelOf(map->getNodePos(place));
            ASSERT_TRUE(p.x > 5 && p.y > 5 && p.x < kWidth - 5 && p.y < kHeight - 5) << place;
            const float w = map->getNodeWeights()[place];
            const vec4f fill = map->getPerceptualColor((w - map->getWeightMin()) /
                                                       (map->getWeightMax() - map->getWeightMin()));
            const QColor c = colourAt(image, p);
            EXPECT_TRUE(isNear(c, fill, 40)) << place << ": " << c.name().toStdString();
        }
        hide();
    }
}

// Places 0 and 2 just east of the map's western edge, on either side of the equator, so that the
// camera looks at the edge; place 1 has no location.
class NearTheMapEdge : public StubDataSet {
public:
    NearTheMapEdge() {
        nodes = {HighOrderNode({0}), HighOrderNode({1}), HighOrderNode({2})};
        for (int i = 0; i < int(nodes.size()); ++i)
            nodeIndex[nodes[i]] = i;
        current = addNetwork({{makeVec2i(0, 2), 1.0f}, {makeVec2i(2, 0), 1.0f}, {makeVec2i(1, 0), 1.0f}});
        foWeightNames = {"Weight"};
        foWeights = {{}};
    }
    void getFONodeLocations(std::map<int, vec2f>& out) override {
        out = {{0, makeVec2f(-179.7f, 0.1f)}, {2, makeVec2f(-179.7f, -0.1f)}};
    }
};

// A place without a location that another view hands over as a selection or as trace marks gets no
// mark: its position (0, 0) is a point on the map's edge, where it would get a disc and a halo.
TEST_F(MapOnScreenTest, PlacesWithoutALocationGetNoMark) {
    NearTheMapEdge data;
    View* map = newView();
    std::map<int, vec2f> locations;
    data.getFONodeLocations(locations);
    map->setShippingDataNodePositions(locations);
    MessageCapture quiet;
    map->setMoxData(&data);
    map->setNodeWeightType(0);
    show(map);

    const vec2f edge = pixelOf(makeVec2f(0.0f, 0.0f));
    ASSERT_TRUE(edge.x > 20 && edge.x < 0.5f * kWidth - 20) << edge.x;
    map->setTracingNodes({1, 0}, {1}, {1});
    const QImage image = screen();
    for (const vec2f& offset : {makeVec2f(0, 0), makeVec2f(6, 0), makeVec2f(0, -6)}) {
        const QColor c = colourAt(image, edge + offset);
        EXPECT_TRUE(isNear(c, kWhite, 3)) << offset.x << ", " << offset.y << ": " << c.name().toStdString();
    }
    const QColor selected = colourAt(image, pixelOf(map->getNodePos(0)));
    EXPECT_TRUE(isNear(selected, map->getHighlightColor(), 40)) << selected.name().toStdString();
    hide();
}

}  // namespace

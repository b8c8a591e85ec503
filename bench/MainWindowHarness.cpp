/*
 * Drives the real main window for benchmarks. start shows it, waits for exposure and for the
 * viewport to be ready, then lets the start-up animations end. Each user action turns a point in a
 * view into a mouse event sent to the viewport, flipping y, since a view's corner is counted from
 * the viewport's bottom, and then calls settle, which waits for the shared animation timer to
 * stop. Memory figures come from /proc/self/status and from the allocator's mallinfo2.
 */
#include <GL/glew.h>

#include "MainWindowHarness.h"

#include <QApplication>
#include <QDir>
#include <QGLFormat>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>
#include <fstream>
#include <malloc.h>

#include "DataManager.h"
#include "HighOrderNetworkData.h"
#include "MoxCircularDisplayWidget.h"
#include "MoxFirstOrderNetworkDisplayWidget.h"
#include "MoxSourceTargetDisplayWidget.h"
#include "MoxSubgraphDisplayWidget.h"
#include "MoxviewMainWindow.h"
#include "ViewportWidget.h"

namespace {
// Each wait is capped at 600000 ms, ten minutes.
const int kStartTimeoutMs = 600000;
// The geographic camera looks straight down from height 0.2 with a 90-degree field of view.
const float kGeographicEyeHeight = 0.2f;
// The right click lands this many pixels below the subgraph view's top edge.
const float kSliderBandMiddle = 40.0f;

double statusMegabytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::stod(line.substr(prefix.size())) / 1024.0;
    // A missing file or field gives 0.
    return 0.0;
}
}  // namespace

void MainWindowHarness::useProgramGlFormat() {
    QGLFormat format = QGLFormat::defaultFormat();
    format.setSampleBuffers(true);
    format.setSamples(4);
    QGLFormat::setDefaultFormat(format);
}

bool MainWindowHarness::enterDataRoot(const std::string& dataRoot) {
    if (dataRoot.empty())
        return true;
    const QString bin = QString::fromStdString(dataRoot) + "/work/bin";
    return QDir().mkpath(bin) && QDir::setCurrent(bin);
}

MainWindowHarness::MainWindowHarness() : mainWindow(new MoxviewMainWindow()) {}

MainWindowHarness::~MainWindowHarness() = default;

ViewportWidget& MainWindowHarness::viewport() {
    return *mainWindow->getViewport();
}

std::vector<DisplayWidget*> MainWindowHarness::views() {
    return {mainWindow->getCircularView(), mainWindow->getFirstOrderView(), mainWindow->getSourceTargetView(),
            mainWindow->getSubgraphView()};
}

bool MainWindowHarness::start() {
    mainWindow->show();
    if (!QTest::qWaitForWindowExposed(mainWindow.get(), kStartTimeoutMs))
        return false;
    (void)QTest::qWaitFor([this] { return viewport().isReady(); }, kStartTimeoutMs);
    settle();
    // A subgraph view exists only if the data set loaded and createViews ran.
    return mainWindow->getSubgraphView() != nullptr && viewport().isReady();
}

void MainWindowHarness::settle() {
    (void)QTest::qWaitFor([this] { return !mainWindow->getAnimationTimer()->isActive(); }, kStartTimeoutMs);
    QApplication::processEvents();
}

void MainWindowHarness::sendMouse(int type, int x, int y, int button) {
    const Qt::MouseButton qtButton = Qt::MouseButton(button);
    QMouseEvent event(QEvent::Type(type), QPointF(x, y), qtButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(qtButton),
                      Qt::NoModifier);
    QApplication::sendEvent(&viewport(), &event);
}

// A left press on the heaviest place the map shows, where a user would click first.
bool MainWindowHarness::selectHeaviestPlace() {
    MoxFirstOrderNetworkDisplayWidget* map = mainWindow->getFirstOrderView();
    const vec2i corner = map->getPosition();
    const vec2i size = map->getSize();
    // With a 90-degree field of view, half the view's height spans the eye height: 360 pixels give
    // 0.5 × 360 / 0.2 = 900 pixels per unit.
    const float pixelsPerUnit = 0.5f * size.y / kGeographicEyeHeight;
    const std::vector<int>& order = map->getDrawOrder();
    // Walks back from the place drawn last, that is, topmost, and clicks the first one lying at
    // least 10 pixels inside the view.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const vec2f local = makeVec2f(0.5f * size.x, 0.5f * size.y) +
                            pixelsPerUnit * (map->getNodePos(*it) - map->getCameraCenter());
        if (local.x < 10 || local.y < 10 || local.x > size.x - 10 || local.y > size.y - 10)
            continue;
        const int x = corner.x + int(local.x);
        const int y = viewport().height() - (corner.y + int(local.y));
        sendMouse(QEvent::MouseButtonPress, x, y, Qt::LeftButton);
        sendMouse(QEvent::MouseButtonRelease, x, y, Qt::LeftButton);
        settle();
        return !map->getSelectedNodes().empty();
    }
    return false;
}

// A right click on the time slider at that week and the menu's "Compare Network".
bool MainWindowHarness::compareWithNetwork(int network) {
    MoxSubgraphDisplayWidget* subgraph = mainWindow->getSubgraphView();
    bool ok = false;
    HighOrderNetworkData* data =
        reinterpret_cast<HighOrderNetworkData*>(DataManager::sharedManager()->getPointerValue("Data", ok));
    const int count = data != nullptr ? data->getNumNetwork() : 0;
    if (network < 0 || network >= count)
        return false;
    const vec2i corner = subgraph->getPosition();
    const vec2i size = subgraph->getSize();
    // The slider is split into one cell per network and the click goes to the middle of a cell:
    // width 600 and 10 networks give cells of 60, so network 3 is clicked at corner.x + 210.
    const float cell = float(size.x) / count;
    const int x = corner.x + int(cell * (network + 0.5f));
    const int y = viewport().height() - (corner.y + size.y - int(kSliderBandMiddle));
    bool chosen = false;
    // Instead of showing the menu, the runner triggers its "Compare Network" entry; chosen stays
    // false if the menu has no such entry.
    viewport().setMenuRunner([&chosen](QMenu* menu, const QPoint&) {
        for (QAction* action : menu->actions())
            if (action->text() == "Compare Network") {
                action->trigger();
                chosen = true;
            }
    });
    sendMouse(QEvent::MouseButtonPress, x, y, Qt::RightButton);
    sendMouse(QEvent::MouseButtonRelease, x, y, Qt::RightButton);
    settle();
    return chosen;
}

void MainWindowHarness::setExactGrouping(bool exact) {
    DataManager::sharedManager()->setBoolValue("Agg Display.Exact Group", exact);
    // Repaints so the new grouping is drawn before settling.
    viewport().updateGL();
    settle();
}

void MainWindowHarness::hideAggregationView(bool hide) {
    DataManager::sharedManager()->setBoolValue("Agg Display.Hide View", hide);
    settle();
}

QImage MainWindowHarness::grab() {
    viewport().updateGL();
    // Captures the viewport's native window from the primary screen after the repaint request.
    return QGuiApplication::primaryScreen()->grabWindow(viewport().winId()).toImage();
}

double MainWindowHarness::residentMegabytes() {
    return statusMegabytes("VmRSS");
}

double MainWindowHarness::peakResidentMegabytes() {
    return statusMegabytes("VmHWM");
}

double MainWindowHarness::heapInUseMegabytes() {
    const struct mallinfo2 info = mallinfo2();
    // uordblks counts bytes in allocated ordinary blocks and hblkhd counts bytes in mmap-ed
    // blocks; their sum is divided by 1048576 to give MB.
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

/*
 * Builds the single window and runs the animation its views share. The constructor lays out the
 * window and viewport and connects the viewport's finishInit signal to taxi, so the data set is
 * loaded and the views built only once the viewport's OpenGL context exists; global_shipping takes
 * the same path with other files. That path runs registerDataSet, createFirstOrderView,
 * createViews and createPanels, each reporting its steps to the optional start-up observer. An
 * animation goes prepareAnimation, startAnimation, then one animate call per timer tick until the
 * step reaches 1; the bits of the mode pick which views take the step.
 */
#include "MoxviewMainWindow.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdint>
#include <cstdlib>

#include "DataManager.h"
#include "GlobalShippingDataManager.h"
#include "MoxCircularDisplayWidget.h"
#include "MoxFirstOrderNetworkDisplayWidget.h"
#include "MoxSourceTargetDisplayWidget.h"
#include "MoxSubgraphDisplayWidget.h"
#include "MoxTableViewWidget.h"
#include "TaxiDataManager.h"
#include "ViewportWidget.h"

namespace {
const int kAnimationPeriodMs = 80;
// The step grows 0.07 per 80 ms tick: after 14 ticks it is 0.98, and the 15th passes 0.999 and is
// snapped to 1, so a transition lasts about 1.2 s.
const float kAnimationIncrement = 0.07f;
// Bit flags for animationMode: mode 3 animates both views, mode 0 neither.
const int kSourceTargetAnimates = 1;
const int kSubgraphAnimates = 2;

// Paths are relative to the current working folder.
const char* const kTaxiBoroughOutlines = "../../data/NYC-data/nybb.txt";
const char* const kTaxiEdgeBundles = "../../data/NYC-data/Jul_Aug/avg_network.edge_bundle";
const char* const kShippingBackground = "./data/world_map.png";
const char* const kShippingEdgeBundles = "./data/global_shipping.edge_bundle";
}  // namespace

MoxviewMainWindow::MoxviewMainWindow(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags),
      timer(nullptr),
      viewport(nullptr),
      dataSet(nullptr, nullptr),
      animationStep(1.0f),
      animationMode(0) {
    // Publishes the window's address, as an integer, under the name "Main.Pointer" in the shared
    // data manager.
    DataManager::sharedManager()->createPointer("Main.Pointer", int64_t(this), nullptr);

    setMinimumSize(1460, 800);
    setGeometry(10, 30, 1460, 800);
    ui.setupUi(this);

    viewport = new ViewportWidget(ui.centralWidget);
    viewport->setGeometry(260, 0, 900, 800);
    DataManager::sharedManager()->createPointer("View Port.Pointer", int64_t(viewport), nullptr);
    connect(viewport, SIGNAL(finishInit()), this, SLOT(taxi()));

    timer = new QTimer(this);
    connect(timer, SIGNAL(timeout()), this, SLOT(animate()));
}

MoxviewMainWindow::~MoxviewMainWindow() = default;

void MoxviewMainWindow::prepareAnimation(const int& mode) {
    // A view left out of the new animation would otherwise stay at the running one's step.
    if (timer->isActive())
        finishAnimation();
    animationStep = 0.0f;
    animationMode = mode;
    if ((mode & kSourceTargetAnimates) && sourceTargetView)
        sourceTargetView->setAnimateStep(0.0f);
    if ((mode & kSubgraphAnimates) && subgraphView)
        subgraphView->setAnimateStep(0.0f);
}

void MoxviewMainWindow::startAnimation() {
    timer->start(kAnimationPeriodMs);
}

void MoxviewMainWindow::animate() {
    animationStep += kAnimationIncrement;
    // The threshold absorbs rounding in the summed floats, so the last tick always hands exactly
    // 1.0 to the views and stops the timer.
    if (animationStep > 0.999f) {
        animationStep = 1.0f;
        timer->stop();
    }
    giveAnimationStep();
    // Only the animated views change from one step to the next.
    viewport->updateViews({animationMode & kSourceTargetAnimates ? sourceTargetView.get() : nullptr,
                           animationMode & kSubgraphAnimates ? subgraphView.get() : nullptr});
}

void MoxviewMainWindow::finishAnimation() {
    timer->stop();
    animationStep = 1.0f;
    giveAnimationStep();
}

void MoxviewMainWindow::giveAnimationStep() {
    if ((animationMode & kSourceTargetAnimates) && sourceTargetView)
        sourceTargetView->setAnimateStep(animationStep);
    if ((animationMode & kSubgraphAnimates) && subgraphView)
        subgraphView->setAnimateStep(clamp(1.0f, 0.0f, 2 * animationStep));
}

void MoxviewMainWindow::hideAggView(const bool& hide) {
    if (sourceTargetView && circularView) {
        if (hide) {
            // Hidden: the source-target view takes the full 800-pixel height of the right column.
            sourceTargetView->setGeometry(600, 0, 300, 800);
            // Calls the base DisplayWidget version by name, skipping any override in the circular
            // view; a zero size takes it out of the layout.
            circularView->DisplayWidget::setGeometry(0, 0, 0, 0);
        } else {
            sourceTargetView->setGeometry(600, 400, 300, 400);
            circularView->DisplayWidget::setGeometry(600, 0, 300, 400);
        }
    }
    // Repaints whatever the branch took, including when neither view exists yet.
    viewport->updateGL();
}

bool MoxviewMainWindow::registerDataSet(HighOrderNetworkData* data) {
    if (!data->isLoaded()) {
        // The start-up slot runs inside the first OpenGL initialisation, usually before the event
        // loop has started, where an immediate exit request would be lost: queue it instead.
        hide();
        // Only a failed load reaches here; returning false stops the caller before any view is
        // built.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(EXIT_FAILURE); });
        return false;
    }
    DataManager::sharedManager()->createPointer("Data", int64_t(data), nullptr);
    finishStartUpStep("Data");
    return true;
}

void MoxviewMainWindow::createViews(HighOrderNetworkData* data) {
    subgraphView = std::make_unique<MoxSubgraphDisplayWidget>(0, 0, 600, 440, "Subgraph Display");
    subgraphView->setData(data);
    subgraphView->setMoxAttribs(data->getHONodePositions(), data->getHONodeGroups());
    viewport->addChild(subgraphView.get(), "Subgraph Display");
    finishStartUpStep("Subgraph Display");

    sourceTargetView = std::make_unique<MoxSourceTargetDisplayWidget>(600, 400, 300, 400, "ST Display");
    sourceTargetView->setMoxData(data);
    viewport->addChild(sourceTargetView.get(), "ST Display");
    finishStartUpStep("ST Display");

    circularView = std::make_unique<MoxCircularDisplayWidget>(600, 0, 300, 400, "Agg Display");
    circularView->setMoxData(data);
    viewport->addChild(circularView.get(), "Agg Display");
    finishStartUpStep("Agg Display");

    // Parented to the central widget, so Qt deletes it with the window.
    MoxTableViewWidget* table = new MoxTableViewWidget(1160, 0, 300, 800, "Table View", ui.centralWidget);
    table->show();
    finishStartUpStep("Table View");
}

// A panel has rows only for registered names, and two views register theirs only when they get
// the data set: so the panels come last, stacked top-down at the left edge.
void MoxviewMainWindow::createPanels() {
    // The array order is the top-down order of the panels.
    QWidget* panels[] = {
        firstOrderView->createPanel(ui.centralWidget), sourceTargetView->createPanel(ui.centralWidget),
        subgraphView->createPanel(ui.centralWidget), circularView->createPanel(ui.centralWidget)};
    int y = 0;
    for (QWidget* panel : panels) {
        panel->move(0, y);
        panel->show();
        // Each panel starts where the one above ends: heights 200 and 150 put the third panel at y
        // = 350.
        y += panel->height();
    }
    finishStartUpStep("Panels");
}

void MoxviewMainWindow::finishStartUpStep(const std::string& step) {
    // The observer is optional; with none set, the steps pass unreported.
    if (startUpObserver)
        startUpObserver(step);
}

void MoxviewMainWindow::createFirstOrderView(HighOrderNetworkData* data, const char* outlines,
                                             const char* background, const char* bundleCache) {
    std::map<int, vec2f> locations;
    data->getFONodeLocations(locations);

    firstOrderView = std::make_unique<MoxFirstOrderNetworkDisplayWidget>(0, 440, 600, 360, "Linked Display");
    if (outlines)
        firstOrderView->readContours(outlines);
    if (background)
        firstOrderView->setBackground(background);
    // Both data sets hand their first-order locations through this same setter.
    firstOrderView->setShippingDataNodePositions(locations);
    firstOrderView->setMoxData(data);
    firstOrderView->readEdgeBundles(bundleCache);
    firstOrderView->setNodeWeightType(0);
    viewport->addChild(firstOrderView.get(), "Linked Display");
    finishStartUpStep("Linked Display");
}

void MoxviewMainWindow::global_shipping() {
    // Assigning replaces any earlier data set; own gives a deleter for the concrete type.
    dataSet = own(new GlobalShippingDataManager());
    HighOrderNetworkData* data = dataSet.get();
    if (!registerDataSet(data))
        return;
    createFirstOrderView(data, nullptr, kShippingBackground, kShippingEdgeBundles);
    createViews(data);
    createPanels();
}

void MoxviewMainWindow::taxi() {
    dataSet = own(new TaxiDataManager());
    HighOrderNetworkData* data = dataSet.get();
    if (!registerDataSet(data))
        return;
    createFirstOrderView(data, kTaxiBoroughOutlines, nullptr, kTaxiEdgeBundles);
    createViews(data);
    createPanels();
}

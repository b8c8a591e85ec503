#include "MoxviewMainWindow.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdint>
#include <cstdlib>

#include "DataManager.h"
#include "GlobalShippingDataManager.h"
#include "TaxiDataManager.h"
#include "ViewportWidget.h"

namespace {
const int kAnimationPeriodMs = 80;
const float kAnimationIncrement = 0.07f;
const int kSourceTargetAnimates = 1;
const int kSubgraphAnimates = 2;
}  // namespace

MoxviewMainWindow::MoxviewMainWindow(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags),
      timer(nullptr),
      viewport(nullptr),
      firstOrderView(nullptr),
      subgraphView(nullptr),
      sourceTargetView(nullptr),
      circularView(nullptr),
      animationStep(1.0f),
      animationMode(0) {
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

MoxviewMainWindow::~MoxviewMainWindow() {}

void MoxviewMainWindow::prepareAnimation(const int& mode) {
    animationStep = 0.0f;
    animationMode = mode;
}

void MoxviewMainWindow::startAnimation() {
    timer->start(kAnimationPeriodMs);
}

void MoxviewMainWindow::animate() {
    animationStep += kAnimationIncrement;
    if (animationStep > 0.999f) {
        animationStep = 1.0f;
        timer->stop();
    }
    viewport->updateGL();
}

void MoxviewMainWindow::hideAggView(const bool& hide) {
    (void)hide;
    viewport->updateGL();
}

bool MoxviewMainWindow::registerDataSet(HighOrderNetworkData* data) {
    if (!data->isLoaded()) {
        // The start-up slot runs inside the first OpenGL initialisation, usually before the event
        // loop has started, where an immediate exit request would be lost: queue it instead.
        hide();
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(EXIT_FAILURE); });
        return false;
    }
    DataManager::sharedManager()->createPointer("Data", int64_t(data), nullptr);
    return true;
}

void MoxviewMainWindow::global_shipping() {
    registerDataSet(new GlobalShippingDataManager());
}

void MoxviewMainWindow::taxi() {
    registerDataSet(new TaxiDataManager());
}

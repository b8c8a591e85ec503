#include "MoxviewMainWindow.h"

#include <QTimer>
#include <cstdint>

#include "DataManager.h"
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

void MoxviewMainWindow::global_shipping() {}

void MoxviewMainWindow::taxi() {}

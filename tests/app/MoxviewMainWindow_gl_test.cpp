#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include "DataManager.h"
#include "HighOrderNetworkData.h"
#include "MoxviewMainWindow.h"
#include "TaxiDataGenerator.h"
#include "ViewportWidget.h"

namespace {

// The program finds its data at "../../data/" relative to its working directory, so each test
// runs in root/work/bin of a folder of its own, with or without a small generated root/data.
class StartUpDirectory {
public:
    explicit StartUpDirectory(bool withData) : previous(QDir::currentPath()) {
        QDir(root.path()).mkpath("work/bin");
        if (withData)
            generateData();
        QDir::setCurrent(root.path() + "/work/bin");
    }
    ~StartUpDirectory() { QDir::setCurrent(previous); }
    const GenerationSummary& getSummary() const { return summary; }

private:
    void generateData() {
        GeneratorOptions options;
        options.dataRoot = (root.path() + "/data").toStdString();
        options.scale = 0.05;
        std::string error;
        if (!TaxiDataGenerator(options).run(summary, error))
            ADD_FAILURE() << error;
    }

    QTemporaryDir root;
    QString previous;
    GenerationSummary summary;
};

int64_t registeredPointer(const char* name) {
    bool ok = false;
    return DataManager::sharedManager()->getPointerValue(name, ok);
}

}  // namespace

TEST(MoxviewMainWindow, OpensAtItsFixedGeometryAndRegistersItself) {
    StartUpDirectory directory(true);
    MoxviewMainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(window.windowTitle(), QString("Moxview"));
    EXPECT_EQ(window.minimumSize(), QSize(1460, 800));
    EXPECT_EQ(window.size(), QSize(1460, 800));
    EXPECT_EQ(window.getViewport()->geometry(), QRect(260, 0, 900, 800));
    EXPECT_TRUE(window.getViewport()->format().sampleBuffers());

    bool ok = false;
    EXPECT_EQ(DataManager::sharedManager()->getPointerValue("Main.Pointer", ok), int64_t(&window));
    EXPECT_EQ(DataManager::sharedManager()->getPointerValue("View Port.Pointer", ok),
              int64_t(window.getViewport()));

    // Enlarging the window leaves every child where it was.
    window.resize(1600, 900);
    QTest::qWait(50);
    EXPECT_EQ(window.getViewport()->geometry(), QRect(260, 0, 900, 800));
}

TEST(MoxviewMainWindow, AnimationRunsFifteenTicksFromZeroToOne) {
    StartUpDirectory directory(true);
    MoxviewMainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    window.prepareAnimation(2);
    EXPECT_EQ(window.getAnimationStep(), 0.0f);
    window.startAnimation();
    EXPECT_TRUE(window.getAnimationTimer()->isActive());
    EXPECT_EQ(window.getAnimationTimer()->interval(), 80);

    for (int tick = 1; tick <= 15; ++tick) {
        window.getAnimationTimer()->stop();  // drive the ticks by hand, one at a time
        window.getAnimationTimer()->start();
        window.animate();
        const float step = window.getAnimationStep();
        const float subgraphStep = clamp(1.0f, 0.0f, 2 * step);
        EXPECT_EQ(subgraphStep == 1.0f, tick >= 8) << "tick " << tick;
        EXPECT_EQ(step == 1.0f, tick == 15) << "tick " << tick;
        EXPECT_EQ(window.getAnimationTimer()->isActive(), tick < 15) << "tick " << tick;
    }
}

TEST(MoxviewMainWindow, DestroyingBeforeTheViewportWasInitialisedIsSafe) {
    MoxviewMainWindow* window = new MoxviewMainWindow();
    window->hideAggView(true);
    window->hideAggView(false);
    delete window;
}

TEST(MoxviewMainWindow, StartUpLoadsTheTaxiDataSetAndRegistersIt) {
    StartUpDirectory directory(true);
    MoxviewMainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    HighOrderNetworkData* data = reinterpret_cast<HighOrderNetworkData*>(registeredPointer("Data"));
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->isLoaded());
    EXPECT_EQ(data->getNumNetwork(), int(directory.getSummary().networks.size()));
    ASSERT_NE(data->getMox(), nullptr);
}

// Kept last in this file: it makes the application leave its event loops.
TEST(MoxviewMainWindow, StartUpWithoutDataEndsTheProgramWithAFailureStatus) {
    StartUpDirectory directory(false);
    MoxviewMainWindow window;
    testing::internal::CaptureStdout();
    window.show();
    QEventLoop loop;
    QTimer::singleShot(10000, &loop, [&] { loop.exit(99); });
    const int status = loop.exec();
    fflush(stdout);
    const std::string output = testing::internal::GetCapturedStdout();

    EXPECT_EQ(status, EXIT_FAILURE);
    EXPECT_NE(output.find("NYCPOI.csv"), std::string::npos) << output;
    EXPECT_EQ(output.find("Finished."), std::string::npos) << output;
}

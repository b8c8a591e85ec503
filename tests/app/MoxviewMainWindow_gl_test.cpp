#include <gtest/gtest.h>

#include <QTimer>
#include <QtTest/QTest>

#include "DataManager.h"
#include "MoxviewMainWindow.h"
#include "ViewportWidget.h"

TEST(MoxviewMainWindow, OpensAtItsFixedGeometryAndRegistersItself) {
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

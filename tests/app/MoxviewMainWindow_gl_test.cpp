/*
 * Tests of the main window, each run inside a StartUpDirectory that moves the working directory so
 * the window finds generated data at start-up, or finds none. Most tests show the window and wait
 * until it is exposed, so that the viewport is initialised before anything is checked. The tests
 * cover the fixed layout, the pointers registered with the DataManager, animation ticks driven by
 * hand through animate(), saving with Ctrl+S and a failed start-up. The last test must stay last,
 * because it makes the application leave its event loops.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QtTest/QTest>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "DataManager.h"
#include "Diagnostics.h"
#include "HighOrderNetwork.h"
#include "HighOrderNetworkData.h"
#include "MessageCenter.h"
#include "MoxCircularDisplayWidget.h"
#include "MoxFirstOrderNetworkDisplayWidget.h"
#include "MoxSourceTargetDisplayWidget.h"
#include "MoxSubgraphDisplayWidget.h"
#include "MoxviewMainWindow.h"
#include "StartUpDirectory.h"
#include "ViewportWidget.h"

namespace {

// Builds the view's rectangle from its position and size, so that it can be compared with the
// expected layout in one step.
QRect rectangleOf(const DisplayWidget* view) {
    return QRect(view->getPosition().x, view->getPosition().y, view->getSize().x, view->getSize().y);
}

// The success flag is discarded; callers check the returned value against zero or nullptr
// themselves.
int64_t registeredPointer(const char* name) {
    bool ok = false;
    return DataManager::sharedManager()->getPointerValue(name, ok);
}

}  // namespace

TEST(MoxviewMainWindow, OpensAtItsFixedGeometryAndRegistersItself) {
    // Declared before the window so that it is destroyed after it: the working directory is
    // restored only once the window is gone.
    StartUpDirectory directory(true);
    MoxviewMainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(window.windowTitle(), QString("Moxview"));
    EXPECT_EQ(window.minimumSize(), QSize(1460, 800));
    EXPECT_EQ(window.size(), QSize(1460, 800));
    // The viewport starts at x 260 and is 900 wide, which leaves 300 of the 1460 on its right.
    EXPECT_EQ(window.getViewport()->geometry(), QRect(260, 0, 900, 800));
    EXPECT_TRUE(window.getViewport()->format().sampleBuffers());

    bool ok = false;
    EXPECT_EQ(DataManager::sharedManager()->getPointerValue("Main.Pointer", ok), int64_t(&window));
    EXPECT_EQ(DataManager::sharedManager()->getPointerValue("View Port.Pointer", ok),
              int64_t(window.getViewport()));

    // Enlarging the window leaves every child where it was.
    window.resize(1600, 900);
    // Lets the resize events be handled before the geometry is read again.
    QTest::qWait(50);
    EXPECT_EQ(window.getViewport()->geometry(), QRect(260, 0, 900, 800));
}

TEST(MoxviewMainWindow, AnimationRunsFifteenTicksFromZeroToOne) {
    StartUpDirectory directory(true);
    MoxviewMainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    MoxSubgraphDisplayWidget* subgraph = window.getSubgraphView();
    MoxSourceTargetDisplayWidget* sourceTarget = window.getSourceTargetView();
    ASSERT_NE(subgraph, nullptr);
    ASSERT_NE(sourceTarget, nullptr);
    // A value no animation sets, so the last check shows whether mode 2 touched this view.
    sourceTarget->setAnimateStep(0.5f);

    window.prepareAnimation(2);
    EXPECT_EQ(subgraph->getAnimateStep(), 0.0f);
    window.startAnimation();
    EXPECT_TRUE(window.getAnimationTimer()->isActive());
    EXPECT_EQ(window.getAnimationTimer()->interval(), 80);

    // The subgraph step grows by 0.14 per tick. Seven ticks give 0.98; the eighth would give 1.12
    // and must be clamped to 1.0.
    const float expectedSubgraphSteps[] = {0.14f, 0.28f, 0.42f, 0.56f, 0.70f, 0.84f, 0.98f};
    for (int tick = 1; tick <= 15; ++tick) {
        window.getAnimationTimer()->stop();  // drive the ticks by hand, one at a time
        window.getAnimationTimer()->start();
        window.animate();
        if (tick <= 7)
            EXPECT_NEAR(subgraph->getAnimateStep(), expectedSubgraphSteps[tick - 1], 1e-5f)
                << "tick " << tick;
        else
            EXPECT_EQ(subgraph->getAnimateStep(), 1.0f) << "tick " << tick;
        // The window's own step reaches 1.0 only on the fifteenth tick, and that is the tick on
        // which the timer stops.
        EXPECT_EQ(window.getAnimationStep() == 1.0f, tick == 15) << "tick " << tick;
        EXPECT_EQ(window.getAnimationTimer()->isActive(), tick < 15) << "tick " << tick;
    }
    EXPECT_EQ(sourceTarget->getAnimateStep(), 0.5f);  // mode 2 never touches the source-target view
}

// A click in the source-target view while a selection elsewhere still animates both views starts
// an animation of the subgraph view alone; the source-target view must not stay half faded in,
// neither in its state nor on the screen, where the later frames show its kept picture.
TEST(MoxviewMainWindow, ANewAnimationFinishesTheRunningOneFirst) {
    StartUpDirectory directory(true);
    MoxviewMainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    MoxSubgraphDisplayWidget* subgraph = window.getSubgraphView();
    MoxSourceTargetDisplayWidget* sourceTarget = window.getSourceTargetView();
    ASSERT_NE(sourceTarget, nullptr);
    // Something to fade in: a few nodes with edges.
    HighOrderNetwork* network = reinterpret_cast<HighOrderNetworkData*>(registeredPointer("Data"))->getMox();
    std::vector<int> shown;
    for (int i = 0; i < network->getNumNodes() && shown.size() < 3; ++i)
        if (network->getNodeOutDegree(i) > 0)
            shown.push_back(i);
    sourceTarget->setSelectedHONodes(shown);
    ASSERT_GT(sourceTarget->getNumTargets(), 0);
    // Every frame that copies a view's picture back is drawn again in full and compared.
    window.getViewport()->setPictureCheck(true);

    // Mode 3 animates both views. Three ticks bring the source-target view to 0.21, part-way
    // through its fade.
    window.prepareAnimation(3);
    window.startAnimation();
    for (int tick = 0; tick < 3; ++tick)
        window.animate();
    ASSERT_NEAR(sourceTarget->getAnimateStep(), 0.21f, 1e-5f);

    // The source-target view's step jumps straight to 1.0, and the subgraph animation starts again
    // from 0.
    MessageCenter::sharedCenter()->processMessage("Nodes Selected", "ST Display");
    EXPECT_EQ(sourceTarget->getAnimateStep(), 1.0f);
    EXPECT_EQ(subgraph->getAnimateStep(), 0.0f);
    EXPECT_TRUE(window.getAnimationTimer()->isActive());
    // Capped at 20 ticks, so that a timer that never stops fails the test instead of hanging it.
    for (int tick = 0; tick < 20 && window.getAnimationTimer()->isActive(); ++tick)
        window.animate();
    EXPECT_FALSE(window.getAnimationTimer()->isActive());
    EXPECT_EQ(sourceTarget->getAnimateStep(), 1.0f);
    EXPECT_EQ(subgraph->getAnimateStep(), 1.0f);
    // The picture check records any kept picture that differs from a full redraw; none may be
    // left.
    EXPECT_EQ(window.getViewport()->getStalePictures(), std::vector<std::string>());
}

TEST(MoxviewMainWindow, HidingTheAggregationViewGivesItsPlaceToTheSourceTargetView) {
    StartUpDirectory directory(true);
    MoxviewMainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_NE(window.getCircularView(), nullptr);

    // The source-target view takes the full 800 height in column x 600, and the circular view
    // collapses to an empty rectangle.
    window.hideAggView(true);
    EXPECT_EQ(rectangleOf(window.getSourceTargetView()), QRect(600, 0, 300, 800));
    EXPECT_EQ(rectangleOf(window.getCircularView()), QRect(0, 0, 0, 0));
    window.hideAggView(false);
    EXPECT_EQ(rectangleOf(window.getSourceTargetView()), QRect(600, 400, 300, 400));
    EXPECT_EQ(rectangleOf(window.getCircularView()), QRect(600, 0, 300, 400));
}

// The window is never shown, so its viewport is never initialised; hiding, showing and deleting
// must still work.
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
    // One network is loaded per network the generator reported.
    EXPECT_EQ(data->getNumNetwork(), int(directory.getSummary().networks.size()));
    ASSERT_NE(data->getMox(), nullptr);

    ASSERT_NE(window.getFirstOrderView(), nullptr);
    EXPECT_EQ(rectangleOf(window.getFirstOrderView()), QRect(0, 440, 600, 360));
    EXPECT_EQ(rectangleOf(window.getSubgraphView()), QRect(0, 0, 600, 440));
    EXPECT_EQ(rectangleOf(window.getSourceTargetView()), QRect(600, 400, 300, 400));
    EXPECT_EQ(rectangleOf(window.getCircularView()), QRect(600, 0, 300, 400));
    EXPECT_NE(registeredPointer("Table View.Pointer"), 0);

    // The four panels are stacked top-down at the left edge, in the order of the views above.
    const QStringList titles{"Geographic View", "Dependency View", "Subgraph View", "Aggregation View"};
    // Each panel must begin where the one above it ends, so y accumulates the panel heights.
    int y = 0;
    for (const QString& title : titles) {
        QWidget* panel = nullptr;
        // Only direct children of the central widget are searched, and a panel is recognised by
        // its group box title; when two match, the later one wins.
        for (QWidget* child :
             window.centralWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            QGroupBox* box = child->findChild<QGroupBox*>();
            if (box && box->title() == title)
                panel = child;
        }
        ASSERT_NE(panel, nullptr) << title.toStdString();
        EXPECT_EQ(panel->pos(), QPoint(0, y)) << title.toStdString();
        y += panel->height();
    }
}

// Ctrl+S belongs to the whole window: it saves while a panel's field or the table has the keyboard.
TEST(MoxviewMainWindow, CtrlSSavesWhereverTheKeyboardIsInTheWindow) {
    // Resolved before StartUpDirectory changes the working directory, then copied into the new
    // one, where the BMP writer reads its template.
    const std::filesystem::path imageTemplate = std::filesystem::absolute("dummy.bmp");
    StartUpDirectory directory(true);
    std::filesystem::copy_file(imageTemplate, "dummy.bmp");
    MoxviewMainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    // The shortcut reaches the window only while it is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ViewportWidget* viewport = window.getViewport();
    QString answer;
    int asked = 0;
    // Stands in for the file dialog: it returns the current answer, counts its calls and checks
    // that the viewport is the parent.
    viewport->setFileNameAsker([&](QWidget* parent) {
        EXPECT_EQ(parent, viewport);
        ++asked;
        return answer;
    });

    QLineEdit* field = window.centralWidget()->findChild<QLineEdit*>();
    QTableWidget* table = window.centralWidget()->findChild<QTableWidget*>();
    ASSERT_NE(field, nullptr);
    ASSERT_NE(table, nullptr);
    const QString fieldText = field->text();
    const struct {
        QWidget* focus;
        const char* file;
    } cases[] = {{field, "from_field.bmp"}, {table, "from_table.bmp"}};
    for (const auto& c : cases) {
        c.focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), c.focus) << c.file;
        answer = c.file;
        QTest::keyClick(c.focus, Qt::Key_S, Qt::ControlModifier);

        std::ifstream file(c.file, std::ios::binary);
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file),
                                               std::istreambuf_iterator<char>()};
        // A 54-byte header plus 800 rows of 900 pixels at 3 bytes each, which is 2700 bytes per
        // row; 2700 is a multiple of 4, so the rows carry no padding.
        ASSERT_EQ(bytes.size(), size_t(54 + 2700 * 800)) << c.file;
        // Reads a little-endian 32-bit field; offsets 18 and 22 hold the width and the height.
        auto le32 = [&](size_t at) {
            return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                   uint32_t(bytes[at + 3]) << 24;
        };
        EXPECT_EQ(le32(18), 900u) << c.file;
        EXPECT_EQ(le32(22), 800u) << c.file;
    }
    EXPECT_EQ(asked, 2);
    // The key press was taken as the shortcut and not typed into the field.
    EXPECT_EQ(field->text(), fieldText);
}

// Kept last in this file: it makes the application leave its event loops.
TEST(MoxviewMainWindow, StartUpWithoutDataEndsTheProgramWithAFailureStatus) {
    // No data is generated, so start-up cannot find its files.
    StartUpDirectory directory(false);
    MoxviewMainWindow window;
    MessageCapture messages;
    window.show();
    QEventLoop loop;
    // After 10 seconds the loop ends with 99, so a program that never quits fails the test instead
    // of hanging it.
    QTimer::singleShot(10000, &loop, [&] { loop.exit(99); });
    const int status = loop.exec();
    const std::string output = messages.take();

    EXPECT_EQ(status, EXIT_FAILURE);
    // The message names the missing file, and start-up never reports that it finished.
    EXPECT_NE(output.find("NYCPOI.csv"), std::string::npos) << output;
    EXPECT_EQ(output.find("Finished."), std::string::npos) << output;
}

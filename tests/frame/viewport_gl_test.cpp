#include <GL/glew.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QImage>
#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "BmpTestSupport.h"
#include "DataManager.h"
#include "Diagnostics.h"
#include "GlTestSupport.h"
#include "ImageSaving.h"
#include "ViewportWidget.h"

namespace fs = std::filesystem;

namespace {
const int kWidth = 401;  // odd, so that BMP rows carry padding
const int kHeight = 300;

struct Received {
    std::string kind;
    vec2f pos;
    int button;
    float delta;
};

// A view that records what reaches it and fills its rectangle with its own colour.
class RecordingView : public DisplayWidget {
public:
    RecordingView(int x, int y, int w, int h, const std::string& name, vec4f color = makeVec4f(1, 0, 0, 1))
        : DisplayWidget(x, y, w, h, name), color(color) {}

    void init() override { ++initCount; }
    void display() override {
        ++displayCount;
        useViewPixels(width, height);
        drawRect(makeVec2f(0, 0), makeVec2f(float(width), float(height)), color, 0, color);
        if (slanted)
            drawSlantedShapes();
        if (!label.empty())
            drawText(labelPos, label, labelSize, 50, makeVec4f(0, 0, 0, 1));
    }
    void menuCallback(const std::string& item) override {
        chosen.push_back(item);
        rotatingWhenChosen = isInRotation();
    }
    void mousePressEvent(const MouseEvent& e) override {
        events.push_back({"press", e.pos, e.button, 0});
        DisplayWidget::mousePressEvent(e);
    }
    void mouseMoveEvent(const MouseEvent& e) override {
        events.push_back({"move", e.pos, e.button, 0});
        DisplayWidget::mouseMoveEvent(e);
    }
    void mouseReleaseEvent(const MouseEvent& e) override {
        events.push_back({"release", e.pos, e.button, 0});
        DisplayWidget::mouseReleaseEvent(e);
    }
    void wheelEvent(const float& delta, const vec2f& pos) override {
        events.push_back({"wheel", pos, 0, delta});
        DisplayWidget::wheelEvent(delta, pos);
    }
    void keyPressEvent(QKeyEvent* e) override { keys.push_back(e->key()); }
    void mouseLeaveEvent() override { events.push_back({"leave", makeVec2f(0, 0), 0, 0}); }

    int count(const std::string& kind) const {
        int n = 0;
        for (const Received& r : events)
            n += r.kind == kind;
        return n;
    }
    const Received& last() const { return events.back(); }

    // Edges that are neither horizontal nor vertical, which the multisampling smooths.
    void drawSlantedShapes() {
        glColor4f(0, 0, 0, 1);
        glBegin(GL_TRIANGLES);
        glVertex2f(10, 10);
        glVertex2f(190, 40);
        glVertex2f(60, 140);
        glEnd();
        glBegin(GL_LINES);
        for (int i = 0; i < 8; ++i) {
            glVertex2f(100, 75);
            glVertex2f(100 + 90 * std::cos(0.4f * float(i)), 75 + 70 * std::sin(0.4f * float(i)));
        }
        glEnd();
    }

    vec4f color;
    bool slanted = false;
    std::string label;  // drawn at labelPos (view pixels) when not empty
    vec2f labelPos = makeVec2f(0, 0);
    float labelSize = 12;
    int initCount = 0;
    int displayCount = 0;
    std::vector<Received> events;
    std::vector<int> keys;
    std::vector<std::string> chosen;
    bool rotatingWhenChosen = false;
};

struct TextCall {
    vec2f pos;
    std::string text;
};

class RecordingViewport : public ViewportWidget {
public:
    RecordingViewport() : ViewportWidget(nullptr) {}
    void drawText(const vec2f& pos, const std::string& text, const float& size, const float& weight,
                  const vec4f& color) override {
        texts.push_back({pos, text});
        if (renderTexts)
            ViewportWidget::drawText(pos, text, size, weight, color);
    }
    // The colour of a frame pixel (origin at the bottom left), read before the buffers swap.
    QColor framePixel(int x, int y) const { return lastFrame.pixelColor(x, kHeight - 1 - y); }

    std::vector<TextCall> texts;
    bool renderTexts = false;

protected:
    void paintGL() override {
        ViewportWidget::paintGL();
        std::vector<unsigned char> rgba(size_t(width()) * size_t(height()) * 4);
        glReadPixels(0, 0, width(), height(), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        lastFrame = QImage(rgba.data(), width(), height(), QImage::Format_RGBA8888).mirrored();
    }

private:
    QImage lastFrame;
};

// Three views: A below B on the left (sharing the edge y = 150), C on the right, and a strip at
// the right edge that belongs to no view. B is added first, so it holds the keys at the start.
class ViewportTest : public ::testing::Test {
protected:
    void SetUp() override {
        viewport = std::make_unique<RecordingViewport>();
        viewport->resize(kWidth, kHeight);
        a = std::make_unique<RecordingView>(0, 0, 200, 150, "A");
        b = std::make_unique<RecordingView>(0, 150, 200, 150, "B", makeVec4f(0, 1, 0, 1));
        c = std::make_unique<RecordingView>(200, 0, 150, 300, "C", makeVec4f(0, 0, 1, 1));
        viewport->addChild(b.get(), "B");
        viewport->addChild(a.get(), "A");
        viewport->addChild(c.get(), "C");
        viewport->setMenuRunner([this](QMenu* menu, const QPoint&) {
            ++menusShown;
            shownTexts.clear();
            for (QAction* action : menu->actions())
                shownTexts.push_back(action->isSeparator() ? "\n" : action->text().toStdString());
            if (!menuChoice.empty()) {
                for (QAction* action : menu->actions())
                    if (action->text().toStdString() == menuChoice)
                        action->trigger();
            }
        });
    }

    void show() {
        viewport->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewport.get()));
        viewport->updateGL();
    }

    // Positions in viewport pixels with the origin at the bottom left, as the views see them.
    void mouse(QEvent::Type type, float x, float y, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(x, kHeight - y), button, held, Qt::NoModifier);
        QApplication::sendEvent(viewport.get(), &event);
    }
    void press(float x, float y, Qt::MouseButton button) {
        mouse(QEvent::MouseButtonPress, x, y, button, button);
    }
    void move(float x, float y, Qt::MouseButtons held = Qt::NoButton) {
        mouse(QEvent::MouseMove, x, y, Qt::NoButton, held);
    }
    void release(float x, float y, Qt::MouseButton button) {
        mouse(QEvent::MouseButtonRelease, x, y, button, Qt::NoButton);
    }
    void wheel(float x, float y, int delta, Qt::MouseButtons held = Qt::NoButton) {
        QPointF pos(x, kHeight - y);
        QWheelEvent event(pos, viewport->mapToGlobal(pos.toPoint()), QPoint(), QPoint(0, delta), held,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport.get(), &event);
    }
    void leaveViewport() {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(viewport.get(), &leave);
    }
    void key(QEvent::Type type, int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(type, code, modifiers);
        QApplication::sendEvent(viewport.get(), &event);
    }
    // Control, then S, as the keyboard gives them: the window's shortcuts see them, which they do
    // only in the active window. Control stays held.
    void pressCtrlS() {
        if (!viewport->isActiveWindow()) {
            show();
            viewport->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(viewport.get()));
        }
        QTest::keyPress(viewport.get(), Qt::Key_S, Qt::ControlModifier);
    }

    std::unique_ptr<RecordingViewport> viewport;
    std::unique_ptr<RecordingView> a, b, c;
    int menusShown = 0;
    std::vector<std::string> shownTexts;
    std::string menuChoice;
};

}  // namespace

TEST_F(ViewportTest, HostingCallsInitOnceAndRefusesADuplicateName) {
    EXPECT_EQ(a->initCount, 1);
    RecordingView other(0, 0, 10, 10, "A.Other");
    MessageCapture output;
    EXPECT_FALSE(viewport->addChild(&other, "A"));
    EXPECT_EQ(output.take(), "Err: adding an existing display widget: A.\n");
    EXPECT_EQ(viewport->getChild("A"), a.get());
    EXPECT_EQ(other.initCount, 0);
}

TEST_F(ViewportTest, InitializationLoadsGlewAndAnnouncesItself) {
    int announced = 0;
    QObject::connect(viewport.get(), &ViewportWidget::finishInit, [&] { ++announced; });
    show();
    EXPECT_EQ(announced, 1);
    EXPECT_NE(glCreateShader, nullptr);
    EXPECT_EQ(a->initCount, 2);  // views hosted before the context exist are initialised again
}

TEST_F(ViewportTest, PressGoesToTheFirstViewByNameOnSharedEdges) {
    press(50, 150, Qt::LeftButton);  // edge shared by A and B
    ASSERT_EQ(a->count("press"), 1);
    EXPECT_EQ(b->count("press"), 0);
    EXPECT_FLOAT_EQ(a->last().pos.y, 150.0f);
    EXPECT_EQ(a->last().button, 1);
    release(50, 150, Qt::LeftButton);

    press(200, 100, Qt::MiddleButton);  // edge shared by A and C
    EXPECT_EQ(a->count("press"), 2);
    EXPECT_EQ(a->last().button, 2);
    release(200, 100, Qt::MiddleButton);

    press(250, 280, Qt::RightButton);
    ASSERT_EQ(c->count("press"), 1);
    EXPECT_FLOAT_EQ(c->last().pos.x, 50.0f);  // local to C
    EXPECT_FLOAT_EQ(c->last().pos.y, 280.0f);
    EXPECT_EQ(c->last().button, 3);
    EXPECT_EQ(c->getPreviousMouseEvent().button, 3);
}

TEST_F(ViewportTest, TopRowIsHeightAndOtherButtonsAreZero) {
    mouse(QEvent::MouseButtonPress, 10, kHeight, Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(b->count("press"), 1);
    EXPECT_FLOAT_EQ(b->last().pos.y, 150.0f);  // y = 300 in the viewport, local to B
    release(10, 300, Qt::LeftButton);
    mouse(QEvent::MouseButtonPress, 10, 10, Qt::BackButton, Qt::BackButton);
    EXPECT_EQ(a->last().button, 0);
}

TEST_F(ViewportTest, DragLeavingTheViewStaysWithItUntilRelease) {
    press(50, 200, Qt::LeftButton);  // in B
    move(300, 50, Qt::LeftButton);   // over C
    ASSERT_EQ(b->count("move"), 1);
    EXPECT_EQ(c->count("move"), 0);
    EXPECT_FLOAT_EQ(b->last().pos.x, 300.0f);
    EXPECT_FLOAT_EQ(b->last().pos.y, -100.0f);
    EXPECT_EQ(b->last().button, 0);
    release(300, 50, Qt::LeftButton);
    EXPECT_EQ(b->count("release"), 1);
    EXPECT_EQ(c->count("release"), 0);

    move(300, 60);  // nothing held: the view under the cursor
    EXPECT_EQ(c->count("move"), 1);
    EXPECT_FLOAT_EQ(c->last().pos.x, 100.0f);
    move(390, 60);  // over no view
    EXPECT_EQ(c->count("move") + b->count("move") + a->count("move"), 2);
}

// A view hears that the pointer left once the pointer is neither over it nor held by it: a drag
// or a wheel turn begun in a view keeps the pointer there until its release, and leaving the
// viewport lets go of both the view under the pointer and the one holding it.
TEST_F(ViewportTest, AViewHearsThePointerLeaveOnceItNeitherHasNorHoldsIt) {
    auto leaves = [this] {
        return std::vector<int>{a->count("leave"), b->count("leave"), c->count("leave")};
    };
    move(50, 50);   // over A
    move(60, 60);   // still over A
    move(50, 200);  // over B
    EXPECT_EQ(leaves(), (std::vector<int>{1, 0, 0}));

    press(50, 200, Qt::LeftButton);
    move(300, 50, Qt::LeftButton);  // B's drag over C
    EXPECT_EQ(leaves(), (std::vector<int>{1, 0, 0}));
    release(300, 50, Qt::LeftButton);
    EXPECT_EQ(leaves(), (std::vector<int>{1, 1, 0}));

    move(50, 50);  // over A
    wheel(50, 50, 120);
    move(300, 50);  // A holds the pointer: the move goes to A
    EXPECT_EQ(leaves(), (std::vector<int>{1, 1, 1}));
    leaveViewport();
    EXPECT_EQ(leaves(), (std::vector<int>{2, 1, 2}));
    // A still holds the pointer for the moves to come, but it has heard that it left.
    wheel(300, 50, 120);  // C takes it over
    EXPECT_EQ(leaves(), (std::vector<int>{2, 1, 2}));
    press(300, 50, Qt::LeftButton);
    release(300, 50, Qt::LeftButton);
    move(50, 50);  // over A: the pointer is back
    EXPECT_EQ(leaves(), (std::vector<int>{2, 1, 3}));
    leaveViewport();
    EXPECT_EQ(leaves(), (std::vector<int>{3, 1, 3}));
}

// The pointer may leave the viewport while a view's menu runs inside its release: the view hears it
// then, and not once more when the release is done.
TEST_F(ViewportTest, AViewLeftDuringItsMenuHearsItOnce) {
    a->addMenuItem("First", true, makeVec4f(0, 0, 0, 0));
    viewport->setMenuRunner([this](QMenu*, const QPoint&) {
        ++menusShown;
        leaveViewport();
    });
    move(50, 50);
    press(50, 50, Qt::RightButton);
    release(50, 50, Qt::RightButton);
    ASSERT_EQ(menusShown, 1);
    EXPECT_EQ(a->count("leave"), 1);
    move(300, 50);  // the pointer comes back over C
    EXPECT_EQ(a->count("leave"), 1);
}

TEST_F(ViewportTest, RightClickOpensTheMenuButARightDragDoesNot) {
    a->addMenuItem("First", true, makeVec4f(0, 0, 0, 0));
    a->addMenuItem("\n", true, makeVec4f(0, 0, 0, 0));
    a->addMenuItem("Second", false, makeVec4f(1, 0, 0, 1));
    menuChoice = "First";

    press(50, 50, Qt::RightButton);
    move(50, 50, Qt::RightButton);  // even a move that goes nowhere counts as rotating
    release(50, 50, Qt::RightButton);
    EXPECT_EQ(menusShown, 0);
    EXPECT_FALSE(a->isInRotation());
    EXPECT_EQ(a->getPreviousMouseEvent().button, 0);

    press(50, 50, Qt::RightButton);
    release(50, 50, Qt::RightButton);
    ASSERT_EQ(menusShown, 1);
    EXPECT_EQ(shownTexts, std::vector<std::string>({"First", "\n", "Second"}));
    ASSERT_EQ(a->chosen, std::vector<std::string>({"First"}));

    press(50, 50, Qt::LeftButton);
    release(50, 50, Qt::LeftButton);
    EXPECT_EQ(menusShown, 1);  // only the right button

    press(250, 50, Qt::RightButton);  // C has no entries
    release(250, 50, Qt::RightButton);
    EXPECT_EQ(menusShown, 1);
}

TEST_F(ViewportTest, MenuEntriesCarryEnabledFlagAndColourSwatch) {
    a->addMenuItem("Plain", true, makeVec4f(0, 0, 0, 0));
    a->addMenuItem("Grey", false, makeVec4f(0.5f, 0.5f, 0.5f, 1));
    bool checked = false;
    viewport->setMenuRunner([&](QMenu* menu, const QPoint&) {
        QList<QAction*> actions = menu->actions();
        ASSERT_EQ(actions.size(), 2);
        EXPECT_TRUE(actions[0]->isEnabled());
        EXPECT_TRUE(actions[0]->icon().isNull());
        EXPECT_FALSE(actions[1]->isEnabled());
        QImage swatch = actions[1]->icon().pixmap(20, 20).toImage();
        EXPECT_EQ(swatch.pixelColor(10, 10), QColor(127, 127, 127));
        checked = true;
    });
    press(50, 50, Qt::RightButton);
    release(50, 50, Qt::RightButton);
    EXPECT_TRUE(checked);
}

TEST_F(ViewportTest, WheelGoesToTheViewUnderTheCursorAndHoldsItUntilRelease) {
    wheel(300, 100, 120);
    ASSERT_EQ(c->count("wheel"), 1);
    EXPECT_FLOAT_EQ(c->last().delta, 120.0f);
    EXPECT_FLOAT_EQ(c->last().pos.x, 100.0f);  // local to C
    EXPECT_FLOAT_EQ(c->getCameraDistance(), 120.0f);

    move(50, 50);  // over A, but the wheeled view holds the mouse
    EXPECT_EQ(a->count("move"), 0);
    EXPECT_EQ(c->count("move"), 1);
    EXPECT_FLOAT_EQ(c->last().pos.x, -150.0f);

    release(50, 50, Qt::LeftButton);
    EXPECT_EQ(c->count("release"), 1);
    move(50, 50);
    EXPECT_EQ(a->count("move"), 1);

    wheel(390, 100, -120);  // outside every view: the last hovered view
    EXPECT_EQ(a->count("wheel"), 1);
    EXPECT_FLOAT_EQ(a->last().pos.x, 390.0f);
}

TEST_F(ViewportTest, WheelDuringADragLeavesTheReleaseWithTheDraggedView) {
    press(50, 50, Qt::LeftButton);  // A
    wheel(300, 100, 120, Qt::LeftButton);
    EXPECT_EQ(c->count("wheel"), 1);
    move(300, 100, Qt::LeftButton);
    release(300, 100, Qt::LeftButton);
    EXPECT_EQ(a->count("move"), 1);
    EXPECT_EQ(a->count("release"), 1);
    EXPECT_EQ(c->count("release"), 0);
}

TEST_F(ViewportTest, KeysGoToTheFirstViewUntilAPressMovesThem) {
    key(QEvent::KeyPress, Qt::Key_K);
    EXPECT_EQ(b->keys, std::vector<int>({Qt::Key_K}));

    press(50, 50, Qt::LeftButton);
    release(50, 50, Qt::LeftButton);
    key(QEvent::KeyPress, Qt::Key_L);
    EXPECT_EQ(a->keys, std::vector<int>({Qt::Key_L}));

    press(390, 50, Qt::LeftButton);  // outside every view
    release(390, 50, Qt::LeftButton);
    key(QEvent::KeyPress, Qt::Key_M);
    EXPECT_EQ(a->keys.size() + b->keys.size() + c->keys.size(), 2u);
}

TEST_F(ViewportTest, ControlBlocksKeysAndNeverSticks) {
    int asked = 0;
    viewport->setFileNameAsker([&](QWidget*) {
        ++asked;
        return QString();
    });
    key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(viewport->isCtrlPressed());
    EXPECT_TRUE(b->isCtrlPressed());
    key(QEvent::KeyPress, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(b->keys.empty());
    EXPECT_EQ(asked, 0);

    pressCtrlS();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(b->keys.empty());
    // The dialog took the Control release: the flag must not stay set.
    EXPECT_FALSE(viewport->isCtrlPressed());
    key(QEvent::KeyPress, Qt::Key_K);
    EXPECT_EQ(b->keys, std::vector<int>({Qt::Key_K}));

    key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(viewport.get(), &focusOut);
    EXPECT_FALSE(viewport->isCtrlPressed());

    key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    key(QEvent::KeyRelease, Qt::Key_Control);
    EXPECT_FALSE(viewport->isCtrlPressed());
    key(QEvent::KeyPress, Qt::Key_S);  // S alone is an ordinary key
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(b->keys.size(), 2u);
}

TEST_F(ViewportTest, RedrawWaitsForTheFirstPaintAndHonoursPause) {
    a->redraw();
    EXPECT_FALSE(viewport->isReady());
    EXPECT_EQ(a->displayCount, 0);

    show();
    ASSERT_TRUE(viewport->isReady());
    int before = a->displayCount;
    a->redraw();
    EXPECT_EQ(a->displayCount, before + 1);

    viewport->pauseUpdateGL();
    a->redraw();
    EXPECT_EQ(a->displayCount, before + 1);
    viewport->resumeUpdateGL();
    EXPECT_EQ(a->displayCount, before + 1);  // resuming does not paint by itself
    a->redraw();
    EXPECT_EQ(a->displayCount, before + 2);

    viewport->pauseUpdateGL();
    viewport->updateGL();  // a forced repaint paints and opens the gate again
    EXPECT_EQ(a->displayCount, before + 3);
    EXPECT_TRUE(viewport->isReady());
}

// View C's colour changes behind the viewport's back, then something happens and the viewport
// paints: C must be drawn again exactly when that something may have changed it, and otherwise its
// picture from the last frame is copied back unchanged.
TEST_F(ViewportTest, AFrameDrawsAgainOnlyTheViewsThatMayHaveChanged) {
    DataManager::sharedManager()->createInt("ViewportTest.Setting", 0, 10, 0, nullptr, true);
    show();
    struct Case {
        const char* happening;
        std::function<void()> happen;
        bool othersDrawn;  // A and B as well as C
        bool cDrawn = true;
    };
    const Case cases[] = {
        {"A asks for a repaint", [] {}, false, false},
        {"the window system asks for the frame again", [&] { viewport->repaint(); }, false, false},
        {"C asks for a repaint", [&] { c->redraw(); }, false},
        {"a press and release in C",
         [&] { press(275, 150, Qt::LeftButton), release(275, 150, Qt::LeftButton); }, false},
        {"a wheel turn over C", [&] { wheel(275, 150, 120); }, false},
        {"a menu choice of C",
         [&] {
             c->addMenuItem("Pick", true, makeVec4f(0, 0, 0, 0)), menuChoice = "Pick";
             press(275, 150, Qt::RightButton), release(275, 150, Qt::RightButton);
             c->clearMenuItem(), menuChoice.clear();
         },
         false},
        {"C's camera moves with A's",
         [&] {
             viewport->linkTranslation("A", "C");
             *a->getTranslationRef() = makeVec2f(5, 5);
         },
         false},
        {"C's rectangle moves", [&] { c->setGeometry(201, 0, 150, 300); }, false},
        {"a registry item is set",
         [] { DataManager::sharedManager()->setIntValue("ViewportTest.Setting", 3); }, true},
        {"all views are marked changed", [&] { viewport->markAllViewsChanged(); }, true},
        {"someone repaints the viewport", [&] { viewport->updateGL(); }, true},
    };
    int shade = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.happening);
        const int aBefore = a->displayCount, bBefore = b->displayCount;
        a->redraw();  // C unchanged: its picture is copied back
        const int cBefore = c->displayCount;
        const QColor shown = viewport->framePixel(275, 150);
        c->color = makeVec4f(0, float(++shade) / 16.0f, 1, 1);

        test.happen();
        a->redraw();

        EXPECT_EQ(c->displayCount > cBefore, test.cDrawn);
        EXPECT_EQ(viewport->framePixel(275, 150),
                  test.cDrawn ? QColor(0, int(std::lround(255.0 * shade / 16.0)), 255) : shown);
        EXPECT_GT(a->displayCount, aBefore + 1);
        EXPECT_EQ(b->displayCount > bBefore, test.othersDrawn);
        EXPECT_EQ(viewport->framePixel(100, 225), QColor(0, 255, 0));  // B, drawn or copied
    }

    // The tests' check, which draws every frame again in full, names a picture that went stale.
    viewport->setPictureCheck(true);
    a->redraw();
    EXPECT_EQ(viewport->getStalePictures(), std::vector<std::string>());
    c->color = makeVec4f(1, 1, 0, 1);
    a->redraw();
    EXPECT_EQ(viewport->getStalePictures(), std::vector<std::string>({"C"}));
    EXPECT_EQ(viewport->framePixel(275, 150), QColor(255, 255, 0));  // the fresh frame is shown
}

// C's label reaches over its left edge into B, not into A: a frame for C draws B again, whose
// picture holds C's old label, and copies A back; a frame for B draws C's label again over the new
// B and copies C back; a frame for A copies both B and C back, unless A's own text now reaches
// into them.
TEST_F(ViewportTest, ALabelOverAnEdgeTakesAlongOnlyTheViewItReaches) {
    viewport->renderTexts = true;
    c->label = "Harbour Point";
    c->labelPos = makeVec2f(-40, 220);
    show();
    a->redraw();
    struct Case {
        const char* frameFor;
        RecordingView* view;
        bool aDrawn, bDrawn, cDrawn;
    };
    const Case cases[] = {{"C", c.get(), false, true, true},
                          {"B", b.get(), false, true, false},
                          {"A", a.get(), true, false, false}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.frameFor);
        const int aBefore = a->displayCount, bBefore = b->displayCount, cBefore = c->displayCount;
        test.view->redraw();
        EXPECT_EQ(a->displayCount > aBefore, test.aDrawn);
        EXPECT_EQ(b->displayCount > bBefore, test.bDrawn);
        EXPECT_EQ(c->displayCount > cBefore, test.cDrawn);
    }

    // A label of A newly reaches into B and C: their pictures would cover it, so all are drawn.
    a->label = "Harbour Point";
    a->labelPos = makeVec2f(150, 146);
    const int bBefore = b->displayCount, cBefore = c->displayCount;
    a->redraw();
    EXPECT_GT(b->displayCount, bBefore);
    EXPECT_GT(c->displayCount, cBefore);
    a->label.clear();
    a->redraw();

    // The label moves: the frame for C, with A copied back, looks as if every view were drawn; so
    // does a frame for B in a new colour under C's label.
    viewport->setPictureCheck(true);
    c->labelPos.y -= 2;
    c->redraw();
    EXPECT_EQ(viewport->getStalePictures(), std::vector<std::string>());
    b->color = makeVec4f(1, 1, 0, 1);
    b->redraw();
    EXPECT_EQ(viewport->getStalePictures(), std::vector<std::string>());
    EXPECT_EQ(viewport->framePixel(100, 225), QColor(255, 255, 0));

    // C's picture, kept again from a frame that drew only its label anew, holds the new B beneath
    // the label: a later frame that copies C back whole shows no trace of the old B. The check's
    // own full redraws keep no picture, or they would hide a picture kept wrong.
    b->color = makeVec4f(1, 0, 1, 1);
    b->redraw();
    EXPECT_EQ(viewport->getStalePictures(), std::vector<std::string>());
    a->redraw();
    EXPECT_EQ(viewport->getStalePictures(), std::vector<std::string>());
}

// Hidden, A has an empty rectangle and B takes its place: frames for C then leave both alone.
TEST_F(ViewportTest, AHiddenViewTakesNoNeighbourAlongInLaterFrames) {
    show();
    a->setGeometry(0, 0, 0, 0);
    b->setGeometry(0, 0, 200, 300);
    viewport->updateGL();
    const int aBefore = a->displayCount, bBefore = b->displayCount;
    for (int frame = 0; frame < 3; ++frame)
        c->redraw();
    EXPECT_EQ(a->displayCount, aBefore);
    EXPECT_EQ(b->displayCount, bBefore);
    EXPECT_EQ(viewport->framePixel(100, 75), QColor(0, 255, 0));
    EXPECT_FALSE(viewport->keepsPictureOf(a.get()));
}

// C's label reaches into B; once C is removed, B is shown without it and C's picture is freed.
TEST_F(ViewportTest, ARemovedViewLeavesNeitherItsLabelNorItsPictureBehind) {
    viewport->renderTexts = true;
    c->label = "Harbour Point";
    c->labelPos = makeVec2f(-40, 220);
    show();
    c->redraw();
    ASSERT_NE(viewport->framePixel(185, 225), QColor(0, 255, 0));  // under the label
    ASSERT_TRUE(viewport->keepsPictureOf(c.get()));
    ASSERT_TRUE(viewport->removeChild("C"));
    EXPECT_FALSE(viewport->keepsPictureOf(c.get()));
    const int bBefore = b->displayCount;
    a->redraw();
    EXPECT_GT(b->displayCount, bBefore);
    EXPECT_EQ(viewport->framePixel(185, 225), QColor(0, 255, 0));
    viewport->setPictureCheck(true);
    a->redraw();
    EXPECT_EQ(viewport->getStalePictures(), std::vector<std::string>());
}

// C's label is so large that the text renderer draws it as outlines, whose edges land a pixel to
// one side or the other depending on the text drawn before them; A's small label changes with
// every frame. C's picture copied back is no stale picture, but a change of C that nobody
// announced still is one, be it only its label moved by a pixel.
TEST_F(ViewportTest, ALargeLabelCopiedBackIsStaleOnlyWhenItsViewChanged) {
    viewport->renderTexts = true;
    a->labelPos = makeVec2f(10, 60);
    c->label = "Bay";
    c->labelSize = 60;
    c->labelPos = makeVec2f(10, 150);
    show();
    viewport->setPictureCheck(true);
    const char* const words[] = {"Fox Park", "Harbour", "Queens", "Bronx", "SoHo", "Glen Oaks"};
    for (const char* word : words) {
        a->label = word;
        a->redraw();
    }
    EXPECT_EQ(viewport->getStalePictures(), std::vector<std::string>());

    struct Case {
        const char* change;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"C's colour", [&] { c->color = makeVec4f(1, 1, 0, 1); }},
        {"C's label moved by a pixel", [&] { c->labelPos.x += 1; }},
        {"C's label's text", [&] { c->label = "Bag"; }},
        {"shapes under C's label", [&] { c->slanted = true; }},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& test = cases[i];
        SCOPED_TRACE(test.change);
        const size_t staleBefore = viewport->getStalePictures().size();
        test.plant();
        a->label = words[i];
        a->redraw();
        const std::vector<std::string>& stale = viewport->getStalePictures();
        EXPECT_EQ(std::vector<std::string>(stale.begin() + long(staleBefore), stale.end()),
                  std::vector<std::string>({"C"}));
        c->redraw();
    }
}

TEST_F(ViewportTest, RemovingAViewForgetsEveryPointerToIt) {
    a->addMenuItem("Remove", true, makeVec4f(0, 0, 0, 0));
    press(50, 50, Qt::LeftButton);  // A holds the mouse and the keys
    EXPECT_TRUE(viewport->removeChild("A"));
    EXPECT_FALSE(viewport->removeChild("A"));
    release(50, 50, Qt::LeftButton);
    key(QEvent::KeyPress, Qt::Key_K);
    EXPECT_EQ(a->count("release"), 0);
    EXPECT_TRUE(a->keys.empty());
    press(50, 50, Qt::LeftButton);  // the rectangle now belongs to nobody
    EXPECT_EQ(a->count("press"), 1);
}

TEST_F(ViewportTest, MenuChoiceThatRemovesItsViewIsSafe) {
    class RemovingView : public RecordingView {
    public:
        RemovingView(ViewportWidget* host) : RecordingView(0, 0, 200, 150, "RemovingView"), host(host) {}
        void menuCallback(const std::string&) override { host->removeChild("Z"); }
        ViewportWidget* host;
    };
    RemovingView removing(viewport.get());
    viewport->removeChild("A");
    viewport->addChild(&removing, "Z");
    removing.addMenuItem("Go", true, makeVec4f(0, 0, 0, 0));
    menuChoice = "Go";
    press(50, 50, Qt::RightButton);
    release(50, 50, Qt::RightButton);
    EXPECT_EQ(viewport->getChild("Z"), nullptr);
}

TEST_F(ViewportTest, LinkedViewsShareTheirCamera) {
    viewport->linkCameraDistance("A", "B");
    viewport->linkRotation("A", "A");  // a self-link is a no-op
    viewport->linkTranslation("A", "missing");
    wheel(50, 50, 120);
    EXPECT_FLOAT_EQ(b->getCameraDistance(), 120.0f);
}

// By address a view takes only a camera value that a view of its own viewport holds: anything else
// is refused, changes nothing and stays its owner's.
TEST_F(ViewportTest, CameraSettersTakeOnlyValuesOfViewsOfTheirViewport) {
    b->setRotationQuatRef(a->getRotationQuat());
    b->setTranslationRef(a->getTranslationRef());
    EXPECT_EQ(b->getRotationQuat(), a->getRotationQuat());
    EXPECT_EQ(b->getTranslationRef(), a->getTranslationRef());

    RecordingView outside(0, 0, 10, 10, "Outside");
    std::unique_ptr<float> foreign(new float(7.0f));
    MessageCapture output;
    b->setCameraDistanceRef(b->getCameraDistanceRef());
    EXPECT_EQ(output.take(), "");
    const std::string refused = "Err: B: no view of its viewport holds the camera value to share.\n";
    for (float* address :
         {foreign.get(), outside.getCameraDistanceRef(), a->getRotationQuat(), (float*)nullptr}) {
        b->setCameraDistanceRef(address);
        EXPECT_EQ(output.take(), refused);
    }
    outside.setTranslationRef(a->getTranslationRef());  // a view without a viewport shares nothing
    EXPECT_EQ(output.take(), "Err: Outside: no view of its viewport holds the camera value to share.\n");

    wheel(50, 200, 120);
    EXPECT_FLOAT_EQ(b->getCameraDistance(), 120.0f);
    EXPECT_FLOAT_EQ(*foreign, 7.0f);
    EXPECT_FLOAT_EQ(outside.getCameraDistance(), 0.0f);
    EXPECT_FLOAT_EQ(a->getRotationQuat()[3], 1.0f);
    EXPECT_NE(outside.getTranslationRef(), a->getTranslationRef());
}

TEST_F(ViewportTest, TextLinesAreMovedByTheViewCornerAndSpacedByLineHeight) {
    b->drawText(makeVec2f(10, 100), "one\ntwo\n", 10, 50, makeVec4f(0, 0, 0, 1));
    ASSERT_EQ(viewport->texts.size(), 2u);
    EXPECT_EQ(viewport->texts[0].text, "one");
    EXPECT_FLOAT_EQ(viewport->texts[0].pos.x, 10.0f);
    EXPECT_FLOAT_EQ(viewport->texts[0].pos.y, 250.0f);
    EXPECT_FLOAT_EQ(viewport->texts[1].pos.y, 238.0f);

    viewport->texts.clear();
    b->drawText(makeVec2f(0, 0), "a\n\nb", 10, 50, makeVec4f(0, 0, 0, 1));
    ASSERT_EQ(viewport->texts.size(), 3u);
    EXPECT_EQ(viewport->texts[1].text, "");
    EXPECT_FLOAT_EQ(viewport->texts[2].pos.y, 150.0f - 24.0f);
    viewport->texts.clear();
    b->drawText(makeVec2f(0, 0), "", 10, 50, makeVec4f(0, 0, 0, 1));
    EXPECT_TRUE(viewport->texts.empty());
}

// Ctrl+S, with the file dialog answered through the seam and the template in a scratch directory.
class ScreenshotTest : public ViewportTest {
protected:
    void SetUp() override {
        ViewportTest::SetUp();
        scratch.emplace(fs::path(::testing::TempDir()) / "viewport_screenshot");
        viewport->setFileNameAsker([this](QWidget* parent) {
            EXPECT_EQ(parent, viewport.get());
            return answer;
        });
        viewport->setWarningShower([this](QWidget* parent, const QString& title, const QString& text) {
            EXPECT_EQ(parent, viewport.get());
            warnings.push_back(title.toStdString() + ": " + text.toStdString());
        });
        viewport->setReplaceAsker([this](QWidget* parent, const QString& title, const QString& text) {
            EXPECT_EQ(parent, viewport.get());
            questions.push_back(title.toStdString() + ": " + text.toStdString());
            return replace;
        });
    }
    void TearDown() override { scratch.reset(); }
    void ctrlS() {
        pressCtrlS();
        QTest::keyRelease(viewport.get(), Qt::Key_S, Qt::ControlModifier);
    }
    std::optional<ScratchWorkingDirectory> scratch;
    QString answer;
    std::vector<std::string> warnings;   // "title: text" of each warning shown
    std::vector<std::string> questions;  // "title: text" of each question asked before replacing a file
    bool replace = true;                 // the answer to those questions
};

namespace {
// A pixel of a 24-bit BMP, counted from the top row as a screen image is.
QRgb bmpPixel(const std::vector<unsigned char>& bytes, int width, int height, int x, int yFromTop) {
    const size_t at = 54 + size_t(height - 1 - yFromTop) * size_t(bmpRowBytes(width)) + size_t(x) * 3;
    return qRgb(bytes[at + 2], bytes[at + 1], bytes[at]);
}

// The system's words for why a file cannot be created at path; empty when it can.
std::string causeOfCreating(const char* path) {
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        return std::strerror(errno);
    ::close(fd);
    ::unlink(path);
    return std::string();
}
}  // namespace

TEST_F(ScreenshotTest, SavesTheWholeViewportAsA24BitBMP) {
    writeFile("dummy.bmp", templateBytes());
    show();
    answer = "shot.bmp";
    ctrlS();

    std::vector<unsigned char> bytes = readAll("shot.bmp");
    const int rowBytes = bmpRowBytes(kWidth);
    ASSERT_EQ(rowBytes, 1204);
    ASSERT_EQ(bytes.size(), size_t(54 + rowBytes * kHeight));
    EXPECT_EQ(le32(bytes, 2), uint32_t(bytes.size()));
    EXPECT_EQ(le32(bytes, 18), uint32_t(kWidth));
    EXPECT_EQ(le32(bytes, 22), uint32_t(kHeight));
    EXPECT_EQ(le32(bytes, 34), uint32_t(rowBytes * kHeight));

    auto pixel = [&](int x, int y) {  // blue, green, red; rows bottom-up
        size_t at = 54 + size_t(y) * rowBytes + size_t(x) * 3;
        return std::vector<int>({bytes[at], bytes[at + 1], bytes[at + 2]});
    };
    EXPECT_EQ(pixel(100, 75), std::vector<int>({0, 0, 255}));       // A, red
    EXPECT_EQ(pixel(100, 225), std::vector<int>({0, 255, 0}));      // B, green
    EXPECT_EQ(pixel(275, 150), std::vector<int>({255, 0, 0}));      // C, blue
    EXPECT_EQ(pixel(390, 150), std::vector<int>({255, 255, 255}));  // no view: the clear colour
    for (int y = 0; y < kHeight; ++y)
        ASSERT_EQ(bytes[54 + size_t(y) * rowBytes + 1203], 0) << "padding of row " << y;
}

TEST_F(ScreenshotTest, ANameWithoutSuffixIsSavedWithTheBMPSuffix) {
    writeFile("dummy.bmp", templateBytes());
    fs::create_directory("old.shots");
    show();
    const size_t imageBytes = size_t(54 + bmpRowBytes(kWidth) * kHeight);
    struct Case {
        const char* typed;
        const char* saved;
    };
    const Case cases[] = {{"shot1", "shot1.bmp"},
                          {"old.shots/shot2", "old.shots/shot2.bmp"},  // a dot in the folder only
                          {"shot3.bmp", "shot3.bmp"},
                          {"shot4.BMP", "shot4.BMP"},
                          {"shot5.png", "shot5.png"}};  // a suffix of its own is kept as typed
    for (const Case& c : cases) {
        answer = c.typed;
        ctrlS();
        std::error_code missing;
        EXPECT_EQ(fs::file_size(c.saved, missing), imageBytes) << c.typed << " saved as " << c.saved;
    }
    EXPECT_FALSE(fs::exists("shot1"));
    EXPECT_FALSE(fs::exists("old.shots/shot2"));

    answer = "dummy";  // becomes the template's own name, which is never overwritten
    MessageCapture output;
    EXPECT_FALSE(viewport->saveImage());
    EXPECT_EQ(output.take(),
              "can't write file \"dummy.bmp\": it is the image template, which is never overwritten\n");
    EXPECT_EQ(readAll("dummy.bmp"), templateBytes());
}

// The dialog asks before it returns the name of a file that exists, but the suffix comes after it
// closed: a file of the suffixed name is replaced only after a yes.
TEST_F(ScreenshotTest, AFileTheDialogDidNotNameIsReplacedOnlyAfterAYes) {
    writeFile("dummy.bmp", templateBytes());
    const std::vector<unsigned char> old = {'o', 'l', 'd'};
    writeFile("old.bmp", old);
    show();
    const std::string question = "Save Image: \"old.bmp\" already exists.\nDo you want to replace it?";
    MessageCapture output;
    answer = "old";
    replace = false;
    ctrlS();
    EXPECT_EQ(questions, std::vector<std::string>({question}));
    EXPECT_EQ(readAll("old.bmp"), old);
    EXPECT_EQ(output.take(), "");
    EXPECT_TRUE(warnings.empty());

    replace = true;
    ctrlS();
    EXPECT_EQ(questions, std::vector<std::string>({question, question}));
    const std::vector<unsigned char> saved = readAll("old.bmp");
    ASSERT_EQ(saved.size(), size_t(54 + bmpRowBytes(kWidth) * kHeight));
    EXPECT_EQ(bmpPixel(saved, kWidth, kHeight, 100, kHeight - 1 - 75), qRgb(255, 0, 0));  // A, red

    // A name the dialog returned itself it has asked about already.
    answer = "old.bmp";
    ctrlS();
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(output.take(), "");
}

TEST_F(ScreenshotTest, CancelWritesNothingAndSaysNothing) {
    show();
    answer = QString();
    MessageCapture output;
    ctrlS();
    EXPECT_EQ(output.take(), "");
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(fs::is_empty(scratch->dir));
}

TEST_F(ScreenshotTest, AFailedSaveNamesTheFileAndTheCauseInAWarning) {
    show();
    answer = "shot.bmp";
    const std::string noTemplate = "the image template \"" + (scratch->dir / "dummy.bmp").string() +
                                   "\" cannot be read: No such file or directory";
    MessageCapture output;
    EXPECT_FALSE(viewport->saveImage());
    EXPECT_EQ(output.take(), "can't read dummy.bmp\n");
    EXPECT_EQ(warnings,
              std::vector<std::string>(
                  {"Save Image: The image could not be saved to \"shot.bmp\": " + noTemplate + "."}));
    EXPECT_FALSE(fs::exists("shot.bmp"));

    writeFile("dummy.bmp", templateBytes());
    fs::create_directory("taken.bmp");
    struct Case {
        const char* path;
        std::string cause;
    };
    const Case cases[] = {
        {"missing/shot.bmp", "No such file or directory"},
        {"/proc/shot.bmp", causeOfCreating("/proc/shot.bmp")},  // not even for root
        {"taken.bmp", "Is a directory"},
        {"dummy.bmp", "it is the image template, which is never overwritten"},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.cause.empty()) << c.path << " can be written here";
        warnings.clear();
        answer = c.path;
        EXPECT_FALSE(viewport->saveImage()) << c.path;
        EXPECT_EQ(output.take(), "can't write file \"" + std::string(c.path) + "\": " + c.cause + "\n");
        EXPECT_EQ(warnings, std::vector<std::string>({"Save Image: The image could not be saved to \"" +
                                                      std::string(c.path) + "\": " + c.cause + "."}));
    }
    EXPECT_EQ(readAll("dummy.bmp"), templateBytes());
    EXPECT_TRUE(fs::is_empty("taken.bmp"));
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch->dir), fs::directory_iterator()), 2);
}

// On a multisampled frame the screen shows each pixel's samples averaged, which smooths every
// slanted edge; the saved image must show the same.
TEST_F(ScreenshotTest, TheSavedImageIsWhatTheScreenShows) {
    writeFile("dummy.bmp", templateBytes());
    a->slanted = true;
    show();
    answer = "shot.bmp";
    ctrlS();
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(viewport->winId()).toImage();
    const std::vector<unsigned char> bytes = readAll("shot.bmp");
    ASSERT_EQ(screen.size(), QSize(kWidth, kHeight));
    ASSERT_EQ(bytes.size(), size_t(54 + bmpRowBytes(kWidth) * kHeight));
    EXPECT_TRUE(warnings.empty());

    int differing = 0;
    std::set<QRgb> shadesOfA;  // A is red with black slanted shapes
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const QRgb saved = bmpPixel(bytes, kWidth, kHeight, x, y);
            differing += saved != screen.pixel(x, y);
            if (x < 200 && y > kHeight - 150)
                shadesOfA.insert(saved);
        }
    }
    EXPECT_EQ(differing, 0);
    // Black, red and the mixes of the smoothed edges.
    EXPECT_GE(shadesOfA.size(), 5u);
}

namespace {

// What a message box showed the user.
struct ShownBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Once the event loop turns, the modal box that is open then is read into shown and answered.
void answerTheNextBox(ShownBox& shown, std::function<void(QMessageBox*)> answer) {
    QTimer::singleShot(0, [&shown, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown.title = box->windowTitle();
        shown.text = box->text();
        shown.icon = box->icon();
        answer(box);
    });
}

}  // namespace

// Without a hook the user gets a warning box, which must not wait for an answer here.
TEST_F(ViewportTest, AFailedSaveShowsAWarningBox) {
    show();
    viewport->setFileNameAsker([](QWidget*) { return QString("no_such_folder/shot.bmp"); });
    ShownBox box;
    answerTheNextBox(box, [](QMessageBox* shown) { shown->close(); });
    MessageCapture output;
    EXPECT_FALSE(viewport->saveImage());
    QApplication::processEvents();  // the timer's turn, should no box have come
    EXPECT_EQ(box.title, "Save Image");
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_TRUE(box.text.startsWith("The image could not be saved to \"no_such_folder/shot.bmp\": "))
        << box.text.toStdString();
}

// Without a hook the user is asked in a question box, and a no keeps the file.
TEST_F(ViewportTest, ReplacingAFileTheDialogDidNotNameAsksInAQuestionBox) {
    ScratchWorkingDirectory scratch(fs::path(::testing::TempDir()) / "viewport_replace_question");
    writeFile("dummy.bmp", templateBytes());
    writeFile("old.bmp", {'o', 'l', 'd'});
    show();
    viewport->setFileNameAsker([](QWidget*) { return QString("old"); });
    ShownBox box;
    answerTheNextBox(box, [](QMessageBox* shown) { shown->button(QMessageBox::No)->click(); });
    MessageCapture output;
    EXPECT_FALSE(viewport->saveImage());
    QApplication::processEvents();
    EXPECT_EQ(box.title, "Save Image");
    EXPECT_EQ(box.icon, QMessageBox::Question);
    EXPECT_EQ(box.text, "\"old.bmp\" already exists.\nDo you want to replace it?");
    EXPECT_EQ(readAll("old.bmp"), std::vector<unsigned char>({'o', 'l', 'd'}));
    EXPECT_EQ(output.take(), "");
}

TEST_F(ViewportTest, CursorFollowsTheViewUnderTheMouse) {
    c->setCursorShape(CURSOR_OPEN_HAND);
    move(300, 100);
    EXPECT_EQ(viewport->cursor().shape(), Qt::OpenHandCursor);
    move(50, 50);
    EXPECT_EQ(viewport->cursor().shape(), Qt::ArrowCursor);
}

TEST(CursorShape, UnknownKindsAndMissingImagesGiveTheArrow) {
    EXPECT_EQ(getCursorShape(7).shape(), Qt::ArrowCursor);
    EXPECT_EQ(getCursorShape(CURSOR_CLOSED_HAND).shape(), Qt::ClosedHandCursor);
    MessageCapture output;
    QCursor pencil = getCursorShape(CURSOR_PENCIL);  // no "./Cursor/pencil.png" here
    EXPECT_EQ(output.take(), "");
    EXPECT_EQ(pencil.shape(), Qt::ArrowCursor);
}

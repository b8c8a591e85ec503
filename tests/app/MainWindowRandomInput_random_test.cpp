// A hurried user in a box: the real main window on a small generated data set receives a seeded
// random stream of clicks, drags, wheel turns, context-menu choices, Ctrl+S and panel edits, all
// through Qt's own event delivery, and the window system's own requests for the frame (another
// window laid over part of it and taken away, the window unmapped and mapped again); the window's
// invariants are checked after every event.
//
// MOXVIEW_RANDOM_SEED and MOXVIEW_RANDOM_EVENTS choose the seed (default 15) and the number of
// events (default 2000). A failure, a crash or a sanitizer report names the seed and the index of
// the event, so that the same run can be repeated.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStringList>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/QTest>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "DataItemEditWidget.h"
#include "DataManager.h"
#include "HighOrderNetwork.h"
#include "HighOrderNetworkData.h"
#include "MoxCircularDisplayWidget.h"
#include "MoxFirstOrderNetworkDisplayWidget.h"
#include "MoxSourceTargetDisplayWidget.h"
#include "MoxSubgraphDisplayWidget.h"
#include "MoxTableViewWidget.h"
#include "MoxviewMainWindow.h"
#include "StartUpDirectory.h"
#include "ViewportWidget.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

uint64_t environmentNumber(const char* name, uint64_t fallback) {
    const QByteArray text = qgetenv(name);
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok);
    return ok ? value : fallback;
}

// ---------------------------------------------------------------------------------------------
// Where the run is, for a crash or a sanitizer report: written before every event, printed by
// the handlers with async-signal-safe calls only.

char currentEvent[256] = "before the first event";

void printCurrentEvent() {
    const char prefix[] = "\nrandom input stopped at ";
    ssize_t ignored = write(STDERR_FILENO, prefix, sizeof(prefix) - 1);
    ignored = write(STDERR_FILENO, currentEvent, strlen(currentEvent));
    ignored = write(STDERR_FILENO, "\n", 1);
    (void)ignored;
}

void onFatalSignal(int signal) {
    printCurrentEvent();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void reportWhereARunDies() {
    for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL})
        std::signal(signal, onFatalSignal);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(printCurrentEvent);
#endif
}

// ---------------------------------------------------------------------------------------------
// The invariants, read from the live window and its registry.

template <typename T>
T* registered(const char* name) {
    bool ok = false;
    return reinterpret_cast<T*>(DataManager::sharedManager()->getPointerValue(name, ok));
}

class WindowInvariants {
public:
    WindowInvariants(MoxviewMainWindow& window, HighOrderNetworkData& data) : window(window), data(data) {
        std::map<int, vec2f> locations;
        data.getFONodeLocations(locations);
        for (const auto& entry : locations) {
            places.insert(entry.first);
            placeNames.insert(QString::fromStdString(data.getFONodeName(entry.first)));
        }
        for (int i = 0; i < int(data.getNodes().size()); ++i)
            nodeNames.insert(QString::fromStdString(data.getHONodeName(i)));
    }

    // Empty when every invariant holds, else what is broken.
    std::string check() const {
        std::ostringstream broken;
        checkShownNetwork(broken);
        HighOrderNetwork* shown = data.getMox();
        const int nodes = shown ? shown->getNumNodes() : 0;
        checkNodes(broken, "geographic view's selected places",
                   window.getFirstOrderView()->getSelectedNodes(), nullptr);
        checkNodes(broken, "dependency view's selected places",
                   withoutAbsentPlace(window.getSourceTargetView()->getSelectedFONodes()), nullptr);
        checkNodes(broken, "dependency view's selected nodes",
                   window.getSourceTargetView()->getSelectedHONodes(), &nodes);
        checkNodes(broken, "subgraph view's selected places", window.getSubgraphView()->getSelectedFONodes(),
                   nullptr);
        checkNodes(broken, "subgraph view's selected nodes", window.getSubgraphView()->getSelectedHONodes(),
                   &nodes);
        checkNodes(broken, "aggregation view's selected nodes", window.getCircularView()->getSelectedNodes(),
                   &nodes);
        checkTable(broken);
        return broken.str();
    }

private:
    void checkShownNetwork(std::ostringstream& broken) const {
        HighOrderNetwork* shown = data.getMox();
        if (!shown) {
            broken << "no network is shown; ";
            return;
        }
        if (shown->isDifferenceNetwork())
            return;
        for (int i = 0; i < data.getNumNetwork(); ++i)
            if (data.getNetwork(i) == shown)
                return;
        broken << "the shown network is neither a network of the data set nor a difference network; ";
    }

    // A click on an empty dependency view selects the absent place -1, which stands for no place.
    static std::vector<int> withoutAbsentPlace(const std::vector<int>& places) {
        return places == std::vector<int>{-1} ? std::vector<int>() : places;
    }

    // Ids below *count when given, else places of the data set.
    void checkNodes(std::ostringstream& broken, const char* what, const std::vector<int>& ids,
                    const int* count) const {
        for (int id : ids) {
            const bool valid = count ? id >= 0 && id < *count : places.count(id) > 0;
            if (!valid) {
                broken << what << " hold " << id << ", which is not in the shown network; ";
                return;
            }
        }
    }

    // The selection table lists places (two columns) or higher-order nodes (one column).
    void checkTable(std::ostringstream& broken) const {
        const QList<QTableWidget*> tables =
            registered<MoxTableViewWidget>("Table View.Pointer")->findChildren<QTableWidget*>();
        if (tables.isEmpty())
            return;
        const QTableWidget* selection = tables.first();
        const std::set<QString>& names = selection->columnCount() == 2 ? placeNames : nodeNames;
        for (int row = 0; row < selection->rowCount(); ++row) {
            const QTableWidgetItem* item = selection->item(row, 0);
            const QString text = item ? item->text() : QString();
            if (!names.count(text)) {
                broken << "table row " << row << " reads \"" << text.toStdString()
                       << "\", which names no place of the data set; ";
                return;
            }
        }
    }

    MoxviewMainWindow& window;
    HighOrderNetworkData& data;
    std::set<int> places;
    std::set<QString> placeNames;
    std::set<QString> nodeNames;
};

// ---------------------------------------------------------------------------------------------
// The windows the user can reach, in the order they were first shown. The toolkit's own list of
// top-level widgets follows a hash of their addresses, which changes from process to process: a
// seed that picks "the fifth field" must find the same field in every run.

class WindowsInShowOrder : public QObject {
public:
    explicit WindowsInShowOrder(QWidget* first) : shown{QPointer<QWidget>(first)} {
        qApp->installEventFilter(this);
    }

    // Those still shown, the first shown first.
    std::vector<QWidget*> visible() const {
        std::vector<QWidget*> out;
        for (const QPointer<QWidget>& window : shown)
            if (window && window->isVisible())
                out.push_back(window);
        return out;
    }

private:
    // A window shown again (the main window mapped again) keeps its place.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        QWidget* widget = static_cast<QWidget*>(watched);
        if (!widget->isWindow() || std::find(shown.begin(), shown.end(), widget) != shown.end())
            return false;
        // Menus come and go with every right click.
        shown.erase(
            std::remove_if(shown.begin(), shown.end(), [](const QPointer<QWidget>& w) { return w.isNull(); }),
            shown.end());
        shown.emplace_back(widget);
        return false;
    }

    std::vector<QPointer<QWidget>> shown;
};

// ---------------------------------------------------------------------------------------------
// The random user.

class RandomUser : public QObject {
public:
    RandomUser(MoxviewMainWindow& window, uint64_t seed)
        : window(window), viewport(window.getViewport()), windows(&window), random(seed) {
        viewport->installEventFilter(this);
    }

    // Performs one random action; returns what it did.
    std::string act() {
        description.str("");
        if (QWidget* popup = QApplication::activePopupWidget())
            answerPopup(popup);
        else
            actOnWindow();
        settle();
        return description.str();
    }

    const std::map<std::string, int>& getCounts() const { return counts; }

private:
    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(random); }
    template <typename T>
    const T& pick(const std::vector<T>& items) {
        return items[size_t(uniform(0, int(items.size()) - 1))];
    }
    void count(const std::string& kind) {
        ++counts[kind];
        description << kind;
    }

    void actOnWindow() {
        const int kind = uniform(0, 99);
        if (kind < 22)
            click();
        else if (kind < 36)
            drag();
        else if (kind < 44)
            turnWheel();
        else if (kind < 50)
            hover();
        else if (kind < 58)
            useTimeSlider();
        else if (kind < 60)
            saveWithDialogDismissed();
        else if (kind < 81)
            editPanel();
        else if (kind < 83)
            coverPartOfTheWindow();
        else if (kind < 84)
            unmapAndMapTheWindow();
        else if (kind < 92)
            clickTableRow();
        else if (kind < 95)
            typeIntoViewport();
        else
            letAnimationRun();
    }

    // --- Points ---------------------------------------------------------------------------

    // A view's lower-left corner and size in viewport pixels (origin bottom left).
    static QRect viewRect(const DisplayWidget* view) {
        return QRect(view->getPosition().x, view->getPosition().y, view->getSize().x, view->getSize().y);
    }
    // A view-local point (origin bottom left) as a point of the viewport widget.
    QPoint widgetPoint(const DisplayWidget* view, const vec2f& local) const {
        return QPoint(int(view->getPosition().x + local.x),
                      viewport->height() - int(view->getPosition().y + local.y));
    }

    std::vector<DisplayWidget*> views() const {
        return {window.getFirstOrderView(), window.getSubgraphView(), window.getSourceTargetView(),
                window.getCircularView()};
    }

    // Mostly a point on something that reacts (a node, a sector, the slider), else anywhere in the
    // viewport, now and then just outside it.
    QPoint viewportPoint() {
        const int kind = uniform(0, 9);
        if (kind < 4)
            return targetPoint();
        if (kind < 9)
            return randomPoint(0, viewport->width() - 1, 0, viewport->height() - 1);
        return randomPoint(-40, viewport->width() + 40, -40, viewport->height() + 40);
    }

    QPoint targetPoint() {
        switch (uniform(0, 3)) {
            case 0: {
                MoxSubgraphDisplayWidget* subgraph = window.getSubgraphView();
                const int n = int(subgraph->getPositions().size());
                if (n > 0)
                    return jitter(widgetPoint(subgraph, subgraph->getNodeScreenPos(uniform(0, n - 1))));
                break;
            }
            case 1: {
                MoxSourceTargetDisplayWidget* st = window.getSourceTargetView();
                std::vector<vec2f> points = st->getNodePositions();
                points.insert(points.end(), st->getTargetPositions().begin(), st->getTargetPositions().end());
                if (!points.empty())
                    return jitter(widgetPoint(st, pick(points)));
                break;
            }
            case 2: {
                MoxCircularDisplayWidget* circular = window.getCircularView();
                const float angle = float(uniform(0, 6283)) / 1000.0f;
                const float r = circular->getRadius() + float(uniform(-3, 5)) * circular->getRingWidth();
                return widgetPoint(
                    circular, 0.5f * makeVec2f(float(circular->getSize().x), float(circular->getSize().y)) +
                                  makeVec2f(r * std::sin(angle), r * std::cos(angle)));
            }
            default:
                break;
        }
        const QRect r = viewRect(pick(views()));
        const QPoint p = randomPoint(r.left(), r.right() + 1, r.top(), r.bottom() + 1);
        return QPoint(p.x(), viewport->height() - p.y());
    }

    // Arguments are drawn one after the other, so that a seed gives the same run with any compiler.
    QPoint randomPoint(int left, int right, int bottom, int top) {
        const int x = uniform(left, right);
        return QPoint(x, uniform(bottom, top));
    }
    QPoint jitter(const QPoint& p) { return p + randomPoint(-3, 3, -3, 3); }

    Qt::MouseButton anyButton() {
        static const std::vector<Qt::MouseButton> buttons{Qt::LeftButton, Qt::MiddleButton, Qt::RightButton};
        return pick(buttons);
    }

    QWindow* windowHandle() const { return window.windowHandle(); }
    QPoint inWindow(const QPoint& viewportPoint) const { return viewport->mapTo(&window, viewportPoint); }

    // --- Viewport actions -----------------------------------------------------------------

    void click() {
        const Qt::MouseButton button = anyButton();
        const QPoint at = viewportPoint();
        count(button == Qt::RightButton  ? "right click"
              : button == Qt::LeftButton ? "left click"
                                         : "middle click");
        description << " at (" << at.x() << ", " << at.y() << ")";
        press(button, at);
        release(button, at);
    }

    void drag() {
        const Qt::MouseButton button = anyButton();
        QPoint at = viewportPoint();
        count(button == Qt::RightButton  ? "right drag"
              : button == Qt::LeftButton ? "left drag"
                                         : "middle drag");
        description << " from (" << at.x() << ", " << at.y() << ")";
        press(button, at);
        const int moves = uniform(1, 6);
        for (int i = 0; i < moves; ++i) {
            at += randomPoint(-120, 120, -120, 120);
            QTest::mouseMove(windowHandle(), inWindow(at));
        }
        description << " to (" << at.x() << ", " << at.y() << ")";
        release(button, at);
    }

    void press(Qt::MouseButton button, const QPoint& at) {
        QTest::mousePress(windowHandle(), button, Qt::NoModifier, inWindow(at));
    }

    // A right release may open a context menu: it is answered from inside its modal loop.
    void release(Qt::MouseButton button, const QPoint& at, int menuChoice = -2) {
        if (button == Qt::RightButton)
            armMenuAnswer(menuChoice == -2 ? uniform(-1, 3) : menuChoice);
        QTest::mouseRelease(windowHandle(), button, Qt::NoModifier, inWindow(at));
        answerToken++;
    }

    void turnWheel() {
        const QPoint at = viewportPoint();
        int delta = 120 * uniform(-3, 3);
        if (chance(0.2))
            delta += uniform(-60, 60);
        count("wheel");
        description << " " << delta << " at (" << at.x() << ", " << at.y() << ")";
        QWheelEvent wheel(QPointF(at), QPointF(viewport->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }

    void hover() {
        count("hover");
        const int moves = uniform(1, 4);
        for (int i = 0; i < moves; ++i)
            QTest::mouseMove(windowHandle(), inWindow(viewportPoint()));
    }

    // The top band of the subgraph view: drag to another network, or right-click for its menu,
    // whose first entry is "Compare Network".
    void useTimeSlider() {
        MoxSubgraphDisplayWidget* subgraph = window.getSubgraphView();
        const float top = float(subgraph->getSize().y);
        auto sliderPoint = [&] {
            const QPoint p = randomPoint(0, subgraph->getSize().x, 2, 78);
            return widgetPoint(subgraph, makeVec2f(float(p.x()), top - float(p.y())));
        };
        const QPoint from = sliderPoint();
        if (chance(0.5)) {
            const QPoint to = sliderPoint();
            count("time slider drag");
            description << " from x " << from.x() << " to x " << to.x();
            press(Qt::LeftButton, from);
            QTest::mouseMove(windowHandle(), inWindow((from + to) / 2));
            QTest::mouseMove(windowHandle(), inWindow(to));
            release(Qt::LeftButton, to);
        } else {
            count("time slider menu");
            description << " at x " << from.x();
            press(Qt::RightButton, from);
            release(Qt::RightButton, from, chance(0.75) ? 0 : uniform(-1, 2));
        }
    }

    void saveWithDialogDismissed() {
        count("ctrl+s");
        armDialogDismissal();
        QTest::keyPress(viewport, Qt::Key_Control);
        QTest::keyClick(viewport, Qt::Key_S, Qt::ControlModifier);
        QTest::keyRelease(viewport, Qt::Key_Control);
        answerToken++;
    }

    void typeIntoViewport() {
        static const std::vector<Qt::Key> keys{Qt::Key_A,      Qt::Key_S,    Qt::Key_Space, Qt::Key_Escape,
                                               Qt::Key_Delete, Qt::Key_Left, Qt::Key_Plus,  Qt::Key_1};
        const Qt::Key key = pick(keys);
        count("key");
        description << " " << int(key);
        QTest::keyClick(viewport, key);
    }

    // --- The window system ------------------------------------------------------------------

    // Another window over a part of the viewport, then taken away: the window system asks for the
    // uncovered part again, and the viewport answers from its kept pictures.
    void coverPartOfTheWindow() {
        const QPoint corner = randomPoint(-40, viewport->width() - 20, -40, viewport->height() - 20);
        const QSize size(uniform(20, 500), uniform(20, 500));
        count("cover");
        description << " " << size.width() << "x" << size.height() << " at (" << corner.x() << ", "
                    << corner.y() << ")";
        QWidget cover(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        cover.setAttribute(Qt::WA_ShowWithoutActivating);
        cover.setGeometry(QRect(viewport->mapToGlobal(corner), size));
        cover.show();
        if (!QTest::qWaitForWindowExposed(&cover))
            return;
        const int paintsBefore = viewportPaints;
        cover.hide();
        waitForViewportPaint(paintsBefore);
    }

    void unmapAndMapTheWindow() {
        count("unmap and map");
        window.hide();
        settle();
        const int paintsBefore = viewportPaints;
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        waitForViewportPaint(paintsBefore);
        window.activateWindow();
    }

    // The window system's requests reach the viewport as paint events.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == viewport && event->type() == QEvent::Paint)
            ++viewportPaints;
        return false;
    }
    void waitForViewportPaint(int paintsBefore) {
        if (!QTest::qWaitFor([&] { return viewportPaints > paintsBefore; }, 1000))
            ++counts["no repaint asked for"];
    }

    void letAnimationRun() {
        const int ms = uniform(20, 250);
        count("wait");
        description << " " << ms << " ms";
        QTest::qWait(ms);
    }

    // --- Panels and table -----------------------------------------------------------------

    // Every editor widget of the parameter panels, the side panels and any panel window a view
    // opened.
    template <typename W>
    std::vector<W*> panelWidgets() const {
        std::vector<W*> out;
        for (QWidget* top : windows.visible()) {
            for (DataItemEditWidget* row : top->findChildren<DataItemEditWidget*>())
                for (W* w : row->findChildren<W*>())
                    if (w->isVisible() && w->isEnabled())
                        out.push_back(w);
        }
        return out;
    }

    // The row's label (or first choice) and its window's place in the order shown: the same in
    // every run of a seed.
    std::string whereIs(const QWidget* editor) const {
        const QWidget* row = editor;
        while (!qobject_cast<const DataItemEditWidget*>(row))
            row = row->parentWidget();
        const QLabel* label = row->findChild<QLabel*>();
        const QAbstractButton* button = row->findChild<QAbstractButton*>();
        const QString name = label ? label->text() : button ? button->text() : QString();
        const std::vector<QWidget*> shown = windows.visible();
        const auto place = std::find(shown.begin(), shown.end(), editor->window());
        return " \"" + name.toStdString() + "\" in window " + std::to_string(place - shown.begin());
    }

    void editPanel() {
        switch (uniform(0, 5)) {
            case 0:
            case 1:
                return typeIntoField();
            case 2:
                return clickCheckOrRadio();
            case 3:
                return turnComboBox();
            case 4:
                return moveSlider();
            default:
                return pushButton();
        }
    }

    void typeIntoField() {
        const std::vector<QLineEdit*> fields = panelWidgets<QLineEdit>();
        if (fields.empty())
            return count("no field");
        static const std::vector<QString> texts{"nan", "1e9", "-1e9", "inf",  "",      "abc",
                                                "1,5", "0",   "-0",   "1e-9", "12abc", " ",
                                                "-1",  "0.5", "3",    "255",  "100000"};
        QLineEdit* field = pick(fields);
        const QString text = chance(0.3) ? QString::number(uniform(-1000, 1000) / 10.0) : pick(texts);
        count("field");
        description << whereIs(field) << ": \"" << text.toStdString() << "\"";
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    void clickCheckOrRadio() {
        std::vector<QAbstractButton*> buttons;
        for (QCheckBox* b : panelWidgets<QCheckBox>())
            buttons.push_back(b);
        for (QRadioButton* b : panelWidgets<QRadioButton>())
            buttons.push_back(b);
        if (buttons.empty())
            return count("no check box");
        QAbstractButton* button = pick(buttons);
        count("check box");
        description << whereIs(button) << ": \"" << button->text().toStdString() << "\"";
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
    }

    void turnComboBox() {
        const std::vector<QComboBox*> boxes = panelWidgets<QComboBox>();
        if (boxes.empty())
            return count("no combo box");
        static const std::vector<Qt::Key> keys{Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End};
        QComboBox* box = pick(boxes);
        const Qt::Key key = pick(keys);
        count("combo box");
        description << whereIs(box) << ": key " << int(key);
        QTest::keyClick(box, key);
    }

    void moveSlider() {
        const std::vector<QSlider*> sliders = panelWidgets<QSlider>();
        if (sliders.empty())
            return count("no slider");
        QSlider* slider = pick(sliders);
        count("slider");
        description << whereIs(slider);
        if (chance(0.5)) {
            static const std::vector<Qt::Key> keys{Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Left,
                                                   Qt::Key_Right,  Qt::Key_Home,     Qt::Key_End};
            QTest::keyClick(slider, pick(keys));
            return;
        }
        const int y = slider->height() / 2;
        const int fromX = uniform(0, slider->width() - 1);
        const QPoint from(fromX, y);
        const QPoint to(uniform(-20, slider->width() + 20), y);
        QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, from);
        QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(slider, &move);
        QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, to);
    }

    // Trigger rows and colour buttons; a colour button opens a popup, answered by the next action.
    void pushButton() {
        const std::vector<QPushButton*> buttons = panelWidgets<QPushButton>();
        if (buttons.empty())
            return count("no button");
        QPushButton* button = pick(buttons);
        count("button");
        description << whereIs(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void clickTableRow() {
        MoxTableViewWidget* table = registered<MoxTableViewWidget>("Table View.Pointer");
        const QList<QTableWidget*> tables = table->findChildren<QTableWidget*>();
        QTableWidget* selection = tables.isEmpty() ? nullptr : tables.first();
        if (!selection || selection->rowCount() == 0)
            return count("no table row");
        const int row = uniform(0, selection->rowCount() - 1);
        count("table row");
        description << " " << row;
        QTableWidgetItem* item = selection->item(row, 0);
        if (item)
            selection->scrollToItem(item);
        const QRect cell = item ? selection->visualItemRect(item) : QRect(0, 0, 10, 10);
        QTest::mouseClick(selection->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

    // A popup left open by an earlier action (a colour button's swatches): choose a swatch,
    // "More..." with its dialog dismissed, or Escape.
    void answerPopup(QWidget* popup) {
        const QList<QAbstractButton*> buttons = popup->findChildren<QAbstractButton*>();
        if (buttons.isEmpty() || chance(0.3)) {
            count("popup escape");
            QTest::keyClick(popup, Qt::Key_Escape);
            return;
        }
        QAbstractButton* button = buttons[uniform(0, buttons.size() - 1)];
        count("popup choice");
        description << " \"" << button->toolTip().toStdString() << button->text().toStdString() << "\"";
        armDialogDismissal();
        QTest::mouseClick(button, Qt::LeftButton);
        answerToken++;
    }

    // --- Modal steps --------------------------------------------------------------------------

    // The menu opens inside the release and runs its own loop; the answer is a timer that fires in
    // that loop. A token ties the timer to its action: when the action opened nothing, it expires.
    // choice -1 dismisses the menu, otherwise entry choice modulo the number of entries is taken.
    void armMenuAnswer(int choice) {
        const int token = ++answerToken;
        QTimer::singleShot(0, [this, token, choice] { answerMenu(token, choice, 200); });
    }

    void answerMenu(int token, int choice, int triesLeft) {
        if (token != answerToken)
            return;
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            if (triesLeft > 0)
                QTimer::singleShot(
                    1, [this, token, choice, triesLeft] { answerMenu(token, choice, triesLeft - 1); });
            return;
        }
        std::vector<QAction*> entries;
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && action->isEnabled() && action->isVisible())
                entries.push_back(action);
        if (choice < 0 || entries.empty()) {
            ++counts["menu dismissed"];
            QTest::keyClick(menu, Qt::Key_Escape);
            return;
        }
        const int index = choice % int(entries.size());
        ++counts["menu: " + entries[size_t(index)]->text().toStdString()];
        for (int i = 0; i <= index; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    }

    void armDialogDismissal() {
        const int token = ++answerToken;
        QTimer::singleShot(0, [this, token] { dismissDialog(token, 2000); });
    }

    void dismissDialog(int token, int triesLeft) {
        if (token != answerToken)
            return;
        QDialog* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (triesLeft > 0)
                QTimer::singleShot(1, [this, token, triesLeft] { dismissDialog(token, triesLeft - 1); });
            return;
        }
        ++counts["dialog dismissed"];
        QTest::keyClick(dialog, Qt::Key_Escape);
        if (dialog->isVisible())
            dialog->reject();
    }

    // Lets queued work (posted events, zero timers) run before the invariants are read.
    void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    MoxviewMainWindow& window;
    ViewportWidget* viewport;
    WindowsInShowOrder windows;
    std::mt19937_64 random;
    std::ostringstream description;
    std::map<std::string, int> counts;
    int answerToken = 0;
    int viewportPaints = 0;
};

}  // namespace

TEST(MainWindowRandomInput, EveryEventKeepsTheSelectionsTableAndNetworkConsistent) {
    const uint64_t seed = environmentNumber("MOXVIEW_RANDOM_SEED", 15);
    const uint64_t events = environmentNumber("MOXVIEW_RANDOM_EVENTS", 2000);
    reportWhereARunDies();

    StartUpDirectory directory(true);
    MoxviewMainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    HighOrderNetworkData* data = registered<HighOrderNetworkData>("Data");
    ASSERT_NE(data, nullptr);
    ASSERT_NE(window.getCircularView(), nullptr);
    window.activateWindow();

    // Every frame that copies a view's picture back is drawn again in full and compared.
    ViewportWidget* viewport = window.getViewport();
    ASSERT_NE(viewport, nullptr);
    viewport->setPictureCheck(true);

    const WindowInvariants invariants(window, *data);
    ASSERT_EQ(invariants.check(), "") << "seed " << seed << ", before the first event";
    RandomUser user(window, seed);
    for (uint64_t i = 0; i < events; ++i) {
        snprintf(currentEvent, sizeof(currentEvent), "seed %llu event %llu", (unsigned long long)seed,
                 (unsigned long long)i);
        const std::string action = user.act();
        snprintf(currentEvent, sizeof(currentEvent), "seed %llu event %llu (%s)", (unsigned long long)seed,
                 (unsigned long long)i, action.c_str());
        const std::string broken = invariants.check();
        ASSERT_EQ(broken, "") << "seed " << seed << " event " << i << " (" << action << ")";
        ASSERT_EQ(viewport->getStalePictures(), std::vector<std::string>())
            << "views shown from a stale picture; seed " << seed << " event " << i << " (" << action << ")";
        if ((i + 1) % 1000 == 0) {
            printf("random input: seed %llu, %llu events done\n", (unsigned long long)seed,
                   (unsigned long long)(i + 1));
            fflush(stdout);
        }
    }

    // A picture kept wrong may show only in a later frame: the window system asks for the frame
    // twice more, with nothing changed in between, so that at the latest the second one is made
    // of kept pictures alone.
    for (int repaint = 0; repaint < 2; ++repaint) {
        viewport->repaint();
        ASSERT_EQ(viewport->getStalePictures(), std::vector<std::string>())
            << "views shown from a stale picture; seed " << seed << ", after the last event";
    }

    std::ostringstream summary;
    for (const auto& entry : user.getCounts())
        summary << "  " << entry.first << ": " << entry.second << "\n";
    printf("random input: seed %llu, %llu events\n%s", (unsigned long long)seed, (unsigned long long)events,
           summary.str().c_str());
}

// Windows shown in an order unlike that of their creation: the user takes them in the order shown,
// and one shown again keeps its place.
TEST(MainWindowRandomInput, PanelWindowsAreTakenInTheOrderTheyWereShown) {
    QWidget first;
    first.setWindowTitle("first");
    first.show();
    WindowsInShowOrder windows(&first);
    std::vector<std::unique_ptr<QWidget>> panels;
    for (int i = 0; i < 8; ++i) {
        panels.push_back(std::make_unique<QWidget>());
        panels.back()->setWindowTitle(QString("panel %1").arg(i));
    }
    const auto titles = [&windows] {
        QStringList shown;
        for (const QWidget* window : windows.visible())
            shown << window->windowTitle();
        return shown.join(", ").toStdString();
    };
    for (int i : {5, 2, 7, 0, 3, 6, 1, 4})
        panels[size_t(i)]->show();
    const std::string shownOrder =
        "first, panel 5, panel 2, panel 7, panel 0, panel 3, panel 6, panel 1, panel 4";
    EXPECT_EQ(titles(), shownOrder);

    first.hide();
    panels[7]->hide();
    first.show();
    panels[7]->show();
    EXPECT_EQ(titles(), shownOrder);
}

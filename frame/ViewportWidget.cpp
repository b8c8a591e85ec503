#include <GL/glew.h>

#include "ViewportWidget.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPoint>
#include <QPixmap>
#include <QShortcut>
#include <QWheelEvent>

#include "DataManager.h"
#include "Diagnostics.h"
#include "ImageSaving.h"

namespace {
const int kSwatchSize = 20;

// GLEW's entry points are process-wide; they only need a current context the first time.
void initGlewOnce() {
    static bool done = false;
    if (done)
        return;
    done = true;
    GLenum status = glewInit();
    if (status != GLEW_OK)
        printMessage("Err: GLEW initialisation failed: %s.\n",
                     reinterpret_cast<const char*>(glewGetErrorString(status)));
}

int buttonCode(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return 1;
        case Qt::MiddleButton:
            return 2;
        case Qt::RightButton:
            return 3;
        default:
            return 0;
    }
}

QString askImageFileName(QWidget* parent) {
    return QFileDialog::getSaveFileName(parent, "Save Image", "./", "Images (*.bmp)");
}

// A save dialog with a single file type appends that type's suffix to a name typed without one,
// as Qt's own dialog does with a default suffix: only a file name with no dot at all gets it.
QString withImageSuffix(const QString& path) {
    const QString fileName = path.mid(path.lastIndexOf('/') + 1);
    if (fileName.isEmpty() || fileName.contains('.'))
        return path;
    return path + ".bmp";
}

void showWarning(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::warning(parent, title, text);
}

bool askYesOrNo(QWidget* parent, const QString& title, const QString& text) {
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

void runMenu(QMenu* menu, const QPoint& globalPos) {
    menu->exec(globalPos);
}

QFont labelFont(float size, float weight) {
    QFont font("Lucida Console", int(size), int(weight), false);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// As the renderer takes it, each channel within 0..1.
QColor colorOf(const vec4f& color) {
    return QColor::fromRgbF(clamp(color.x, 0.0f, 1.0f), clamp(color.y, 0.0f, 1.0f),
                            clamp(color.z, 0.0f, 1.0f), clamp(color.w, 0.0f, 1.0f));
}
}  // namespace

ViewportWidget::ViewportWidget(QWidget* parent)
    : QGLWidget(parent),
      pressedWidget(nullptr),
      focusWidget(nullptr),
      menuWidget(nullptr),
      hoverWidget(nullptr),
      ready(false),
      bCtrlPressed(false),
      cursorShape(CURSOR_ARROW),
      fileNameAsker(askImageFileName),
      menuRunner(runMenu),
      warningShower(showWarning),
      replaceAsker(askYesOrNo) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Of the whole window, so that it also works while a panel or the table has the keyboard.
    QShortcut* save = new QShortcut(QKeySequence(Qt::CTRL + Qt::Key_S), this);
    save->setContext(Qt::WindowShortcut);
    save->setAutoRepeat(false);
    connect(save, SIGNAL(activated()), this, SLOT(saveImage()));
}

ViewportWidget::~ViewportWidget() {
    if (isValid()) {
        makeCurrent();
        pictures.release();
    }
}

// Hosting

bool ViewportWidget::addChild(DisplayWidget* w, std::string name) {
    if (focusWidget == nullptr)
        focusWidget = w;
    if (children.count(name) > 0) {
        printMessage("Err: adding an existing display widget: %s.\n", name.c_str());
        return false;
    }
    children[name] = w;
    w->init();
    w->setViewportWidget(this);
    return true;
}

bool ViewportWidget::removeChild(const std::string& name) {
    auto it = children.find(name);
    if (it == children.end())
        return false;
    // No pointer to the removed view may survive it: it may be deleted right after.
    DisplayWidget* removed = it->second;
    planner.remove(removed);
    if (isValid()) {
        makeCurrent();
        pictures.discard(removed);
    }
    drawnTexts.erase(removed);
    for (DisplayWidget** holder : {&pressedWidget, &focusWidget, &menuWidget, &hoverWidget}) {
        if (*holder == removed)
            *holder = nullptr;
    }
    pointerHolders.erase(std::remove(pointerHolders.begin(), pointerHolders.end(), removed),
                         pointerHolders.end());
    children.erase(it);
    return true;
}

bool ViewportWidget::isHosted(const DisplayWidget* w) const {
    for (const auto& child : children) {
        if (child.second == w)
            return true;
    }
    return false;
}

DisplayWidget* ViewportWidget::getChild(const std::string& name) const {
    auto it = children.find(name);
    return it == children.end() ? nullptr : it->second;
}

// OpenGL

void ViewportWidget::initializeGL() {
    initGlewOnce();
    glViewport(0, 0, width(), height());
    glClearColor(1, 1, 1, 1);
    glClearAccum(0, 0, 0, 0);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_MULTISAMPLE);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    pictures.initialize();
    planner.reset();
    for (auto& child : children)
        child.second->init();
    emit finishInit();
}

void ViewportWidget::updateViews(std::initializer_list<DisplayWidget*> changed) {
    for (DisplayWidget* w : changed)
        markViewChanged(w);
    repaintingMarkedViewsOnly = true;
    updateGL();
    repaintingMarkedViewsOnly = false;
}

void ViewportWidget::resizeGL(int, int) {
    planner.renewBuffers();
}

void ViewportWidget::paintEvent(QPaintEvent* e) {
    repaintingMarkedViewsOnly = true;
    QGLWidget::paintEvent(e);
    repaintingMarkedViewsOnly = false;
}

void ViewportWidget::paintGL() {
    ready = true;
    // Anyone but updateViews and the window system may have changed any view before repainting.
    if (!repaintingMarkedViewsOnly)
        planner.markAllChanged();
    if (paintFrame() && pictureCheck)
        checkPicturesAgainstAFreshFrame();
}

// Draws the views the plan says and copies the others' pictures back; returns whether a picture was
// copied back. The views to draw are drawn first and the pictures copied back after them: as they
// do not overlap, their order does not matter, and a copy in the middle of the frame would split
// the renderer's work there (taking longer and holding more memory).
bool ViewportWidget::paintFrame() {
    PicturePlanner::Frame frame = beginFrame(true);
    std::vector<QRegion> drawn = drawFrame(frame);
    // A view drawn afresh newly spilled text onto a picture: the frame is drawn again in full.
    if (frame.drawingReachesCopies(drawn)) {
        frame = beginFrame(false);
        drawn = drawFrame(frame);
    }
    // In the views' order, as they are drawn, where a picture holds another view's spilled text.
    for (size_t i = 0; i < frame.views.size(); ++i)
        pictures.restore(frame.views[i], frame.copiedArea(i));
    const uint64_t registryChanges = DataManager::sharedManager()->getChangeCount();
    for (const auto& kept : planner.endFrame(frame, drawn, registryChanges)) {
        if (!pictures.store(kept.first, kept.second)) {
            planner.reset();
            break;
        }
    }
    return frame.copiesAny();
}

// The registry's change count tells the planner whether an item set since may have changed any view.
PicturePlanner::Frame ViewportWidget::beginFrame(bool reusePictures) {
    std::vector<std::pair<DisplayWidget*, PicturePlanner::Key>> views;
    for (auto& child : children)
        views.emplace_back(child.second, pictureKeyOf(child.second));
    return planner.beginFrame(views, reusePictures, DataManager::sharedManager()->getChangeCount());
}

// Returns what each view drawn afresh covered.
std::vector<QRegion> ViewportWidget::drawFrame(const PicturePlanner::Frame& frame) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    std::vector<QRegion> drawn(frame.views.size());
    for (size_t i = 0; i < frame.views.size(); ++i) {
        if (frame.uses[i] == PictureUse::draw)
            drawn[i] = paintView(frame.views[i]);
        else if (frame.uses[i] == PictureUse::retrace)
            redrawSpilledText(frame.views[i]);
    }
    return drawn;
}

QRect ViewportWidget::rectangleOf(const DisplayWidget* view) {
    const vec2i pos = view->getPosition();
    const vec2i size = view->getSize();
    return QRect(pos.x, pos.y, size.x, size.y);
}

PicturePlanner::Key ViewportWidget::pictureKeyOf(DisplayWidget* view) {
    const float* rotation = view->getRotationQuat();
    const vec2f translation = view->getTranslation();
    return {rectangleOf(view),
            {view->getCameraDistance(), translation.x, translation.y, rotation[0], rotation[1], rotation[2],
             rotation[3]}};
}

// Draws one view and returns its footprint: its rectangle and the text it drew beyond it.
QRegion ViewportWidget::paintView(DisplayWidget* view) {
    paintingRect = rectangleOf(view);
    paintingFootprint = paintingRect;
    paintingView = view;
    paintingTexts.clear();
    inViewState(view, [view] { view->display(); });
    paintingView = nullptr;
    drawnTexts[view] = std::move(paintingTexts);
    return paintingFootprint.intersected(QRect(0, 0, width(), height()));
}

void ViewportWidget::redrawSpilledText(DisplayWidget* view) {
    inViewState(view, [this, view] {
        for (const DrawnText& t : drawnTexts[view])
            if (t.spills)
                ViewportWidget::drawText(t.pos, t.text, t.size, t.weight, t.color);
    });
}

// Lines and shapes stay inside the view's rectangle (half of a boundary line would spill over an
// edge); the text renderer ignores the scissor, so drawText widens the footprint instead. Each view
// starts from the same state: one drawn after another view's picture was copied back must look as
// it does after that view was drawn.
void ViewportWidget::inViewState(DisplayWidget* view, const std::function<void()>& draw) {
    const QRect rect = rectangleOf(view);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    // The attribute pop does not bring back the current colour after the text renderer drew from
    // vertex arrays, so the values a view may draw with unset are given here as a new context has them.
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glColor4f(1, 1, 1, 1);
    glNormal3f(0, 0, 1);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x(), rect.y(), rect.width(), rect.height());
    view->setViewport();
    draw();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}

// The frame as drawn, its rows bottom-up as frame pixels count them.
QImage ViewportWidget::readFrame() {
    QImage frame(width(), height(), QImage::Format_RGBA8888);
    glReadPixels(0, 0, width(), height(), GL_RGBA, GL_UNSIGNED_BYTE, frame.bits());
    return frame;
}

// A frame of views drawn afresh, which keeps no picture: those kept stay the ones later frames copy
// back, and so does the text they drew. The text of the fresh frame goes to freshTexts.
QImage ViewportWidget::drawFreshFrame(DrawnTexts& freshTexts) {
    const DrawnTexts keptTexts = std::move(drawnTexts);
    drawnTexts.clear();
    drawFrame(beginFrame(false));
    planner.endCheckFrame(DataManager::sharedManager()->getChangeCount());
    freshTexts = std::exchange(drawnTexts, keptTexts);
    return readFrame();
}

bool ViewportWidget::DrawnText::isDrawnAlike(const DrawnText& other) const {
    return pos.x == other.pos.x && pos.y == other.pos.y && text == other.text && size == other.size &&
           weight == other.weight && color.x == other.color.x && color.y == other.color.y &&
           color.z == other.color.z && color.w == other.color.w;
}

// The lines of the fresh frame that the frame shown drew alike, by any view: a line that moved or
// changed is not among them.
std::vector<TextInk> ViewportWidget::inkOfTextDrawnAlike(const DrawnTexts& freshTexts) const {
    std::vector<TextInk> inks;
    for (const auto& view : freshTexts) {
        for (const DrawnText& line : view.second) {
            const bool shownAlike = std::any_of(drawnTexts.begin(), drawnTexts.end(), [&](const auto& shown) {
                return std::any_of(shown.second.begin(), shown.second.end(),
                                   [&](const DrawnText& other) { return line.isDrawnAlike(other); });
            });
            if (!shownAlike)
                continue;
            const QFontMetrics metrics(labelFont(line.size, line.weight), this);
            const QRect glyphs = metrics.tightBoundingRect(QString::fromStdString(line.text));
            inks.push_back(
                {framePixels(glyphs, int(line.pos.x), int(height() - line.pos.y), 2), colorOf(line.color)});
        }
    }
    return inks;
}

// A view that differs from its fresh drawing is compared with a second one too, which varies from
// the first where the renderer varies by itself.
void ViewportWidget::checkPicturesAgainstAFreshFrame() {
    const QImage shown = readFrame();
    DrawnTexts freshTexts;
    const QImage fresh = drawFreshFrame(freshTexts);
    QImage freshAgain;
    std::vector<TextInk> textAlike;
    auto showsAnother = [&](const QRect& area) {
        if (!showsAnotherPicture(pixelsUnlikeAll(shown, {&fresh}, area)))
            return false;
        if (freshAgain.isNull()) {
            freshAgain = drawFreshFrame(freshTexts);
            textAlike = inkOfTextDrawnAlike(freshTexts);
        }
        const std::vector<const QImage*> both{&fresh, &freshAgain};
        return showsAnotherPicture(
            withoutMovedGlyphEdges(pixelsUnlikeAll(shown, both, area), shown, both, textAlike));
    };
    for (auto& child : children)
        if (showsAnother(rectangleOf(child.second)))
            stalePictures.push_back(child.first);
    if (stalePictures.empty() && showsAnother(shown.rect()))
        stalePictures.push_back("outside the views");
}

// Mouse

MouseEvent ViewportWidget::convertEvent(QMouseEvent* e) {
    MouseEvent converted;
    converted.pos = makeVec2f(float(e->x()), float(height() - e->y()));
    converted.button = buttonCode(e->button());
    return converted;
}

DisplayWidget* ViewportWidget::getWidget(const vec2f& pos) {
    for (auto& child : children) {
        if (child.second->isInside(pos))
            return child.second;
    }
    return nullptr;
}

MouseEvent ViewportWidget::localEvent(const MouseEvent& e, DisplayWidget* w) const {
    MouseEvent local = e;
    local.pos = e.pos - makeVec2f(w->getPosition());
    return local;
}

void ViewportWidget::mousePressEvent(QMouseEvent* e) {
    MouseEvent event = convertEvent(e);
    DisplayWidget* w = getWidget(event.pos);
    pressedWidget = w;
    hoverWidget = w;
    focusWidget = w;
    if (w != nullptr) {
        markViewChanged(w);
        MouseEvent local = localEvent(event, w);
        w->mousePressEvent(local);
        w->getPreviousMouseEvent() = local;
    }
    updatePointerHolders(true);
    updateCursorShape();
}

void ViewportWidget::mouseMoveEvent(QMouseEvent* e) {
    MouseEvent event = convertEvent(e);
    hoverWidget = getWidget(event.pos);
    DisplayWidget* w = pressedWidget != nullptr ? pressedWidget : hoverWidget;
    if (w != nullptr) {
        markViewChanged(w);
        w->mouseMoveEvent(localEvent(event, w));
    }
    updatePointerHolders(true);
    updateCursorShape();
}

void ViewportWidget::mouseReleaseEvent(QMouseEvent* e) {
    MouseEvent event = convertEvent(e);
    hoverWidget = getWidget(event.pos);
    DisplayWidget* w = pressedWidget;
    if (w != nullptr) {
        markViewChanged(w);
        w->mouseReleaseEvent(localEvent(event, w));
        if (event.button == 3 && !w->isInRotation())
            createMenu(e);
        // The menu's choice may have removed (and deleted) the view; only touch it while hosted.
        if (isHosted(w)) {
            w->resetInRotationStatus();
            w->getPreviousMouseEvent().button = 0;
        }
    }
    pressedWidget = nullptr;
    // A drag that ended beyond its view lets go of the pointer only now.
    updatePointerHolders(true);
}

void ViewportWidget::wheelEvent(QWheelEvent* e) {
    QPoint point = e->position().toPoint();
    vec2f pos = makeVec2f(float(point.x()), float(height() - point.y()));
    DisplayWidget* w = getWidget(pos);
    // While a button is held the drag keeps its view, or its release would go elsewhere.
    if (e->buttons() == Qt::NoButton)
        pressedWidget = w;
    updatePointerHolders(true);
    if (w == nullptr)
        w = hoverWidget;
    if (w != nullptr) {
        markViewChanged(w);
        w->wheelEvent(float(e->angleDelta().y()), pos - makeVec2f(w->getPosition()));
    }
}

// Qt holds a drag's leave back until its release, so no button holds the pointer here: the view
// under it and a view the wheel made hold it both lose it. The wheel's view still takes the moves
// once the pointer is back, and so has it again.
void ViewportWidget::leaveEvent(QEvent* e) {
    hoverWidget = nullptr;
    updatePointerHolders(false);
    QGLWidget::leaveEvent(e);
}

// A view that had the pointer at the last event, under it or holding it, and has it no longer
// hears that the pointer left; it hears that again only once it has had the pointer back. A menu
// run inside a release may see the pointer leave before the release is done with it.
void ViewportWidget::updatePointerHolders(bool pointerInViewport) {
    std::vector<DisplayWidget*> holders;
    if (pointerInViewport) {
        for (DisplayWidget* w : {hoverWidget, pressedWidget})
            if (w != nullptr && std::find(holders.begin(), holders.end(), w) == holders.end())
                holders.push_back(w);
    }
    const std::vector<DisplayWidget*> before = std::exchange(pointerHolders, holders);
    for (DisplayWidget* w : before)
        if (std::find(holders.begin(), holders.end(), w) == holders.end())
            tellPointerLeft(w);
}

void ViewportWidget::tellPointerLeft(DisplayWidget* w) {
    // A menu's choice may have removed the view.
    if (!isHosted(w))
        return;
    markViewChanged(w);
    w->mouseLeaveEvent();
}

// Keys

void ViewportWidget::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Control)
        bCtrlPressed = true;
    else
        bCtrlPressed = (e->modifiers() & Qt::ControlModifier) != 0;  // a lost release must not stick

    // Ctrl+S is the window's shortcut and never arrives here.
    if (bCtrlPressed)
        return;
    if (focusWidget != nullptr) {
        markViewChanged(focusWidget);
        focusWidget->keyPressEvent(e);
    }
}

void ViewportWidget::keyReleaseEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Control)
        bCtrlPressed = false;
}

void ViewportWidget::focusOutEvent(QFocusEvent* e) {
    // The Control release goes to whatever has the focus then, so it would never reach us.
    bCtrlPressed = false;
    QGLWidget::focusOutEvent(e);
}

// Context menu

void ViewportWidget::createMenu(QMouseEvent* e) {
    menuWidget = pressedWidget;
    if (menuWidget == nullptr)
        return;
    const std::vector<MenuItem> items = menuWidget->getMenuItems();
    if (items.empty())
        return;

    QMenu menu;
    for (const MenuItem& item : items) {
        if (item.name == "\n") {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromStdString(item.name));
        action->setEnabled(item.enabled);
        if (item.color.w > 1e-6f) {
            QPixmap swatch(kSwatchSize, kSwatchSize);
            swatch.fill(QColor(int(255 * item.color.x), int(255 * item.color.y), int(255 * item.color.z)));
            action->setIcon(QIcon(swatch));
        }
        connect(action, SIGNAL(triggered()), this, SLOT(menuCallback()));
    }
    menuRunner(&menu, e->globalPos());
}

void ViewportWidget::menuCallback() {
    QAction* action = qobject_cast<QAction*>(sender());
    if (action == nullptr || menuWidget == nullptr)
        return;
    markViewChanged(menuWidget);
    menuWidget->menuCallback(action->text().toStdString());
}

// Text

void ViewportWidget::drawText(const vec2f& pos, const std::string& text, const float& size,
                              const float& weight, const vec4f& color) {
    // A line that starts this far away (a label pushed aside by a huge font size typed into a
    // panel) shows nothing here, and its place would not fit the text renderer's integer pixels.
    const float farAway = 1e6f;
    if (!(std::fabs(pos.x) < farAway && std::fabs(pos.y) < farAway))
        return;
    // The text renderer draws from vertex arrays, after which Mesa's attribute pop no longer brings
    // the current colour back; keep it by hand.
    GLfloat previousColor[4];
    glGetFloatv(GL_CURRENT_COLOR, previousColor);
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    const QFont font = labelFont(size, weight);
    glColor4f(color.x, color.y, color.z, color.w);
    const QString line = QString::fromStdString(text);
    renderText(int(pos.x), int(height() - pos.y), line, font);
    if (paintingView != nullptr) {
        const bool spills = widenFootprint(int(pos.x), int(height() - pos.y), line, font);
        // Redrawing needs only the spilled lines; the picture check, when on, compares them all.
        if (spills || pictureCheck)
            paintingTexts.push_back({pos, text, size, weight, color, spills});
    }
    glPopAttrib();
    glColor4fv(previousColor);
    glEnable(GL_MULTISAMPLE);
}

// Returns whether the line's ink spills beyond the view being drawn.
// Most text lies inside its view; only what spills over widens the footprint, as a region of its
// own, so that a label reaching into one neighbour does not take along the others. The line's box
// (ascent to descent) is cheap and holds its ink; only for a box that leaves the view are the ink's
// own bounds worth their glyph lookups, since a box reaching a row further than the ink would tie
// two views together for nothing.
bool ViewportWidget::widenFootprint(int x, int baselineY, const QString& line, const QFont& font) {
    const QFontMetrics metrics(font, this);
    if (paintingRect.contains(framePixels(metrics.boundingRect(line), x, baselineY, 3)))
        return false;
    const QRect ink = framePixels(metrics.tightBoundingRect(line), x, baselineY, 2);
    if (paintingRect.contains(ink))
        return false;
    paintingFootprint += ink;
    return true;
}

// A text rectangle relative to its baseline start, widened by a margin for the smoothing of the
// glyphs' edges, in frame pixels with the origin at the bottom left.
QRect ViewportWidget::framePixels(const QRect& textRect, int x, int baselineY, int margin) const {
    const QRect r = textRect.translated(x, baselineY).adjusted(-margin, -margin, margin, margin);
    return QRect(r.x(), height() - 1 - r.bottom(), r.width(), r.height());
}

// Screenshot

bool ViewportWidget::saveImage() {
    const QString chosen = fileNameAsker(this);
    // The dialog swallowed the Control release; without this every later key would be dropped.
    bCtrlPressed = false;
    if (chosen.isEmpty())
        return false;
    const QString path = withImageSuffix(chosen);
    // The dialog asked before it returned a name that exists, but it never saw the suffixed one.
    if (path != chosen && QFileInfo::exists(path) &&
        !replaceAsker(
            this, "Save Image",
            QString("\"%1\" already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName())))
        return false;
    std::string reason;
    if (saveFrame(QFile::encodeName(path).constData(), reason))
        return true;
    // The file dialog has closed: without a word the user would take the image as saved.
    warningShower(this, "Save Image",
                  QString("The image could not be saved to \"%1\": %2.")
                      .arg(path, QString::fromLocal8Bit(reason.c_str())));
    return false;
}

bool ViewportWidget::saveFrame(const char* path, std::string& reason) {
    if (!isValid())
        return failToWriteImage(path, "the viewport has no OpenGL context", &reason);
    // Read the frame just painted from the back buffer, before a swap leaves it undefined.
    makeCurrent();
    paintGL();
    glFinish();
    bool saved = saveBMP(path, width(), height(), &reason);
    swapBuffers();
    return saved;
}

void ViewportWidget::updateCursorShape() {
    DisplayWidget* w = pressedWidget != nullptr ? pressedWidget : hoverWidget;
    if (w == nullptr)
        return;
    if (w->getCursorType() != cursorShape) {
        cursorShape = w->getCursorType();
        setCursor(getCursorShape(cursorShape));
    }
}

// Camera links

bool ViewportWidget::getPair(const std::string& a, const std::string& b, DisplayWidget*& wa,
                             DisplayWidget*& wb) const {
    wa = getChild(a);
    wb = getChild(b);
    return wa != nullptr && wb != nullptr;
}

void ViewportWidget::linkRotation(const std::string& a, const std::string& b) {
    DisplayWidget *wa, *wb;
    if (getPair(a, b, wa, wb))
        wb->shareCameraWith(*wa, DisplayWidget::CameraValue::Rotation);
}

void ViewportWidget::linkCameraDistance(const std::string& a, const std::string& b) {
    DisplayWidget *wa, *wb;
    if (getPair(a, b, wa, wb))
        wb->shareCameraWith(*wa, DisplayWidget::CameraValue::Distance);
}

void ViewportWidget::linkTranslation(const std::string& a, const std::string& b) {
    DisplayWidget *wa, *wb;
    if (getPair(a, b, wa, wb))
        wb->shareCameraWith(*wa, DisplayWidget::CameraValue::Translation);
}

// Images

void ViewportWidget::createPixmap(const std::string& path, const std::string& key) {
    makeCurrent();
    textures[key] = int(bindTexture(QImage(QString::fromStdString(path)), GL_TEXTURE_2D, GL_RGBA));
}

void ViewportWidget::drawPixmap(const vec2f& pos, const vec2f& size, const std::string& key) {
    (void)pos;
    (void)size;
    (void)key;
}

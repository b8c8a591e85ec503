#ifndef MOXVIEW_VIEWPORT_WIDGET_H
#define MOXVIEW_VIEWPORT_WIDGET_H

// GLEW must precede every Qt OpenGL header.
#include <GL/glew.h>

#include <QGLWidget>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "CursorShape.h"
#include "DisplayWidget.h"
#include "PictureComparison.h"
#include "PicturePlanner.h"
#include "ViewPictureCache.h"

class QFont;
class QMenu;
class QPoint;

// The single OpenGL widget of the program, host of every view. It keeps the views by name (the name
// order is the paint and hit-test order), paints them into one frame, turns the toolkit's input into
// the views' own events (pixels with the origin at the bottom left) and shows their context menus.
// It never deletes a view.
class ViewportWidget : public QGLWidget {
    Q_OBJECT
public:
    // The modal steps go through these, so that tests can answer them without a modal loop.
    using FileNameAsker = std::function<QString(QWidget* parent)>;
    using MenuRunner = std::function<void(QMenu* menu, const QPoint& globalPos)>;
    using WarningShower = std::function<void(QWidget* parent, const QString& title, const QString& text)>;
    // A yes or no question; true for yes.
    using QuestionAsker = std::function<bool(QWidget* parent, const QString& title, const QString& text)>;

    explicit ViewportWidget(QWidget* parent);
    ~ViewportWidget();

    bool addChild(DisplayWidget* w, std::string name);
    bool removeChild(const std::string& name);
    DisplayWidget* getChild(const std::string& name) const;
    // The hosted views by name, which is their paint and hit-test order.
    const std::map<std::string, DisplayWidget*>& getChildren() const { return children; }

    // Repaint gate: a view's redraw() repaints only while the viewport is ready.
    bool isReady() const { return ready; }
    void pauseUpdateGL() { ready = false; }
    void resumeUpdateGL() { ready = true; }

    // A frame draws again only the views that may have changed since the last one and copies the
    // others' pictures back. A view may have changed when it received input, when it asked for a
    // repaint through updateViews (its redraw()), when a registry item was set, when a message went
    // through the message center, or when anyone else repainted the viewport (updateGL). The window
    // system's own requests for the frame (an expose, a menu closed over it) change no view.
    void updateViews(std::initializer_list<DisplayWidget*> changed);
    void markViewChanged(const DisplayWidget* w) { planner.markChanged(w); }
    void markAllViewsChanged() { planner.markAllChanged(); }
    // For tests: after every frame that copied a picture back, draw the frame again in full, show
    // that one and note the views whose pictures differed from their fresh drawing by more than the
    // renderer's own variation. The pictures kept stay those of the frame checked, so that one kept
    // wrong is caught whenever it is shown.
    void setPictureCheck(bool on) { pictureCheck = on; }
    const std::vector<std::string>& getStalePictures() const { return stalePictures; }
    // For tests: whether a picture of the view is kept, buffers and all.
    bool keepsPictureOf(const DisplayWidget* w) const { return pictures.holds(w); }

    bool isCtrlPressed() const { return bCtrlPressed; }
    void setBCtrlPressed(bool pressed) { bCtrlPressed = pressed; }

    // One line of text with the left end of its baseline at pos (viewport pixels, origin bottom left).
    virtual void drawText(const vec2f& pos, const std::string& text, const float& size, const float& weight,
                          const vec4f& color);

    void setFileNameAsker(FileNameAsker asker) { fileNameAsker = asker; }
    void setWarningShower(WarningShower shower) { warningShower = shower; }
    void setReplaceAsker(QuestionAsker asker) { replaceAsker = asker; }
    void setMenuRunner(MenuRunner runner) { menuRunner = runner; }

    void updateCursorShape();

    // Make view b share a camera value of view a.
    void linkRotation(const std::string& a, const std::string& b);
    void linkCameraDistance(const std::string& a, const std::string& b);
    void linkTranslation(const std::string& a, const std::string& b);

    void createPixmap(const std::string& path, const std::string& key);
    void drawPixmap(const vec2f& pos, const vec2f& size, const std::string& key);

    virtual void resetWidget() {}

signals:
    void finishInit();

public slots:
    void menuCallback();
    // Ctrl+S anywhere in the viewport's window: asks for a file name and saves what the viewport
    // shows as a BMP image. A file the dialog did not name is not replaced without a yes. A failure
    // is shown to the user in a warning that names the file and the cause.
    bool saveImage();

protected:
    void initializeGL() override;
    void paintGL() override;
    void resizeGL(int width, int height) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void leaveEvent(QEvent* e) override;

    MouseEvent convertEvent(QMouseEvent* e);
    DisplayWidget* getWidget(const vec2f& pos);
    void createMenu(QMouseEvent* e);

private:
    MouseEvent localEvent(const MouseEvent& e, DisplayWidget* w) const;
    void updatePointerHolders(bool pointerInViewport);
    void tellPointerLeft(DisplayWidget* w);
    bool isHosted(const DisplayWidget* w) const;
    bool getPair(const std::string& a, const std::string& b, DisplayWidget*& wa, DisplayWidget*& wb) const;
    // A line of text a view drew, as it was asked for; it spills when its ink reaches beyond the
    // view's rectangle.
    struct DrawnText {
        vec2f pos;
        std::string text;
        float size, weight;
        vec4f color;
        bool spills;
        bool isDrawnAlike(const DrawnText& other) const;
    };
    // Each view's text from its last drawing: the lines that spilled, and with the picture check
    // on every line.
    using DrawnTexts = std::map<const DisplayWidget*, std::vector<DrawnText>>;

    bool saveFrame(const char* path, std::string& reason);
    static QRect rectangleOf(const DisplayWidget* view);
    static PicturePlanner::Key pictureKeyOf(DisplayWidget* view);
    bool paintFrame();
    PicturePlanner::Frame beginFrame(bool reusePictures);
    std::vector<QRegion> drawFrame(const PicturePlanner::Frame& frame);
    QRegion paintView(DisplayWidget* view);
    void redrawSpilledText(DisplayWidget* view);
    void inViewState(DisplayWidget* view, const std::function<void()>& draw);
    bool widenFootprint(int x, int baselineY, const QString& line, const QFont& font);
    QRect framePixels(const QRect& textRect, int x, int baselineY, int margin) const;
    QImage readFrame();
    QImage drawFreshFrame(DrawnTexts& freshTexts);
    std::vector<TextInk> inkOfTextDrawnAlike(const DrawnTexts& freshTexts) const;
    void checkPicturesAgainstAFreshFrame();

    std::map<std::string, DisplayWidget*> children;
    DisplayWidget* pressedWidget;
    DisplayWidget* focusWidget;
    DisplayWidget* menuWidget;
    DisplayWidget* hoverWidget;
    // The views that had the pointer at the last event, under it or holding it: each hears once
    // that it left.
    std::vector<DisplayWidget*> pointerHolders;
    bool ready;
    bool bCtrlPressed;
    std::map<std::string, int> textures;
    CursorShapeType cursorShape;
    FileNameAsker fileNameAsker;
    MenuRunner menuRunner;
    WarningShower warningShower;
    QuestionAsker replaceAsker;
    ViewPictureCache pictures;
    PicturePlanner planner;
    bool repaintingMarkedViewsOnly = false;
    DisplayWidget* paintingView = nullptr;
    QRect paintingRect;
    QRegion paintingFootprint;
    std::vector<DrawnText> paintingTexts;
    DrawnTexts drawnTexts;
    bool pictureCheck = false;
    std::vector<std::string> stalePictures;
};

#endif

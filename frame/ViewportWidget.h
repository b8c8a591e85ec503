#ifndef MOXVIEW_VIEWPORT_WIDGET_H
#define MOXVIEW_VIEWPORT_WIDGET_H

#include <QGLWidget>

// The single OpenGL widget of the program, host of every view.
class ViewportWidget : public QGLWidget {
    Q_OBJECT
public:
    explicit ViewportWidget(QWidget* parent);

signals:
    void finishInit();

protected:
    void initializeGL() override;
    void paintGL() override;
};

#endif

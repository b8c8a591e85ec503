#include <QApplication>
#include <QGLFormat>

#include "MoxviewMainWindow.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);

    // Every OpenGL widget created from here on is multisampled.
    QGLFormat format = QGLFormat::defaultFormat();
    format.setSampleBuffers(true);
    format.setSamples(4);
    QGLFormat::setDefaultFormat(format);

    MoxviewMainWindow window;
    window.show();
    return app.exec();
}

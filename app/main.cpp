#include <QApplication>
#include <QGLFormat>

#include "Diagnostics.h"
#include "DisplayCheck.h"
#include "MoxviewMainWindow.h"

int main(int argc, char* argv[]) {
    const std::string displayProblem = describeUnreachableDisplay(argc, argv);
    if (!displayProblem.empty()) {
        printMessage("%s", displayProblem.c_str());
        return 1;
    }
    // The OpenGL viewport is a native window; without this its sibling widgets (the panels and the
    // table) would each get a native window too, created, configured and exposed one by one before
    // the first frame can be drawn.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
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

// Test entry for tests that need a real window system and an OpenGL context (run under Xvfb).
#include <QApplication>
#include <QGLFormat>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QGLFormat format = QGLFormat::defaultFormat();
    format.setSampleBuffers(true);
    format.setSamples(4);
    QGLFormat::setDefaultFormat(format);
    return RUN_ALL_TESTS();
}

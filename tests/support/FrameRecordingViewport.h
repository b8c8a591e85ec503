// A viewport that keeps the frame it painted last, whoever asked for it: what the user was shown.
#ifndef MOXVIEW_TESTS_FRAME_RECORDING_VIEWPORT_H
#define MOXVIEW_TESTS_FRAME_RECORDING_VIEWPORT_H

#include <QColor>
#include <QImage>

#include <cstdlib>

#include "ViewportWidget.h"

class FrameRecordingViewport : public ViewportWidget {
public:
    FrameRecordingViewport() : ViewportWidget(nullptr) {}
    // Rows top down.
    QImage lastFrame;

    // The pixels of the last frame in the pale yellow of the box behind a hovered node's name.
    int labelBoxPixels() const {
        int n = 0;
        for (int row = 0; row < lastFrame.height(); ++row)
            for (int x = 0; x < lastFrame.width(); ++x) {
                const QColor c = lastFrame.pixelColor(x, row);
                n += c.red() >= 254 && c.green() >= 254 && std::abs(c.blue() - 224) <= 2;
            }
        return n;
    }

protected:
    void paintGL() override {
        ViewportWidget::paintGL();
        lastFrame = grabFrameBuffer();
    }
};

#endif

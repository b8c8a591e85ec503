// A viewport that keeps the frame it painted last, whoever asked for it: what the user was shown.
#ifndef MOXVIEW_TESTS_FRAME_RECORDING_VIEWPORT_H
#define MOXVIEW_TESTS_FRAME_RECORDING_VIEWPORT_H

#include <QImage>

#include "ViewportWidget.h"

class FrameRecordingViewport : public ViewportWidget {
public:
    FrameRecordingViewport() : ViewportWidget(nullptr) {}
    // Rows top down.
    QImage lastFrame;

protected:
    void paintGL() override {
        ViewportWidget::paintGL();
        lastFrame = grabFrameBuffer();
    }
};

#endif

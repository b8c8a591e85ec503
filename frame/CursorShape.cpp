#include "CursorShape.h"

#include <QCursor>
#include <QPixmap>

namespace {
// A missing image is not an error worth a message: the arrow stands in for it.
QCursor imageCursor(const char* path) {
    QPixmap image(path);
    if (image.isNull())
        return QCursor(Qt::ArrowCursor);
    image = image.scaled(35, 35, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // Hot spot near the lower left corner, where the drawing tools' tips are.
    return QCursor(image, 2, 33);
}
}  // namespace

QCursor getCursorShape(const CursorShapeType& type) {
    switch (type) {
        case CURSOR_ARROW:
            return QCursor(Qt::ArrowCursor);
        case CURSOR_OPEN_HAND:
            return QCursor(Qt::OpenHandCursor);
        case CURSOR_CLOSED_HAND:
            return QCursor(Qt::ClosedHandCursor);
        case CURSOR_PENCIL:
            return imageCursor("./Cursor/pencil.png");
        case CURSOR_ERASER:
            return imageCursor("./Cursor/eraser.png");
        case CURSOR_BRUSH:
            return imageCursor("./Cursor/brush.png");
        default:
            return QCursor();
    }
}

// The cursor kinds a view may ask the viewport to show.
#ifndef MOXVIEW_CURSOR_SHAPE_H
#define MOXVIEW_CURSOR_SHAPE_H

class QCursor;

// 0 arrow, 1 open hand, 2 closed hand, 3 pencil, 4 eraser, 5 brush; anything else is the arrow.
typedef int CursorShapeType;

enum {
    CURSOR_ARROW = 0,
    CURSOR_OPEN_HAND = 1,
    CURSOR_CLOSED_HAND = 2,
    CURSOR_PENCIL = 3,
    CURSOR_ERASER = 4,
    CURSOR_BRUSH = 5
};

// The image cursors are read from "./Cursor/"; a missing image silently gives the arrow.
QCursor getCursorShape(const CursorShapeType& type);

#endif

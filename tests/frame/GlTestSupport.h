// What the frame's OpenGL tests share.
#ifndef MOXVIEW_TESTS_GL_TEST_SUPPORT_H
#define MOXVIEW_TESTS_GL_TEST_SUPPORT_H

#include <GL/glew.h>

// The frame the test views draw and probe in: the view's own pixels, origin at the bottom left,
// and no depth test, so that what is drawn last shows.
inline void useViewPixels(int width, int height) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
}

#endif

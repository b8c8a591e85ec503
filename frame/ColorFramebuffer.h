// An off-screen framebuffer with one colour renderbuffer, and the block copy between framebuffers,
// for the views' kept pictures and for the screenshot's averaging of a multisampled frame. Every
// call needs a current context with framebuffer objects.
#ifndef MOXVIEW_COLOR_FRAMEBUFFER_H
#define MOXVIEW_COLOR_FRAMEBUFFER_H

// GLEW must precede every other OpenGL header.
#include <GL/glew.h>

// Its OpenGL names belong to the context it was allocated in and are freed only by release().
class ColorFramebuffer {
public:
    // Gives it RGBA storage of the size, with the given number of samples per pixel (0 for a
    // single-sample buffer), making its names the first time. The bound framebuffer stays bound.
    void allocate(GLint samples, int width, int height);
    // Deletes its names; it is then as new.
    void release();

    GLuint name() const { return framebuffer; }
    bool isAllocated() const { return framebuffer != 0; }

private:
    GLuint framebuffer = 0;
    GLuint colorBuffer = 0;
};

// Whether the current context has framebuffer objects: neither this class nor copyRectangle works
// without them.
bool hasFramebufferObjects();

// The framebuffer bound for drawing.
GLuint boundDrawFramebuffer();

// Copies a rectangle from one framebuffer to another of the same sample count, or to a
// single-sample one, which averages each pixel's samples; then binds frame for reading and drawing.
void copyRectangle(GLuint from, int fromX, int fromY, GLuint to, int toX, int toY, int width, int height,
                   GLuint frame);

#endif

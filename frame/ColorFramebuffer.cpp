/*
 * Keeps an off-screen framebuffer with one RGBA8 colour renderbuffer, and copies rectangles
 * between framebuffers by blitting. allocate makes both OpenGL names together on first use and
 * later only replaces the storage; it binds the caller's draw framebuffer again at the end.
 * release deletes both names and zeroes them, because a non-zero framebuffer is what marks the
 * object as allocated. copyRectangle turns the scissor test off for the blit and then binds the
 * given frame.
 */
#include "ColorFramebuffer.h"

namespace {

// Block transfers obey the scissor test: a copy must not be clipped by one a view left on.
class ScissorOff {
public:
    // Remembers whether scissoring was on, so the destructor restores exactly that state and does
    // nothing when it was off.
    ScissorOff() : wasOn(glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE) {
        if (wasOn)
            glDisable(GL_SCISSOR_TEST);
    }
    ~ScissorOff() {
        if (wasOn)
            glEnable(GL_SCISSOR_TEST);
    }
    // Not copyable: a copy's destructor would turn scissoring on a second time.
    ScissorOff(const ScissorOff&) = delete;
    ScissorOff& operator=(const ScissorOff&) = delete;

private:
    bool wasOn;
};

}  // namespace

void ColorFramebuffer::allocate(GLint samples, int width, int height) {
    // Read before any binding changes, so that the caller's draw framebuffer can be bound again at
    // the end.
    const GLuint frame = boundDrawFramebuffer();
    // Both names are made together, so a non-zero framebuffer means the renderbuffer exists too; a
    // second allocate reuses the names and only resizes.
    if (framebuffer == 0) {
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(1, &colorBuffer);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, frame);
}

void ColorFramebuffer::release() {
    if (framebuffer != 0) {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &colorBuffer);
    }
    framebuffer = 0;
    colorBuffer = 0;
}

bool hasFramebufferObjects() {
    return GLEW_VERSION_3_0 || GLEW_ARB_framebuffer_object;
}

GLuint boundDrawFramebuffer() {
    GLint frame = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &frame);
    return GLuint(frame);
}

void copyRectangle(GLuint from, int fromX, int fromY, GLuint to, int toX, int toY, int width, int height,
                   GLuint frame) {
    // Lives until the function returns, so scissoring comes back only after the blit and the final
    // rebind.
    ScissorOff scissorOff;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    // The source and destination rectangles are the same size, so nothing is scaled and GL_NEAREST
    // copies pixels exactly.
    glBlitFramebuffer(fromX, fromY, fromX + width, fromY + height, toX, toY, toX + width, toY + height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, frame);
}

#include "ViewPictureCache.h"

namespace {

// Block transfers obey the scissor test; views never clip by it, and neither may the copies.
class ScissorOff {
public:
    ScissorOff() : wasOn(glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE) {
        if (wasOn)
            glDisable(GL_SCISSOR_TEST);
    }
    ~ScissorOff() {
        if (wasOn)
            glEnable(GL_SCISSOR_TEST);
    }
    ScissorOff(const ScissorOff&) = delete;
    ScissorOff& operator=(const ScissorOff&) = delete;

private:
    bool wasOn;
};

GLuint boundFrame() {
    GLint frame = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &frame);
    return GLuint(frame);
}

// Copies a rectangle between two framebuffers of the same sample count, then binds the frame again.
void copyRectangle(GLuint from, int fromX, int fromY, GLuint to, int toX, int toY, int width, int height,
                   GLuint frame) {
    ScissorOff scissorOff;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(fromX, fromY, fromX + width, fromY + height, toX, toY, toX + width, toY + height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, frame);
}

}  // namespace

void ViewPictureCache::initialize() {
    // Names kept from an earlier context mean nothing in this one.
    pictures.clear();
    available = false;
    probed = false;
}

// Some drivers refuse to copy between the window's frame and a framebuffer object, or between
// different places of multisampled ones: try it once, on a small corner and back, before the first
// picture is kept. Not at start-up: a software renderer builds its copying code on the first copy,
// which would hold up the first frame.
void ViewPictureCache::probe() {
    probed = true;
    if (!(GLEW_VERSION_3_0 || GLEW_ARB_framebuffer_object))
        return;
    glGetIntegerv(GL_SAMPLES, &frameSamples);
    while (glGetError() != GL_NO_ERROR) {
    }
    Picture corner;
    resize(corner, 4, 4);
    const GLuint frame = boundFrame();
    glBindFramebuffer(GL_FRAMEBUFFER, corner.framebuffer);
    bool works = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, frame);
    copyRectangle(frame, 4, 4, corner.framebuffer, 0, 0, 4, 4, frame);
    copyRectangle(corner.framebuffer, 0, 0, frame, 4, 4, 4, 4, frame);
    works = works && glGetError() == GL_NO_ERROR;
    deleteBuffers(corner);
    available = works;
}

void ViewPictureCache::resize(Picture& picture, int width, int height) {
    const GLuint frame = boundFrame();
    if (picture.framebuffer == 0) {
        glGenFramebuffers(1, &picture.framebuffer);
        glGenRenderbuffers(1, &picture.colorBuffer);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, picture.colorBuffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, frameSamples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, picture.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, picture.colorBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, frame);
}

void ViewPictureCache::deleteBuffers(Picture& picture) {
    if (picture.framebuffer != 0) {
        glDeleteFramebuffers(1, &picture.framebuffer);
        glDeleteRenderbuffers(1, &picture.colorBuffer);
    }
    picture = Picture();
}

void ViewPictureCache::restore(const DisplayWidget* view, const QRegion& area) {
    auto found = pictures.find(view);
    if (found == pictures.end())
        return;
    const Picture& picture = found->second;
    const QPoint origin = picture.bounds.topLeft();
    const GLuint frame = boundFrame();
    for (const QRect& r : area.intersected(picture.bounds))
        copyRectangle(picture.framebuffer, r.x() - origin.x(), r.y() - origin.y(), frame, r.x(), r.y(),
                      r.width(), r.height(), frame);
}

bool ViewPictureCache::store(const DisplayWidget* view, const QRegion& region) {
    if (!probed)
        probe();
    if (!available)
        return false;
    if (region.isEmpty()) {
        discard(view);
        return true;
    }
    Picture& picture = pictures[view];
    const QRect bounds = region.boundingRect();
    if (picture.framebuffer == 0 || picture.bounds.size() != bounds.size())
        resize(picture, bounds.width(), bounds.height());
    const GLuint frame = boundFrame();
    copyRectangle(frame, bounds.x(), bounds.y(), picture.framebuffer, 0, 0, bounds.width(), bounds.height(),
                  frame);
    picture.bounds = bounds;
    return true;
}

void ViewPictureCache::discard(const DisplayWidget* view) {
    auto found = pictures.find(view);
    if (found == pictures.end())
        return;
    deleteBuffers(found->second);
    pictures.erase(found);
}

void ViewPictureCache::release() {
    for (auto& entry : pictures)
        deleteBuffers(entry.second);
    pictures.clear();
    available = false;
}

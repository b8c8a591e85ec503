#include "ViewPictureCache.h"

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
    if (!hasFramebufferObjects())
        return;
    glGetIntegerv(GL_SAMPLES, &frameSamples);
    while (glGetError() != GL_NO_ERROR) {
    }
    ColorFramebuffer corner;
    corner.allocate(frameSamples, 4, 4);
    const GLuint frame = boundDrawFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, corner.name());
    bool works = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, frame);
    copyRectangle(frame, 4, 4, corner.name(), 0, 0, 4, 4, frame);
    copyRectangle(corner.name(), 0, 0, frame, 4, 4, 4, 4, frame);
    works = works && glGetError() == GL_NO_ERROR;
    corner.release();
    available = works;
}

void ViewPictureCache::restore(const DisplayWidget* view, const QRegion& area) {
    auto found = pictures.find(view);
    if (found == pictures.end())
        return;
    const Picture& picture = found->second;
    const QPoint origin = picture.bounds.topLeft();
    const GLuint frame = boundDrawFramebuffer();
    for (const QRect& r : area.intersected(picture.bounds))
        copyRectangle(picture.buffer.name(), r.x() - origin.x(), r.y() - origin.y(), frame, r.x(), r.y(),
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
    if (!picture.buffer.isAllocated() || picture.bounds.size() != bounds.size())
        picture.buffer.allocate(frameSamples, bounds.width(), bounds.height());
    const GLuint frame = boundDrawFramebuffer();
    copyRectangle(frame, bounds.x(), bounds.y(), picture.buffer.name(), 0, 0, bounds.width(), bounds.height(),
                  frame);
    picture.bounds = bounds;
    return true;
}

void ViewPictureCache::discard(const DisplayWidget* view) {
    auto found = pictures.find(view);
    if (found == pictures.end())
        return;
    found->second.buffer.release();
    pictures.erase(found);
}

void ViewPictureCache::release() {
    for (auto& entry : pictures)
        entry.second.buffer.release();
    pictures.clear();
    available = false;
}

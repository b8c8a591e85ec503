#ifndef MOXVIEW_VIEW_PICTURE_CACHE_H
#define MOXVIEW_VIEW_PICTURE_CACHE_H

#include "ColorFramebuffer.h"

#include <QRegion>

#include <map>

class DisplayWidget;

// The picture each view left in the frame when it was last drawn, kept in the frame's own format
// (multisampled as the frame is), so that a view whose inputs have not changed is copied back into
// the next frame instead of being drawn again. A software renderer spends tens of milliseconds on a
// view's tens of thousands of line segments; the copy takes a fraction of one.
//
// The cache only holds the pictures: which ones a frame copies back, and which it keeps, is the
// PicturePlanner's to say. Every call needs the frame's OpenGL context to be current.
class ViewPictureCache {
public:
    ViewPictureCache() = default;
    ViewPictureCache(const ViewPictureCache&) = delete;
    ViewPictureCache& operator=(const ViewPictureCache&) = delete;

    // For a new context: forgets every picture. Whether the context's frame can be copied at all is
    // tried when the first picture is kept; without framebuffer objects that can copy it, nothing
    // is ever kept and every view is drawn every time.
    void initialize();

    // Keeps what the given region of the frame (frame pixels, origin at the bottom left) now shows
    // as the view's picture; an empty region keeps none and frees the view's buffers. Returns false
    // when this context's frame cannot be copied at all.
    bool store(const DisplayWidget* view, const QRegion& region);
    // Copies the given area of the view's picture back into the frame; nothing where it has none.
    void restore(const DisplayWidget* view, const QRegion& area);
    // Frees the view's picture.
    void discard(const DisplayWidget* view);
    // Whether the view's buffers are held.
    bool holds(const DisplayWidget* view) const { return pictures.count(view) > 0; }
    // Deletes the OpenGL objects; for the end of the context.
    void release();

private:
    struct Picture {
        ColorFramebuffer buffer;
        // The part of the frame the buffer holds.
        QRect bounds;
    };

    void probe();

    bool probed = false;
    bool available = false;
    GLint frameSamples = 0;
    std::map<const DisplayWidget*, Picture> pictures;
};

#endif

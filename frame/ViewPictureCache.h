#ifndef MOXVIEW_VIEW_PICTURE_CACHE_H
#define MOXVIEW_VIEW_PICTURE_CACHE_H

// GLEW must precede every other OpenGL header.
#include <GL/glew.h>

#include <QRegion>

#include <map>

class DisplayWidget;

// The picture each view left in the frame when it was last drawn, kept in the frame's own format
// (multisampled as the frame is), so that a view whose inputs have not changed is copied back into
// the next frame instead of being drawn again. A software renderer spends tens of milliseconds on a
// view's tens of thousands of line segments; the copy takes a fraction of one.
//
// The cache knows nothing of what a view shows: its owner says when a view may have changed
// (forget, forgetAll). A picture is also used only for the same rectangle and camera, so views that
// share a camera value follow each other without being told. Every call needs the frame's OpenGL
// context to be current.
class ViewPictureCache {
public:
    ViewPictureCache() = default;
    ViewPictureCache(const ViewPictureCache&) = delete;
    ViewPictureCache& operator=(const ViewPictureCache&) = delete;

    // For a new context: forgets every picture. Whether the context's frame can be copied at all is
    // tried when the first picture is kept; without framebuffer objects that can copy it, nothing
    // is ever kept and every view is drawn every time.
    void initialize();

    // The region of the frame the view's last picture covered (its rectangle and whatever its text
    // spilled beyond it), in frame pixels with the origin at the bottom left; empty when none.
    QRegion footprint(const DisplayWidget* view) const;
    // Whether the view's picture may be copied back: one was kept, nothing said the view changed
    // since, and its rectangle and camera are still those it was taken with.
    bool isReusable(DisplayWidget* view) const;
    // Copies the view's picture back into the given part of its footprint, and nowhere else.
    void restore(const DisplayWidget* view, const QRegion& area);
    // Keeps what the given region of the frame now shows as the view's picture.
    void store(DisplayWidget* view, const QRegion& region);

    void forget(const DisplayWidget* view);
    void forgetAll();
    // Deletes the OpenGL objects; for the end of the context.
    void release();

private:
    // What a picture was taken with, besides the view's own state, which its owner watches.
    struct Key {
        int x, y, width, height;
        float cameraDistance;
        float translation[2];
        float rotation[4];
        bool operator==(const Key& other) const;
    };
    struct Picture {
        GLuint framebuffer = 0;
        GLuint colorBuffer = 0;
        // The buffer holds the region's bounding rectangle.
        QRegion region;
        bool valid = false;
        Key key{};
    };

    static Key keyOf(DisplayWidget* view);
    void probe();
    void resize(Picture& picture, int width, int height);
    static void deleteBuffers(Picture& picture);

    bool probed = false;
    bool available = false;
    GLint frameSamples = 0;
    std::map<const DisplayWidget*, Picture> pictures;
};

#endif

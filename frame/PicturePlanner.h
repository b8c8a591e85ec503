// Which views a frame of the viewport draws afresh and which it copies back from the pictures kept
// of them, decided from rectangles, regions and what changed, with no OpenGL and no display: the
// whole rule can be tested as it is. ViewPictureCache holds the pictures themselves, and the
// viewport draws and copies as the plan says.
#ifndef MOXVIEW_PICTURE_PLANNER_H
#define MOXVIEW_PICTURE_PLANNER_H

#include <QRect>
#include <QRegion>

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class DisplayWidget;

// What a frame does with one view.
enum class PictureUse {
    draw,     // draws it afresh
    copy,     // copies its picture back, over its whole footprint
    retrace,  // draws its spilled text again, in the views' order, and copies its picture back
              // within its rectangle only
};

// One view as the rule sees it. Frame pixels, origin at the bottom left.
struct PlannedView {
    QRect rectangle;    // where it is drawn now; empty while it is hidden
    QRegion footprint;  // what its kept picture covers: the rectangle it was drawn in and the text
                        // it spilled beyond it; empty when it has none
    bool changed;       // it may show something other than its picture, or it has none
};

// The rule. A picture is what the frame showed in the view's footprint when the picture was kept,
// the text other views spilled there included. So a picture is copied back only when its view has
// not changed and no view drawn afresh covers, or covered, any part of its rectangle; `vacated` is
// what views removed since the last frame covered. A view drawn afresh may take other pictures
// along, and those again others. An unchanged view whose spilled text reaches a view drawn afresh
// is retraced. Returns one use per view, in the views' order.
std::vector<PictureUse> planPictures(const std::vector<PlannedView>& views, const QRegion& vacated);

// Remembers, between frames, what the rule needs: the rectangle, camera and footprint each kept
// picture was taken with, and what changed since. Every notice that a view may have changed comes
// in here, by markChanged or markAllChanged. Views are only names to it: it never calls them.
class PicturePlanner {
public:
    // What a picture is taken with besides the view's own state, which its owner watches: the
    // view's rectangle and its camera (distance, pan, rotation), so that a view whose camera
    // another view shares follows that view without being told.
    struct Key {
        QRect rectangle;
        std::array<float, 7> camera;
        bool operator==(const Key& other) const {
            return rectangle == other.rectangle && camera == other.camera;
        }
    };
    // One frame's plan, for the views in their drawing order.
    struct Frame {
        std::vector<DisplayWidget*> views;
        std::vector<Key> keys;
        std::vector<PlannedView> planned;
        std::vector<PictureUse> uses;

        // Where view i's picture is copied back into the frame; empty for a view drawn afresh.
        QRegion copiedArea(size_t i) const;
        // Whether what the views drawn afresh covered (drawn[i] for view i) reaches a picture
        // copied back after them: a view that newly spills text over another one.
        bool drawingReachesCopies(const std::vector<QRegion>& drawn) const;
        bool copiesAny() const;
    };

    // The view may show something other than its picture.
    void markChanged(const DisplayWidget* view);
    void markAllChanged();
    // A count that grows with every change of anything the views show (the registry's): when it
    // has moved since the last look, every view may have changed.
    void followChangeCount(uint64_t count);
    // The frame's buffers are new: the driver may learn their size only when the first frame
    // drawn into them is shown, so no picture is kept from that frame.
    void renewBuffers();
    // The view is gone and its picture with it: what its footprint covered is drawn again by
    // whichever views lie there.
    void remove(const DisplayWidget* view);
    // Forgets every picture (for a new context) and takes the buffers as new.
    void reset();

    // The plan of the next frame; with reusePictures false, every view is drawn afresh.
    Frame beginFrame(const std::vector<std::pair<DisplayWidget*, Key>>& views, bool reusePictures,
                     uint64_t changeCount);
    // After the frame was drawn (drawn[i] is what view i covered when drawn afresh) and the pictures
    // copied back: the pictures to keep now, each view with the region of the frame to keep; an
    // empty region means none. When a view changed while the frame was painted, what the frame
    // shows of the views drawn before is out of date: then nothing is kept and every view is taken
    // as changed.
    std::vector<std::pair<DisplayWidget*, QRegion>> endFrame(const Frame& frame,
                                                             const std::vector<QRegion>& drawn,
                                                             uint64_t changeCount);
    // After a frame drawn only to compare with (one that keeps nothing).
    void endCheckFrame(uint64_t changeCount);

    // The footprint of the view's kept picture; empty when none.
    QRegion footprint(const DisplayWidget* view) const;

private:
    struct Kept {
        Key key;
        QRegion footprint;
        bool changed;
    };

    std::map<const DisplayWidget*, Kept> pictures;
    QRegion vacated;
    uint64_t changeCountSeen = 0;
    bool painting = false;
    bool changedWhilePainting = false;
    bool buffersNew = true;
};

#endif

/*
 * Keeps, for each view, the key, footprint and changed flag of its picture, and turns them into
 * one frame's plan. beginFrame compares each view's key with the kept one and passes the result to
 * planPictures. endFrame then records the pictures the frame actually produced, or drops them all
 * when the buffers were new or a change came in while painting. Change notices set the flag on
 * kept pictures, and a moved change count marks them all. Calls go beginFrame, then painting, then
 * endFrame or endCheckFrame.
 */
#include "PicturePlanner.h"

std::vector<PictureUse> planPictures(const std::vector<PlannedView>& views, const QRegion& vacated) {
    std::vector<PictureUse> uses;
    for (const PlannedView& view : views)
        uses.push_back(view.changed ? PictureUse::draw : PictureUse::copy);
    // A view drawn afresh covers its rectangle now and its footprint then, and a picture it takes
    // along widens that area in turn.
    QRegion redrawn;
    // Repeats until no copy turns into a draw, since each new draw widens the redrawn area. For
    // example, changed A covers part of B's rectangle, so B is drawn; B's old footprint reaches
    // C's rectangle, so the next pass draws C too.
    for (bool dropped = true; dropped;) {
        dropped = false;
        redrawn = vacated;
        for (size_t i = 0; i < views.size(); ++i)
            if (uses[i] == PictureUse::draw)
                redrawn += views[i].footprint.united(views[i].rectangle);
        for (size_t i = 0; i < views.size(); ++i) {
            if (uses[i] == PictureUse::copy && redrawn.intersects(views[i].rectangle)) {
                uses[i] = PictureUse::draw;
                dropped = true;
            }
        }
    }
    // The redrawn area is the one from the last pass, which dropped nothing, so it is final here.
    // A copy's rectangle is clear of it, so only the spill beyond its rectangle can be reached,
    // and that makes it a retrace.
    for (size_t i = 0; i < views.size(); ++i)
        if (uses[i] == PictureUse::copy && redrawn.intersects(views[i].footprint))
            uses[i] = PictureUse::retrace;
    return uses;
}

QRegion PicturePlanner::Frame::copiedArea(size_t i) const {
    switch (uses[i]) {
        case PictureUse::copy:
            return planned[i].footprint;
        case PictureUse::retrace:
            // The footprint's part outside the rectangle is left to what the frame itself draws
            // there.
            return planned[i].footprint.intersected(planned[i].rectangle);
        default:
            return QRegion();
    }
}

bool PicturePlanner::Frame::drawingReachesCopies(const std::vector<QRegion>& drawn) const {
    QRegion drawnArea;
    for (size_t i = 0; i < uses.size(); ++i)
        if (uses[i] == PictureUse::draw)
            drawnArea += drawn[i];
    // copiedArea is empty for drawn views, so only copies and retraces are tested.
    for (size_t i = 0; i < uses.size(); ++i)
        if (copiedArea(i).intersects(drawnArea))
            return true;
    return false;
}

bool PicturePlanner::Frame::copiesAny() const {
    for (PictureUse use : uses)
        if (use != PictureUse::draw)
            return true;
    return false;
}

void PicturePlanner::markChanged(const DisplayWidget* view) {
    auto found = pictures.find(view);
    if (found != pictures.end())
        found->second.changed = true;
    // A notice for a view without a picture changes no entry, but during painting it still voids
    // the frame.
    changedWhilePainting = changedWhilePainting || painting;
}

void PicturePlanner::markAllChanged() {
    for (auto& entry : pictures)
        entry.second.changed = true;
    changedWhilePainting = changedWhilePainting || painting;
}

void PicturePlanner::followChangeCount(uint64_t count) {
    if (count != changeCountSeen)
        markAllChanged();
    // The seen count starts at 0, so a first count other than 0 marks everything; with no pictures
    // yet, that does nothing.
    changeCountSeen = count;
}

void PicturePlanner::renewBuffers() {
    buffersNew = true;
    markAllChanged();
}

void PicturePlanner::remove(const DisplayWidget* view) {
    auto found = pictures.find(view);
    if (found == pictures.end())
        return;
    // Vacated grows until endFrame clears it, and planPictures treats it as redrawn, so views
    // under it are drawn afresh.
    vacated += found->second.footprint;
    pictures.erase(found);
    // The frame being painted still holds the view.
    changedWhilePainting = changedWhilePainting || painting;
}

void PicturePlanner::reset() {
    pictures.clear();
    vacated = QRegion();
    buffersNew = true;
}

PicturePlanner::Frame PicturePlanner::beginFrame(const std::vector<std::pair<DisplayWidget*, Key>>& views,
                                                 bool reusePictures, uint64_t changeCount) {
    followChangeCount(changeCount);
    painting = true;
    changedWhilePainting = false;
    Frame frame;
    for (const auto& view : views) {
        auto kept = pictures.find(view.first);
        const bool found = kept != pictures.end();
        // A view is drawn afresh when it has no kept picture, is marked changed, or has a
        // different rectangle or camera; every view is drawn when reusePictures is false.
        const bool unchanged = found && !kept->second.changed && kept->second.key == view.second;
        frame.views.push_back(view.first);
        frame.keys.push_back(view.second);
        frame.planned.push_back({view.second.rectangle, found ? kept->second.footprint : QRegion(),
                                 !(reusePictures && unchanged)});
    }
    frame.uses = planPictures(frame.planned, vacated);
    return frame;
}

std::vector<std::pair<DisplayWidget*, QRegion>> PicturePlanner::endFrame(const Frame& frame,
                                                                         const std::vector<QRegion>& drawn,
                                                                         uint64_t changeCount) {
    followChangeCount(changeCount);
    painting = false;
    vacated = QRegion();
    // New buffers, or a change during painting, keep nothing from this frame, and every view is
    // marked changed so the next frame draws them all.
    const bool keep = !buffersNew && !changedWhilePainting;
    buffersNew = false;
    if (!keep) {
        markAllChanged();
        return {};
    }
    // A retraced picture is kept again: its spilled text now lies over what was drawn beneath it.
    std::vector<std::pair<DisplayWidget*, QRegion>> kept;
    for (size_t i = 0; i < frame.views.size(); ++i) {
        // A copied view's entry stays as it was: its key matched and its footprint still holds.
        if (frame.uses[i] == PictureUse::copy)
            continue;
        // A drawn view keeps what it covered. A retraced view keeps its old footprint, which the
        // copy and the retrace restored.
        const QRegion region = frame.uses[i] == PictureUse::draw ? drawn[i] : frame.planned[i].footprint;
        pictures[frame.views[i]] = {frame.keys[i], region, false};
        kept.emplace_back(frame.views[i], region);
    }
    return kept;
}

// Unlike endFrame, this leaves vacated and buffersNew for the next real frame.
void PicturePlanner::endCheckFrame(uint64_t changeCount) {
    followChangeCount(changeCount);
    painting = false;
    if (changedWhilePainting)
        markAllChanged();
}

QRegion PicturePlanner::footprint(const DisplayWidget* view) const {
    auto found = pictures.find(view);
    return found == pictures.end() ? QRegion() : found->second.footprint;
}

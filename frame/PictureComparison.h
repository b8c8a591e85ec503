// For the tests' picture check: whether a view shown from a kept picture shows another picture than
// a fresh drawing of it, or only the software renderer's own variation.
//
// The renderer does not draw a view quite the same twice: where its immediate-mode buffer fills up
// in the middle of a line strip or loop, the joint's pixel or two may come out lighter or darker,
// and where that happens depends on everything submitted before, in earlier frames too, so that a
// view's full redraws may alternate between variants. So a pixel in which a kept picture matches
// one of two fresh drawings does not count, and of the others a joint's pixel or two do not either.
// A picture that went stale differs by shapes: more pixels that touch, or more pixels than a few
// joints account for.
//
// Text at a size the toolkit draws as outlines rather than from its glyph cache (labels of 48
// points and more) varies too: the glyphs' edges land a pixel to one side or the other depending
// on the text drawn before them. So a pixel at a glyph's edge does not count either, but only
// where a line drawn alike in both frames lies, and only when it is the line's colour in one
// frame and beside the line's colour in the other. Where a mark of the line's colour lies beside
// a glyph, the glyph's edge is hidden at the pixels the mark touches: those do not count either
// when they continue, along their row or column, a run of such pixels that shows at an edge.
// Anything else under or around the text still counts, among it a hole inside a glyph that no
// moved edge reaches; so does a line that moved, changed or is missing.
#ifndef MOXVIEW_PICTURE_COMPARISON_H
#define MOXVIEW_PICTURE_COMPARISON_H

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <vector>

// The pixels of the area in which `shown` matches none of the fresh drawings; all images are of one
// size, 32 bits a pixel.
std::vector<QPoint> pixelsUnlikeAll(const QImage& shown, const std::vector<const QImage*>& fresh,
                                    const QRect& area);

// A line of text drawn alike in both frames: where its glyphs may lie (frame pixels) and its colour.
struct TextInk {
    QRect rect;
    QColor color;
};

// Of the differing pixels, those that are not a glyph's edge of one of the lines moved by a pixel
// between `shown` and one of the fresh drawings, nor continue such an edge.
std::vector<QPoint> withoutMovedGlyphEdges(const std::vector<QPoint>& differing, const QImage& shown,
                                           const std::vector<const QImage*>& fresh,
                                           const std::vector<TextInk>& lines);

// Whether such pixels are more than the renderer's varying joints.
bool showsAnotherPicture(const std::vector<QPoint>& differing);

#endif

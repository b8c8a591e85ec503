// The picture check's rule on crops of frames recorded from the running window, with the full
// built-in data: a picture that went stale, and the renderer's own variants of a view's drawing and
// of its large labels' glyph edges; and on small drawn pictures of a glyph's stem.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>

#include <functional>
#include <string>
#include <vector>

#include "PictureComparison.h"

namespace {

QImage recorded(const char* name) {
    const QImage image(QString(MOXVIEW_RECORDED_PICTURES) + "/" + name);
    EXPECT_FALSE(image.isNull()) << name;
    return image.convertToFormat(QImage::Format_RGBA8888);
}

bool staleAgainst(const QImage& shown, const std::vector<const QImage*>& fresh) {
    return showsAnotherPicture(pixelsUnlikeAll(shown, fresh, shown.rect()));
}

// The dependency view shown from its picture after a selection whose change notice was taken out,
// beside its fresh drawing: the node the selection added is missing. Two fresh drawings were alike.
TEST(PictureComparison, APictureThatWentStaleIsTold) {
    const QImage shown = recorded("stale-shown.png");
    const QImage fresh = recorded("stale-fresh.png");
    EXPECT_TRUE(staleAgainst(shown, {&fresh}));
    EXPECT_TRUE(staleAgainst(shown, {&fresh, &fresh}));
    EXPECT_FALSE(staleAgainst(fresh, {&fresh}));
}

// The aggregation view copied back, beside the two full redraws after it: the first differs from the
// picture at two joints of the ring, the second is the picture again.
TEST(PictureComparison, TheRendererOwnVariantsAreNoOtherPicture) {
    const QImage shown = recorded("joints-shown.png");
    const QImage fresh = recorded("joints-fresh.png");
    const QImage freshAgain = recorded("joints-fresh-again.png");
    EXPECT_EQ(pixelsUnlikeAll(shown, {&fresh}, shown.rect()), std::vector<QPoint>({{13, 12}, {173, 55}}));
    EXPECT_EQ(pixelsUnlikeAll(shown, {&fresh, &freshAgain}, shown.rect()), std::vector<QPoint>());
    EXPECT_FALSE(staleAgainst(shown, {&fresh}));
    EXPECT_FALSE(staleAgainst(fresh, {&shown}));
}

// Lone pixels here and there are the renderer's joints; pixels that touch, beyond the one or two
// of a joint, or more pixels than joints account for, are a shape.
TEST(PictureComparison, TheRendererOwnJointsAreNoOtherPicture) {
    struct Case {
        const char* what;
        std::vector<QPoint> differing;
        bool anotherPicture;
    };
    const Case cases[] = {
        {"nothing", {}, false},
        {"lone joints", {{3, 3}, {10, 3}, {3, 10}}, false},
        {"a joint of two pixels", {{3, 3}, {4, 4}}, false},
        {"three touching pixels", {{3, 3}, {4, 4}, {5, 4}}, true},
        {"more pixels than joints",
         {{0, 0}, {3, 0}, {6, 0}, {9, 0}, {0, 3}, {3, 3}, {6, 3}, {9, 3}, {0, 6}},
         true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(showsAnotherPicture(test.differing), test.anotherPicture);
    }
}

// The dependency view's label in 60 points over the view's links, copied back after work on another
// view, beside its fresh drawing: the renderer put a stem's edge a pixel further right.
TEST(PictureComparison, ALargeLabelsGlyphEdgesMovedByAPixelAreNoOtherPicture) {
    const QImage shown = recorded("large-label-shown.png");
    const QImage fresh = recorded("large-label-fresh.png");
    const std::vector<QPoint> differing = pixelsUnlikeAll(shown, {&fresh}, shown.rect());
    ASSERT_TRUE(showsAnotherPicture(differing));
    const TextInk label{QRect(0, 0, 56, 71), Qt::black};
    EXPECT_EQ(withoutMovedGlyphEdges(differing, shown, {&fresh}, {label}), std::vector<QPoint>());
    EXPECT_EQ(withoutMovedGlyphEdges(differing, shown, {&fresh}, {}), differing);
    const TextInk blueLabel{label.rect, Qt::blue};
    EXPECT_EQ(withoutMovedGlyphEdges(differing, shown, {&fresh}, {blueLabel}), differing);
}

// The dependency view's four labels in 96 points over its links, copied back when nothing had
// changed in the view, beside two fresh drawings (the frame's right-hand 300 columns, rows top
// down). In the picture the first glyph of "Meadow Flats" starts a pixel further right; beside it a
// black mark under the label hides the glyph's edge in eight rows, where the link under the label
// shows through in the picture.
TEST(PictureComparison, ALargeLabelsEdgeHiddenByAMarkOfItsColourIsNoOtherPicture) {
    const QImage kept = recorded("large-labels-kept.png");
    const QImage fresh = recorded("large-labels-fresh.png");
    const QImage freshAgain = recorded("large-labels-fresh-again.png");
    // Where the viewport puts their ink: each line's tight bounds, two pixels wider all round.
    const std::vector<TextInk> labels = {{QRect(19, -83, 1321, 134), Qt::black},
                                         {QRect(19, 142, 659, 106), Qt::black},
                                         {QRect(24, 379, 886, 109), Qt::black},
                                         {QRect(19, 619, 734, 108), Qt::black}};
    const std::vector<QPoint> differing = pixelsUnlikeAll(kept, {&fresh, &freshAgain}, kept.rect());
    ASSERT_EQ(differing.size(), 121u);
    EXPECT_FALSE(showsAnotherPicture(withoutMovedGlyphEdges(differing, kept, {&fresh, &freshAgain}, labels)));
    const std::vector<QPoint> theOtherWay = pixelsUnlikeAll(fresh, {&kept}, fresh.rect());
    EXPECT_FALSE(showsAnotherPicture(withoutMovedGlyphEdges(theOtherWay, fresh, {&kept}, labels)));
    EXPECT_TRUE(showsAnotherPicture(withoutMovedGlyphEdges(differing, kept, {&fresh}, {})));
}

// A black stem three pixels wide on white, over what a case draws beneath it in both pictures, with
// what the case changes over it.
QImage stem(const std::function<void(QPainter&)>& beneath, const std::function<void(QPainter&)>& change) {
    QImage image(16, 16, QImage::Format_RGBA8888);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (beneath)
        beneath(painter);
    painter.fillRect(6, 2, 3, 12, Qt::black);
    if (change)
        change(painter);
    return image;
}

// Only a pixel at an edge of the line's glyph in one picture, beside the glyph in the other, passes;
// whatever else changed under or beside the text, or beyond the line's rectangle, still counts.
TEST(PictureComparison, OnlyGlyphEdgesMovedByAPixelPass) {
    const QRect aroundTheStem(4, 0, 8, 16);
    struct Case {
        const char* what;
        std::function<void(QPainter&)> change;
        bool anotherPicture;
        QRect lineRect;
        std::function<void(QPainter&)> beneath = nullptr;
    };
    const auto rightEdgeOut = [](QPainter& p) { p.fillRect(9, 2, 1, 12, Qt::black); };
    // A red link under the stem, and a black mark beside the stem's left edge across the link.
    const auto linkAndMark = [](QPainter& p) {
        p.fillRect(2, 5, 12, 6, Qt::red);
        p.fillRect(5, 5, 1, 6, Qt::black);
    };
    const Case cases[] = {
        {"the right edge a pixel further out", rightEdgeOut, false, aroundTheStem},
        {"the left edge a pixel further in", [](QPainter& p) { p.fillRect(6, 2, 1, 12, Qt::white); }, false,
         aroundTheStem},
        {"the stem moved by a pixel",
         [](QPainter& p) {
             p.fillRect(6, 2, 1, 12, Qt::white);
             p.fillRect(9, 2, 1, 12, Qt::black);
         },
         false, aroundTheStem},
        {"the stem moved by two pixels",
         [](QPainter& p) {
             p.fillRect(6, 2, 2, 12, Qt::white);
             p.fillRect(9, 2, 2, 12, Qt::black);
         },
         true, aroundTheStem},
        {"a stroke a pixel away from the stem", [](QPainter& p) { p.fillRect(10, 2, 1, 12, Qt::black); },
         true, aroundTheStem},
        {"a hole in the stem", [](QPainter& p) { p.fillRect(7, 5, 1, 3, Qt::white); }, true, aroundTheStem},
        {"the stem moved by a pixel, its left edge hidden by a mark beside it",
         [](QPainter& p) {
             p.fillRect(6, 2, 1, 12, Qt::white);
             p.fillRect(6, 5, 1, 6, Qt::red);
             p.fillRect(9, 2, 1, 12, Qt::black);
         },
         false, aroundTheStem, linkAndMark},
        {"a hole in the stem, its right edge a pixel further out",
         [&](QPainter& p) {
             rightEdgeOut(p);
             p.fillRect(7, 5, 1, 3, Qt::white);
         },
         true, aroundTheStem},
        {"another colour beside the stem", [](QPainter& p) { p.fillRect(9, 2, 1, 12, Qt::red); }, true,
         aroundTheStem},
        {"the stem in another colour", [](QPainter& p) { p.fillRect(6, 2, 3, 12, Qt::darkGray); }, true,
         aroundTheStem},
        {"the right edge further out beyond the line's rectangle", rightEdgeOut, true, QRect(4, 0, 5, 16)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const QImage fresh = stem(test.beneath, nullptr);
        const QImage shown = stem(test.beneath, test.change);
        const std::vector<TextInk> line{{test.lineRect, Qt::black}};
        const std::vector<QPoint> differing = pixelsUnlikeAll(shown, {&fresh}, shown.rect());
        ASSERT_TRUE(showsAnotherPicture(differing));
        EXPECT_EQ(showsAnotherPicture(withoutMovedGlyphEdges(differing, shown, {&fresh}, line)),
                  test.anotherPicture);
        EXPECT_EQ(showsAnotherPicture(withoutMovedGlyphEdges(differing, fresh, {&shown}, line)),
                  test.anotherPicture)
            << "the other way round";
    }
}

}  // namespace

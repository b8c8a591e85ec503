// The picture check's rule on crops of frames recorded from the running window, with the full
// built-in data: a picture that went stale, and the renderer's own variants of a view's drawing.
#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRect>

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

}  // namespace

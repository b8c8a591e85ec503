/*
 * Checks text measuring, label placement inside a PlainView, overlap tests and the greedy choice
 * of non-overlapping labels, plus point-set scaling and text transposition. Placement tests call
 * updateLabelSize first, so their numbers rest on the 41.5 by 11 size it gives "abcde" at size 10.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "DisplayWidget.h"
#include "PlainView.h"

namespace {
// Sets only position and size, which is all the overlap choice below is given; the text stays
// empty.
DisplayLabel labelAt(float x, float y, float w, float h) {
    DisplayLabel label;
    label.pos = makeVec2f(x, y);
    label.size = makeVec2f(w, h);
    return label;
}
}  // namespace

TEST(TextSize, EstimatesWithoutFontMetrics) {
    PlainView view(0, 0, 300, 400, "Labels.TextSize");
    struct Case {
        const char* text;
        float width;
        float height;
    } cases[] = {
        {"abcde", 41.5f, 11.0f},      {"ab\nabcd", 33.2f, 23.0f},
        {"ab\nabcd\n", 33.2f, 23.0f},                     // a trailing line end adds no line
        {"a\nb\nc", 8.3f, 35.0f},     {"", 0.0f, -1.0f},  // no line at all
    };
    for (const Case& c : cases) {
        vec2f size = view.getTextSize(c.text, 10.0f);
        EXPECT_NEAR(size.x, c.width, 1e-4f) << c.text;
        EXPECT_NEAR(size.y, c.height, 1e-4f) << c.text;
    }
}

TEST(LabelPlacement, CentresOnAnchorAndKeepsFirstLineInsideTheView) {
    PlainView view(0, 0, 300, 400, "Labels.Placement");
    DisplayLabel label;
    label.text = "abcde";
    view.updateLabelSize(label, 10.0f);

    // Centred on the anchor: x = 100 - 41.5/2 = 79.25, y = 100 - 11/2 = 94.5.
    view.updateLabelPos(label, makeVec2f(100, 100), 10.0f);
    EXPECT_FLOAT_EQ(label.pos.x, 79.25f);
    EXPECT_FLOAT_EQ(label.pos.y, 94.5f);

    // Centred x would be -10.75, so the label is pushed right to the 5 margin.
    view.updateLabelPos(label, makeVec2f(10, 100), 10.0f);
    EXPECT_FLOAT_EQ(label.pos.x, 5.0f);

    // Centred y would be 391.5; the line is kept 5 above the bottom: 400 - 5 - 11 = 384.
    view.updateLabelPos(label, makeVec2f(100, 400 - 3), 10.0f);
    EXPECT_FLOAT_EQ(label.pos.y, 400.0f - 16.0f);

    // Centred x 277.25 is pulled back so the label ends 5 from the right, and y -3.5 is raised to
    // 5.
    view.updateLabelPos(label, makeVec2f(298, 2), 10.0f);
    EXPECT_FLOAT_EQ(label.pos.x, 300.0f - 5.0f - 41.5f);
    EXPECT_FLOAT_EQ(label.pos.y, 5.0f);
}

TEST(LabelPlacement, LabelWiderThanTheViewEndsAtTheRightMargin) {
    PlainView view(0, 0, 20, 400, "Labels.Wide");
    DisplayLabel label;
    label.text = "abcdefgh";  // 66.4 wide
    view.updateLabelSize(label, 10.0f);
    view.updateLabelPos(label, makeVec2f(40, 100), 10.0f);  // centred start 6.8, right of 5
    // The right-margin rule decides even though it puts the start at -51.4, left of the 5 margin.
    EXPECT_FLOAT_EQ(label.pos.x, 20.0f - 5.0f - 66.4f);
}

TEST(LabelOverlap, TouchingCountsAndMarginWidensTheTest) {
    Area a{makeVec2f(0, 0), makeVec2f(10, 10)};
    Area touching{makeVec2f(10, 0), makeVec2f(10, 10)};
    Area apart{makeVec2f(13, 0), makeVec2f(10, 10)};
    Area above{makeVec2f(0, 13), makeVec2f(10, 10)};
    // Meeting edges overlap with no margin; the 3 pixel gaps are bridged by a margin of 5 but not
    // 2, in either argument order.
    EXPECT_TRUE(isOverlapped(a, touching, 0.0f));
    EXPECT_TRUE(isOverlapped(a, apart, 5.0f));
    EXPECT_FALSE(isOverlapped(a, apart, 2.0f));
    EXPECT_FALSE(isOverlapped(apart, a, 2.0f));
    EXPECT_TRUE(isOverlapped(a, above, 5.0f));
    EXPECT_FALSE(isOverlapped(above, a, 2.0f));
}

TEST(LabelOverlap, GreedyChoiceFollowsPriorityAndIgnoresRejectedLabels) {
    PlainView view(0, 0, 300, 400, "Labels.Greedy");
    std::vector<DisplayLabel> labels = {labelAt(0, 0, 10, 10), labelAt(30, 0, 10, 10), labelAt(5, 0, 30, 10)};
    // Non-empty at first to show each call replaces the list.
    std::vector<int> kept = {7, 7};

    // Spans are x 0-10, 30-40 and 5-35; taking 2 first blocks both others.
    view.computeNonOverlapLabelList(kept, {2, 0, 1}, labels, 0.0f);
    EXPECT_EQ(kept, std::vector<int>({2}));

    view.computeNonOverlapLabelList(kept, {0, 1, 2}, labels, 0.0f);
    EXPECT_EQ(kept, std::vector<int>({0, 1}));

    // Label 1 was rejected because of 2; it does not block 3, which only overlaps 1.
    labels.push_back(labelAt(45, 0, 10, 10));
    // Label 3 spans 45-55, clear of label 2, which ends at 35.
    view.computeNonOverlapLabelList(kept, {2, 1, 3}, labels, 0.0f);
    EXPECT_EQ(kept, std::vector<int>({2, 3}));

    view.computeNonOverlapLabelList(kept, {}, labels, 0.0f);
    EXPECT_TRUE(kept.empty());
}

TEST(ScalePointSet, FitsIntoTheMiddleOfTheTarget) {
    PlainView view(0, 0, 300, 400, "Labels.Scale");
    std::vector<vec2f> points = {makeVec2f(0, 0), makeVec2f(10, 0)};
    // The x span of 10 becomes 76.923, centred in the 100 wide target with 11.538 on each side.
    view.scalePointSet(points, makeVec2f(0, 0), makeVec2f(100, 100), false);
    EXPECT_NEAR(points[0].x, 11.538f, 1e-3f);
    EXPECT_NEAR(points[1].x, 88.462f, 1e-3f);
    EXPECT_FLOAT_EQ(points[0].y, 0.0f);  // all y equal: the range mapping returns its bound

    points = {makeVec2f(0, 0), makeVec2f(10, 0)};
    // With the flag set the flat y range lands at the target's middle, 50.
    view.scalePointSet(points, makeVec2f(0, 0), makeVec2f(100, 100), true);
    EXPECT_NEAR(points[0].y, 50.0f, 1e-4f);
    EXPECT_NEAR(points[1].y, 50.0f, 1e-4f);

    std::vector<vec2f> none;
    view.scalePointSet(none, makeVec2f(0, 0), makeVec2f(100, 100), true);
    EXPECT_TRUE(none.empty());
}

TEST(TransposeText, TurnsColumnsIntoLinesAndStrokesOnTheirSide) {
    // Columns become newline-ended lines and '-' and '|' swap; a missing cell before a character
    // becomes a space, one at a column's end is dropped.
    EXPECT_EQ(DisplayWidget::getTransposeText("ab\ncd"), "ac\nbd\n");
    EXPECT_EQ(DisplayWidget::getTransposeText("a-|\nb"), "ab\n|\n-\n");
    EXPECT_EQ(DisplayWidget::getTransposeText("a\nbc"), "ab\n c\n");
}

// The layers a run of circles is drawn in, and the window boxes they are computed from, without a
// display.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include "CircleLayers.h"

namespace {

WindowBox box(float x0, float y0, float x1, float y1) {
    return WindowBox{x0, y0, x1, y1};
}

// The definition itself, pair by pair: what the grid must reproduce exactly.
std::vector<int> referenceLayers(const std::vector<WindowBox>& boxes) {
    std::vector<int> layers(boxes.size(), 0);
    for (size_t j = 0; j < boxes.size(); ++j)
        for (size_t i = 0; i < j; ++i)
            if (boxes[i].overlaps(boxes[j]))
                layers[j] = std::max(layers[j], layers[i] + 1);
    return layers;
}

// Pixel coordinates as the views draw them: origin at the view's lower left, here at (100, 50).
WindowTransform pixelTransform(float scale, float panX, float panY) {
    WindowTransform t{};
    const float width = 400.0f, height = 300.0f;
    t.modelview[0] = scale, t.modelview[5] = scale, t.modelview[10] = 1.0f, t.modelview[15] = 1.0f;
    t.modelview[12] = panX, t.modelview[13] = panY;
    // glOrtho(0, width, 0, height, -1, 1)
    t.projection[0] = 2.0f / width, t.projection[5] = 2.0f / height, t.projection[10] = -1.0f;
    t.projection[12] = -1.0f, t.projection[13] = -1.0f, t.projection[15] = 1.0f;
    t.viewport[0] = 100, t.viewport[1] = 50, t.viewport[2] = int(width), t.viewport[3] = int(height);
    return t;
}

void expectBox(const WindowBox& b, float x0, float y0, float x1, float y1) {
    EXPECT_NEAR(b.minX, x0, 1e-3f);
    EXPECT_NEAR(b.minY, y0, 1e-3f);
    EXPECT_NEAR(b.maxX, x1, 1e-3f);
    EXPECT_NEAR(b.maxY, y1, 1e-3f);
}

}  // namespace

TEST(CircleLayers, EachBoxGoesOneAboveTheHighestEarlierBoxItOverlaps) {
    const WindowBox everywhere = WindowBox::everywhere();
    struct Case {
        const char* what;
        std::vector<WindowBox> boxes;
        std::vector<int> layers;
    } cases[] = {
        {"none", {}, {}},
        {"apart", {box(0, 0, 10, 10), box(20, 0, 30, 10), box(0, 20, 10, 30)}, {0, 0, 0}},
        {"stacked", {box(0, 0, 10, 10), box(1, 1, 9, 9), box(2, 2, 8, 8)}, {0, 1, 2}},
        {"chain",
         {box(0, 0, 10, 10), box(8, 0, 18, 10), box(16, 0, 26, 10), box(40, 0, 50, 10)},
         {0, 1, 2, 0}},
        {"edges touch", {box(0, 0, 10, 10), box(10, 0, 20, 10), box(0, 10, 9, 20)}, {0, 1, 1}},
        {"corner gap", {box(0, 0, 10, 10), box(10.5f, 10.5f, 20, 20)}, {0, 0}},
        {"bridge",
         {box(0, 0, 10, 10), box(30, 0, 40, 10), box(5, 0, 35, 10), box(0, 20, 10, 30)},
         {0, 0, 1, 0}},
        {"over a later lower one",
         {box(0, 0, 10, 10), box(0, 0, 10, 10), box(50, 0, 60, 10), box(5, 0, 55, 10)},
         {0, 1, 0, 2}},
        {"large and small",
         {box(0, 0, 1000, 1000), box(2000, 0, 2001, 1), box(500, 500, 501, 501)},
         {0, 0, 1}},
        {"unbounded",
         {box(0, 0, 10, 10), everywhere, box(100, 100, 110, 110), box(0, 0, 10, 10)},
         {0, 1, 2, 2}},
        {"unbounded first", {everywhere, box(0, 0, 1, 1), everywhere}, {0, 1, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(assignCircleLayers(c.boxes), c.layers) << c.what;
}

// Many boxes of mixed sizes, crowded and spread: the grid finds exactly the layers of the
// pair-by-pair definition, and so every overlapping pair keeps its order.
TEST(CircleLayers, GridGivesTheLayersOfThePairByPairDefinition) {
    std::mt19937 random(7);
    for (const float spread : {50.0f, 400.0f, 5000.0f}) {
        std::uniform_real_distribution<float> position(-spread, spread);
        std::uniform_real_distribution<float> size(0.0f, 30.0f);
        std::vector<WindowBox> boxes;
        for (int i = 0; i < 1500; ++i) {
            const float x = position(random), y = position(random), s = i % 100 == 0 ? 300.0f : size(random);
            boxes.push_back(box(x, y, x + s, y + 0.5f * s));
        }
        const std::vector<int> layers = assignCircleLayers(boxes);
        EXPECT_EQ(layers, referenceLayers(boxes)) << "spread " << spread;
    }
}

TEST(CircleLayers, WindowBoxIsTheCirclesSquareOnTheWindowWidenedByTheMargin) {
    expectBox(circleWindowBox(makeVec2f(20, 30), 5, 2, pixelTransform(1, 0, 0)), 113, 73, 127, 87);
    // Zoomed by 2 and panned: the radius grows with the zoom, the margin stays in pixels.
    expectBox(circleWindowBox(makeVec2f(20, 30), 5, 2, pixelTransform(2, 10, -20)), 138, 78, 162, 102);
    // Mirrored: the box is still ordered.
    expectBox(circleWindowBox(makeVec2f(20, 30), 5, 0, pixelTransform(-1, 200, 0)), 275, 15, 285, 25);
}

TEST(CircleLayers, CircleOfUnknownExtentMayTouchEveryPixel) {
    WindowTransform behind = pixelTransform(1, 0, 0);
    behind.projection[15] = -1.0f;  // w < 0: behind the eye
    EXPECT_FALSE(circleWindowBox(makeVec2f(20, 30), 5, 2, behind).isBounded());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(circleWindowBox(makeVec2f(nan, 30), 5, 2, pixelTransform(1, 0, 0)).isBounded());
    EXPECT_TRUE(WindowBox::everywhere().overlaps(box(1e30f, 1e30f, 1e30f, 1e30f)));
}

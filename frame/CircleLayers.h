// Order-preserving layers for a run of circles drawn one after another. On Mesa's software
// rasterizer every switch between triangles and lines ends a draw call, so a run of circles drawn
// fill, rim, fill, rim… costs two draw calls a circle. Circles that cannot touch a common pixel
// may be drawn in any order; the layers say which may go together: all fills of a layer, then all
// its rims, layer after layer, give the very picture of the run drawn in its own order.
#ifndef MOXVIEW_CIRCLE_LAYERS_H
#define MOXVIEW_CIRCLE_LAYERS_H

#include <vector>

#include "typeOperation.h"

// A rectangle in window pixels that holds every pixel a circle may touch.
struct WindowBox {
    float minX, minY, maxX, maxY;

    // The box of a circle whose extent on the window is unknown: it may touch any pixel.
    static WindowBox everywhere();
    bool isBounded() const;
    bool overlaps(const WindowBox& other) const;
};

// Where the circles of a run land on the window: the matrices (column-major, as OpenGL gives
// them) and the viewport the run is drawn with.
struct WindowTransform {
    float modelview[16];
    float projection[16];
    int viewport[4];
};

// The window box of the circle of centre c and radius r in the modelview's frame, widened by margin
// pixels on every side for what a rim and the smoothing add around the geometry.
WindowBox circleWindowBox(const vec2f& c, const float& r, const float& margin, const WindowTransform& t);

// The layer of each box in draw order: 0 when it overlaps no earlier box, else one more than the
// highest layer of the earlier boxes it overlaps. Overlapping boxes thus keep their order from
// layer to layer. A grid of cells about the largest bounded box keeps the search local.
std::vector<int> assignCircleLayers(const std::vector<WindowBox>& boxes);

#endif

#include "CircleLayers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

WindowBox WindowBox::everywhere() {
    const float inf = std::numeric_limits<float>::infinity();
    return WindowBox{-inf, -inf, inf, inf};
}

bool WindowBox::isBounded() const {
    return std::isfinite(minX) && std::isfinite(minY) && std::isfinite(maxX) && std::isfinite(maxY);
}

// Boxes that only touch along an edge overlap: both may colour the pixels of that edge.
bool WindowBox::overlaps(const WindowBox& other) const {
    return minX <= other.maxX && other.minX <= maxX && minY <= other.maxY && other.minY <= maxY;
}

namespace {
struct ClipPoint {
    float x, y, w;
};

// The point (x, y, 0, 1) through modelview then projection, keeping what the window needs.
ClipPoint toClip(const float& x, const float& y, const WindowTransform& t) {
    const float* m = t.modelview;
    const float* p = t.projection;
    float eye[4];
    for (int row = 0; row < 4; ++row)
        eye[row] = m[row] * x + m[4 + row] * y + m[12 + row];
    float clip[4];
    for (int row = 0; row < 4; ++row)
        clip[row] = p[row] * eye[0] + p[4 + row] * eye[1] + p[8 + row] * eye[2] + p[12 + row] * eye[3];
    return ClipPoint{clip[0], clip[1], clip[3]};
}
}  // namespace

// The circle lies inside its square of side 2r; a projective map that keeps the square in front of
// the eye keeps the circle inside the square's image, so the image's corners bound it.
WindowBox circleWindowBox(const vec2f& c, const float& r, const float& margin, const WindowTransform& t) {
    const float inf = std::numeric_limits<float>::infinity();
    WindowBox box{inf, inf, -inf, -inf};
    const float xs[2] = {c.x - r, c.x + r};
    const float ys[2] = {c.y - r, c.y + r};
    for (float x : xs) {
        for (float y : ys) {
            const ClipPoint q = toClip(x, y, t);
            if (!(q.w > 0.0f))
                return WindowBox::everywhere();
            const float wx = t.viewport[0] + 0.5f * (q.x / q.w + 1.0f) * t.viewport[2];
            const float wy = t.viewport[1] + 0.5f * (q.y / q.w + 1.0f) * t.viewport[3];
            box.minX = std::min(box.minX, wx);
            box.maxX = std::max(box.maxX, wx);
            box.minY = std::min(box.minY, wy);
            box.maxY = std::max(box.maxY, wy);
        }
    }
    box = WindowBox{box.minX - margin, box.minY - margin, box.maxX + margin, box.maxY + margin};
    return box.isBounded() ? box : WindowBox::everywhere();
}

namespace {
// Cells about the size of the largest box, so that a box covers at most two by two cells. Far-off
// cells are folded onto the grid's edge: that only adds candidates, each tested exactly.
class CellGrid {
public:
    explicit CellGrid(const std::vector<WindowBox>& boxes) {
        for (const WindowBox& b : boxes)
            if (b.isBounded())
                size = std::max(size, std::max(b.maxX - b.minX, b.maxY - b.minY));
        if (!(size > 0.0f))
            size = 1.0f;
    }

    // Calls visit on each cell's list of the boxes placed in it.
    template <typename Visit>
    void forEachCell(const WindowBox& b, Visit visit) {
        const int x0 = cellIndex(b.minX), x1 = cellIndex(b.maxX);
        const int y0 = cellIndex(b.minY), y1 = cellIndex(b.maxY);
        for (int cx = x0; cx <= x1; ++cx)
            for (int cy = y0; cy <= y1; ++cy)
                visit(cells[key(cx, cy)]);
    }

private:
    int cellIndex(const float& v) const {
        const float limit = float(1 << 30);
        return int(std::clamp(std::floor(v / size), -limit, limit));
    }
    static std::uint64_t key(const int& cx, const int& cy) {
        return (std::uint64_t(std::uint32_t(cx)) << 32) | std::uint32_t(cy);
    }

    float size = 0.0f;
    std::unordered_map<std::uint64_t, std::vector<int>> cells;
};
}  // namespace

std::vector<int> assignCircleLayers(const std::vector<WindowBox>& boxes) {
    std::vector<int> layers(boxes.size(), 0);
    CellGrid grid(boxes);
    int highest = -1;
    // Every box after an unbounded one overlaps it, so none may go below the layer above it.
    int lowest = 0;
    for (int j = 0; j < int(boxes.size()); ++j) {
        const WindowBox& box = boxes[j];
        if (!box.isBounded()) {
            layers[j] = highest + 1;
            highest = layers[j];
            lowest = highest + 1;
            continue;
        }
        int layer = lowest;
        grid.forEachCell(box, [&](std::vector<int>& cell) {
            for (int i : cell)
                if (layers[i] >= layer && boxes[i].overlaps(box))
                    layer = layers[i] + 1;
        });
        grid.forEachCell(box, [&](std::vector<int>& cell) { cell.push_back(j); });
        layers[j] = layer;
        highest = std::max(highest, layer);
    }
    return layers;
}

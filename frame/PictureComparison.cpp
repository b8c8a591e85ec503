#include "PictureComparison.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

namespace {
QRgb pixelAt(const QImage& image, int x, int y) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
}

// Within one step of each channel, for a colour that went through the renderer's rounding.
bool hasColor(const QImage& image, const QPoint& p, const QColor& color) {
    if (!image.rect().contains(p))
        return false;
    const QRgb pixel = image.pixel(p);
    return std::abs(qRed(pixel) - color.red()) <= 1 && std::abs(qGreen(pixel) - color.green()) <= 1 &&
           std::abs(qBlue(pixel) - color.blue()) <= 1;
}

// How many of the eight pixels around p have the colour.
int neighboursWithColor(const QImage& image, const QPoint& p, const QColor& color) {
    int count = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if ((dx != 0 || dy != 0) && hasColor(image, p + QPoint(dx, dy), color))
                ++count;
    return count;
}

// In `ink` the pixel has the line's colour, and in `other`, where it differs, it touches that colour:
// the pixel may be where the line's glyphs came out a pixel wider in `ink`.
bool inkBesideInk(const QImage& ink, const QImage& other, const QPoint& p, const QColor& color) {
    return hasColor(ink, p, color) && neighboursWithColor(other, p, color) > 0;
}

using PixelKey = std::pair<int, int>;  // row, column

PixelKey keyOf(const QPoint& p) {
    return {p.y(), p.x()};
}

// Adds to `forgiven` the differing pixels of the line whose glyph edges moved by a pixel between
// `shown` and `fresh`: those that are the line's ink in one frame and beside its ink in the other,
// where they lie at a glyph's edge in the frame with the ink, or continue a run of such pixels
// along their row or column from there. A mark of the line's colour beside a glyph hides the
// glyph's edge wherever it touches it.
void addMovedGlyphEdges(const std::vector<QPoint>& differing, const QImage& shown, const QImage& fresh,
                        const TextInk& line, std::set<PixelKey>& forgiven) {
    std::set<PixelKey> besideInk;
    std::vector<QPoint> toSpread;
    for (const QPoint& p : differing) {
        if (!line.rect.contains(p))
            continue;
        const QImage* ink = inkBesideInk(shown, fresh, p, line.color)   ? &shown
                            : inkBesideInk(fresh, shown, p, line.color) ? &fresh
                                                                        : nullptr;
        if (ink == nullptr)
            continue;
        besideInk.insert(keyOf(p));
        if (neighboursWithColor(*ink, p, line.color) < 8)
            toSpread.push_back(p);
    }
    std::set<PixelKey> moved;
    for (const QPoint& p : toSpread)
        moved.insert(keyOf(p));
    while (!toSpread.empty()) {
        const QPoint p = toSpread.back();
        toSpread.pop_back();
        for (const QPoint& step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const PixelKey next = keyOf(p + step);
            if (besideInk.count(next) > 0 && moved.insert(next).second)
                toSpread.push_back(p + step);
        }
    }
    forgiven.insert(moved.begin(), moved.end());
}
}  // namespace

std::vector<QPoint> pixelsUnlikeAll(const QImage& shown, const std::vector<const QImage*>& fresh,
                                    const QRect& area) {
    std::vector<QPoint> differing;
    const QRect inside = area.intersected(shown.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = pixelAt(shown, x, y);
            if (std::none_of(fresh.begin(), fresh.end(),
                             [&](const QImage* image) { return pixelAt(*image, x, y) == pixel; }))
                differing.emplace_back(x, y);
        }
    }
    return differing;
}

std::vector<QPoint> withoutMovedGlyphEdges(const std::vector<QPoint>& differing, const QImage& shown,
                                           const std::vector<const QImage*>& fresh,
                                           const std::vector<TextInk>& lines) {
    std::set<PixelKey> forgiven;
    for (const QImage* image : fresh)
        for (const TextInk& line : lines)
            addMovedGlyphEdges(differing, shown, *image, line, forgiven);
    std::vector<QPoint> left;
    for (const QPoint& p : differing)
        if (forgiven.count(keyOf(p)) == 0)
            left.push_back(p);
    return left;
}

// A joint is a pixel, or two that touch where the strip turns; the renderer varies at a few at most.
bool showsAnotherPicture(const std::vector<QPoint>& differing) {
    const size_t jointPixelsAtMost = 8;
    const size_t pixelsOfAJointAtMost = 2;
    if (differing.size() > jointPixelsAtMost)
        return true;
    // The touching pixels of each one, and through them the whole group it belongs to.
    std::vector<size_t> group(differing.size());
    for (size_t i = 0; i < differing.size(); ++i)
        group[i] = i;
    auto touch = [&](size_t i, size_t j) {
        return std::abs(differing[i].x() - differing[j].x()) <= 1 &&
               std::abs(differing[i].y() - differing[j].y()) <= 1;
    };
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < differing.size(); ++i)
            for (size_t j = 0; j < differing.size(); ++j)
                if (touch(i, j) && group[j] > group[i]) {
                    group[j] = group[i];
                    joined = true;
                }
    }
    for (size_t g : group)
        if (size_t(std::count(group.begin(), group.end(), g)) > pixelsOfAJointAtMost)
            return true;
    return false;
}

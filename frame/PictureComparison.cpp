#include "PictureComparison.h"

#include <algorithm>
#include <cstdlib>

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

// In `ink` the pixel is at the edge of a glyph of that colour, and in `other`, where it differs,
// it touches the glyph: the edge lies a pixel further out in `ink`.
bool edgeMovedByAPixel(const QImage& ink, const QImage& other, const QPoint& p, const QColor& color) {
    return hasColor(ink, p, color) && neighboursWithColor(ink, p, color) < 8 &&
           neighboursWithColor(other, p, color) > 0;
}

bool isMovedGlyphEdge(const QPoint& p, const QImage& shown, const QImage& fresh, const TextInk& line) {
    return line.rect.contains(p) &&
           (edgeMovedByAPixel(shown, fresh, p, line.color) || edgeMovedByAPixel(fresh, shown, p, line.color));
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
    std::vector<QPoint> left;
    for (const QPoint& p : differing) {
        const bool moved = std::any_of(fresh.begin(), fresh.end(), [&](const QImage* image) {
            return std::any_of(lines.begin(), lines.end(),
                               [&](const TextInk& line) { return isMovedGlyphEdge(p, shown, *image, line); });
        });
        if (!moved)
            left.push_back(p);
    }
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

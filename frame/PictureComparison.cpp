#include "PictureComparison.h"

#include <algorithm>
#include <cstdlib>

namespace {
QRgb pixelAt(const QImage& image, int x, int y) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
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

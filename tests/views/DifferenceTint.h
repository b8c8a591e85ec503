// Finding the increase and decrease colours of a difference network in a painted view. The views
// draw them with an alpha over the white background, so a pixel shows such a colour when it lies
// on the way from white to it.
#ifndef MOXVIEW_TESTS_DIFFERENCE_TINT_H
#define MOXVIEW_TESTS_DIFFERENCE_TINT_H

#include <QColor>
#include <QImage>

#include <cmath>
#include <functional>

#include "typeOperation.h"

// True when the pixel is color blended over white with an alpha of at least 0.1, up to the
// rounding of a few blends. Greys and the other colour of the pair lie off that way.
inline bool isTintOf(const QColor& pixel, const vec4f& color) {
    const float seen[3] = {255.0f - pixel.red(), 255.0f - pixel.green(), 255.0f - pixel.blue()};
    const float full[3] = {255.0f * (1.0f - color.x), 255.0f * (1.0f - color.y), 255.0f * (1.0f - color.z)};
    float along = 0.0f, norm = 0.0f;
    for (int k = 0; k < 3; ++k) {
        along += seen[k] * full[k];
        norm += full[k] * full[k];
    }
    const float alpha = along / norm;
    if (alpha < 0.1f)
        return false;
    for (int k = 0; k < 3; ++k)
        if (std::fabs(seen[k] - alpha * full[k]) > 6.0f)
            return false;
    return true;
}

// The pixels of image (x right, row down) for which inside holds that show color.
inline int countTint(const QImage& image, const vec4f& color, const std::function<bool(int, int)>& inside) {
    int n = 0;
    for (int row = 0; row < image.height(); ++row)
        for (int x = 0; x < image.width(); ++x)
            n += inside(x, row) && isTintOf(image.pixelColor(x, row), color);
    return n;
}

#endif

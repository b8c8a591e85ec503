// Cardinal-spline resampling of a polyline: the curve passes through every input point and is
// sampled evenly along the cumulative chord length. Built for vec2f and vec3f points.
#ifndef MOXVIEW_CATMULL_ROM_SPLINE_H
#define MOXVIEW_CATMULL_ROM_SPLINE_H

#include <vector>

#include "typeOperation.h"

// Samples every minDistance / 5 along the chord length and keeps a sample only when it lies at
// least minDistance from the last point already in the output. Input points are always kept.
// tension is clamped to [0.01, 1]; 0.5 gives the classic Catmull-Rom curve. Fewer than three
// points, or a minDistance that is not positive, copy the input unchanged.
template <typename T>
void catmullRomCubic(std::vector<T>& points, std::vector<T>& out, float minDistance, float tension);

// Keeps every sample, one per step of chord length; the third argument is not used. A step that is
// not positive copies the input unchanged.
template <typename T>
void catmullRomCubic(std::vector<T>& points, std::vector<T>& out, float unused, float step, float tension);

#endif

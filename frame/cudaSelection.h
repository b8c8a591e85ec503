// Point picking on the processor: how far the mouse is from every point of a 2-D point set once the
// points are wrapped horizontally (longitudes) and projected with the current OpenGL matrices.
//
// Matrices given as input are 16 floats as OpenGL returns them (column-major); the combined matrix
// is row-major.
#ifndef MOXVIEW_CUDA_SELECTION_H
#define MOXVIEW_CUDA_SELECTION_H

#include <vector>

#include "typeOperation.h"

// out = b · a in row-major order; with a the model-view and b the projection matrix this is the
// model-view-projection matrix.
void computeMVPMatrix(float* out, float* a, float* b);

// p with x shifted by offset and wrapped into [-180, 180).
vec2f getTranslatedPos(const vec2f& p, const float& offset);

// (p.x, p.y, 0, 1) projected by the row-major matrix m and divided by w.
vec2f getProjectedPos(const vec2f& p, float* m);

// out[i] = distance of mouse from point i after wrapping and projection; the distances, like the
// mouse position, are in normalised device coordinates.
void cpuDistanceToPointSet(const std::vector<vec2f>& points, const float& offset, float* modelview,
                           float* projection, const vec2f& mouse, std::vector<float>& out);

#endif

// Thick polylines with mitred or bevelled joins, drawn by a geometry shader, or on the processor
// when the shader program cannot be built.
#ifndef MOXVIEW_DRAW_LINE_GLSL_H
#define MOXVIEW_DRAW_LINE_GLSL_H

#include "typeOperation.h"

// Draws a black polyline of the given width through n points (nothing for fewer than 2). Widths are
// in the units of the y axis; aspectRatio (width over height of the view) keeps x widths equal.
void drawLineGLSL(vec2f* points, const int& n, float width, float aspectRatio);

// The outline points of a joint at p between the unit direction a into p and the unit direction b
// out of p, at half width size: two points (left then right of b) for a mitre, three for a bevel.
// Returns the number of points written to out.
int producePoints(const vec2f& p, const vec2f& a, const vec2f& b, const float& size, vec2f* out);

// Draws the segment p1-p2 as one triangle strip; p0 and p3 are its neighbours, which shape the joins.
void drawLineSegment(const vec2f& p0, const vec2f& p1, const vec2f& p2, const vec2f& p3, const float& size,
                     const float& aspectRatio);

#endif

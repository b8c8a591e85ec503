// Virtual trackball: turns a mouse drag into a rotation quaternion, composes rotations and builds
// the rotation matrix of a quaternion. Vectors are float[3], quaternions float[4] as (x, y, z, w).
#ifndef MOXVIEW_TRACKBALL_H
#define MOXVIEW_TRACKBALL_H

// Rotation for a drag from (p1x, p1y) to (p2x, p2y), both in normalised view coordinates (-1..1).
void trackball(float q[4], float p1x, float p1y, float p2x, float p2y);

// The z of (x, y) on a sphere of radius r that turns into a hyperbolic sheet away from the centre.
float tb_project_to_sphere(float r, float x, float y);

// Rotation by phi radians about the axis a; a is normalised in place.
void axis_to_quat(float a[3], float phi, float q[4]);

// dest = rotation q1 followed by q2; dest may be q2. Renormalises every 98th composition.
void add_quats(float q1[4], float q2[4], float dest[4]);

// Divides by the sum of squares (not its root): enough to pull drifting near-unit quaternions back.
void normalize_quat(float q[4]);

void build_rotmatrix(float m[4][4], float q[4]);

void vzero(float* v);
void vset(float* v, float x, float y, float z);
void vsub(const float* src1, const float* src2, float* dst);
void vcopy(const float* v1, float* v2);
void vcross(const float* v1, const float* v2, float* cross);
float vlength(const float* v);
void vscale(float* v, float div);
void vnormal(float* v);
float vdot(const float* v1, const float* v2);
void vadd(const float* src1, const float* src2, float* dst);

#endif

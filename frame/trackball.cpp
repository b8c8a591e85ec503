/*
 * Turns a mouse drag into a rotation quaternion by lifting both drag ends onto a sphere that
 * blends into a hyperbolic sheet, taking the axis from their cross product and the angle from
 * their distance. add_quats composes such rotations into an accumulated one and renormalises it
 * after a fixed number of compositions. build_rotmatrix turns a quaternion into a 4x4 matrix. The
 * v-prefixed helpers touch only the first three floats, so they also serve a quaternion's vector
 * part.
 */
#include "trackball.h"

#include <cmath>

namespace {
// Sphere radius in view units: drag ends whose lifted points lie 2 * 0.8 = 1.6 apart give t = 1
// and a turn of pi.
const float kTrackballSize = 0.8f;
// The counter must exceed this, so renormalisation happens on every 98th composition.
const int kRenormCount = 97;
// Shared by every caller: the drift it guards against accumulates across all compositions.
int compositionCount = 0;
}  // namespace

void vzero(float* v) {
    v[0] = 0.0f;
    v[1] = 0.0f;
    v[2] = 0.0f;
}

void vset(float* v, float x, float y, float z) {
    v[0] = x;
    v[1] = y;
    v[2] = z;
}

void vsub(const float* src1, const float* src2, float* dst) {
    dst[0] = src1[0] - src2[0];
    dst[1] = src1[1] - src2[1];
    dst[2] = src1[2] - src2[2];
}

void vcopy(const float* v1, float* v2) {
    for (int i = 0; i < 3; ++i)
        v2[i] = v1[i];
}

void vcross(const float* v1, const float* v2, float* cross) {
    float temp[3];
    temp[0] = (v1[1] * v2[2]) - (v1[2] * v2[1]);
    temp[1] = (v1[2] * v2[0]) - (v1[0] * v2[2]);
    temp[2] = (v1[0] * v2[1]) - (v1[1] * v2[0]);
    vcopy(temp, cross);
}

float vlength(const float* v) {
    return float(std::sqrt(double(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])));
}

void vscale(float* v, float div) {
    v[0] *= div;
    v[1] *= div;
    v[2] *= div;
}

void vnormal(float* v) {
    vscale(v, 1.0f / vlength(v));
}

float vdot(const float* v1, const float* v2) {
    return v1[0] * v2[0] + v1[1] * v2[1] + v1[2] * v2[2];
}

void vadd(const float* src1, const float* src2, float* dst) {
    dst[0] = src1[0] + src2[0];
    dst[1] = src1[1] + src2[1];
    dst[2] = src1[2] + src2[2];
}

void trackball(float q[4], float p1x, float p1y, float p2x, float p2y) {
    // Equal points would give a zero cross product, and vnormal would divide by zero; the identity
    // quaternion is returned instead.
    if (p1x == p2x && p1y == p2y) {
        vzero(q);
        q[3] = 1.0f;
        return;
    }
    float p1[3], p2[3], axis[3], d[3];
    vset(p1, p1x, p1y, tb_project_to_sphere(kTrackballSize, p1x, p1y));
    vset(p2, p2x, p2y, tb_project_to_sphere(kTrackballSize, p2x, p2y));
    // The order p2 x p1 sets the direction the model turns for a given drag.
    vcross(p2, p1, axis);

    vsub(p1, p2, d);
    float t = vlength(d) / (2.0f * kTrackballSize);
    // asin is defined only on [-1, 1].
    if (t > 1.0f)
        t = 1.0f;
    if (t < -1.0f)
        t = -1.0f;
    float phi = float(2.0 * std::asin(double(t)));
    axis_to_quat(axis, phi, q);
}

float tb_project_to_sphere(float r, float x, float y) {
    float d = float(std::sqrt(double(x * x + y * y)));
    // At d = r / sqrt 2 the sphere and the sheet r^2 / (2d) meet with equal z; for r = 0.8 both
    // give about 0.566, so z is continuous.
    if (d < float(double(r) * 0.70710678118654752440))
        return float(std::sqrt(double(r * r - d * d)));
    float t = float(double(r) / 1.41421356237309504880);
    return t * t / d;
}

void axis_to_quat(float a[3], float phi, float q[4]) {
    vnormal(a);
    vcopy(a, q);
    vscale(q, float(std::sin(double(phi) / 2.0)));
    q[3] = float(std::cos(double(phi) / 2.0));
}

void add_quats(float q1[4], float q2[4], float dest[4]) {
    float t1[4], t2[4], t3[4], tf[4];
    vcopy(q1, t1);
    vscale(t1, q2[3]);
    vcopy(q2, t2);
    vscale(t2, q1[3]);
    // Vector part w2 * v1 + w1 * v2 + v2 x v1, scalar w1 * w2 - v1 . v2; everything is built in tf
    // first, so dest may alias either input.
    vcross(q2, q1, t3);
    vadd(t1, t2, tf);
    vadd(t3, tf, tf);
    tf[3] = q1[3] * q2[3] - vdot(q1, q2);

    for (int i = 0; i < 4; ++i)
        dest[i] = tf[i];

    if (++compositionCount > kRenormCount) {
        compositionCount = 0;
        normalize_quat(dest);
    }
}

void normalize_quat(float q[4]) {
    float mag = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
    for (int i = 0; i < 4; ++i)
        q[i] /= mag;
}

void build_rotmatrix(float m[4][4], float q[4]) {
    // Rotation matrix of a unit quaternion; a non-unit q also scales the model.
    m[0][0] = 1.0f - 2.0f * (q[1] * q[1] + q[2] * q[2]);
    m[0][1] = 2.0f * (q[0] * q[1] - q[2] * q[3]);
    m[0][2] = 2.0f * (q[2] * q[0] + q[1] * q[3]);
    m[0][3] = 0.0f;

    m[1][0] = 2.0f * (q[0] * q[1] + q[2] * q[3]);
    m[1][1] = 1.0f - 2.0f * (q[2] * q[2] + q[0] * q[0]);
    m[1][2] = 2.0f * (q[1] * q[2] - q[0] * q[3]);
    m[1][3] = 0.0f;

    m[2][0] = 2.0f * (q[2] * q[0] - q[1] * q[3]);
    m[2][1] = 2.0f * (q[1] * q[2] + q[0] * q[3]);
    m[2][2] = 1.0f - 2.0f * (q[1] * q[1] + q[0] * q[0]);
    m[2][3] = 0.0f;

    m[3][0] = 0.0f;
    m[3][1] = 0.0f;
    m[3][2] = 0.0f;
    m[3][3] = 1.0f;
}

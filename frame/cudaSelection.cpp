#include "cudaSelection.h"

#include <cmath>

void computeMVPMatrix(float* out, float* a, float* b) {
    for (int i = 0; i < 16; ++i)
        out[i] = 0.0f;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                out[4 * i + k] += b[4 * j + i] * a[4 * k + j];
}

vec2f getTranslatedPos(const vec2f& p, const float& offset) {
    // 360180 is 1000 turns plus half a turn, which keeps the fmod argument positive for any x from
    // -360180 up; the sums stay in single precision like the positions themselves.
    const float shift = offset + 360180.0f;
    const float shifted = p.x + shift;
    return makeVec2f(float(std::fmod(double(shifted), 360.0) - 180.0), p.y);
}

vec2f getProjectedPos(const vec2f& p, float* m) {
    const float w = m[12] * p.x + m[13] * p.y + m[15];
    return makeVec2f((m[0] * p.x + m[1] * p.y + m[3]) / w, (m[4] * p.x + m[5] * p.y + m[7]) / w);
}

void cpuDistanceToPointSet(const std::vector<vec2f>& points, const float& offset, float* modelview,
                           float* projection, const vec2f& mouse, std::vector<float>& out) {
    float mvp[16];
    computeMVPMatrix(mvp, modelview, projection);
    out.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        out[i] = length(mouse - getProjectedPos(getTranslatedPos(points[i], offset), mvp));
}

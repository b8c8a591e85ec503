#include "CatmullRomSpline.h"

namespace {

// Rows of the cardinal basis, one per control point of a segment, applied to (1, u, u^2, u^3).
struct CardinalBasis {
    vec4f b0, b1, b2, b3;
};

CardinalBasis cardinalBasis(float tension) {
    const float s = clamp(tension, 0.01f, 1.0f);
    return {makeVec4f(0.0f, -s, 2.0f * s, -s), makeVec4f(1.0f, 0.0f, s - 3.0f, 2.0f - s),
            makeVec4f(0.0f, s, 3.0f - 2.0f * s, s - 2.0f), makeVec4f(0.0f, 0.0f, -s, s)};
}

template <typename T>
T curvePoint(const CardinalBasis& basis, const T* control, float u) {
    const float u2 = u * u;
    const vec4f U = makeVec4f(1.0f, u, u2, u2 * u);
    return (basis.b0 * U) * control[0] + (basis.b1 * U) * control[1] + (basis.b2 * U) * control[2] +
           (basis.b3 * U) * control[3];
}

// Samples the curve through points every h of chord length, starting one step after the first
// point; keepAll false keeps only samples at least minDistance from the last kept point.
template <typename T>
void sampleCurve(std::vector<T>& points, std::vector<T>& out, float h, bool keepAll, float minDistance,
                 float tension) {
    const int n = int(points.size());
    if (n <= 2 || !(h > 0.0f)) {
        out = points;
        return;
    }
    // The ends are extended by reflection so that the first and last segments have four controls.
    std::vector<T> P;
    P.reserve(n + 2);
    P.push_back(2.0f * points[0] - points[1]);
    P.insert(P.end(), points.begin(), points.end());
    P.push_back(2.0f * points[n - 1] - points[n - 2]);
    std::vector<float> t(n + 2, 0.0f);
    for (int j = 1; j < n + 2; ++j)
        t[j] = t[j - 1] + length(P[j] - P[j - 1]);

    const CardinalBasis basis = cardinalBasis(tension);
    out.clear();
    float q = t[1] + h;
    for (int i = 1; i <= n - 1; ++i) {
        out.push_back(P[i]);
        const float r = 1.0f / (t[i + 1] - t[i]);
        while (q < t[i + 1]) {
            const T p = curvePoint(basis, &P[i - 1], (q - t[i]) * r);
            if (keepAll || length(p - out.back()) >= minDistance)
                out.push_back(p);
            q = q + h;
        }
    }
    out.push_back(P[n]);
}

}  // namespace

template <typename T>
void catmullRomCubic(std::vector<T>& points, std::vector<T>& out, float minDistance, float tension) {
    sampleCurve(points, out, minDistance / 5.0f, false, minDistance, tension);
}

template <typename T>
void catmullRomCubic(std::vector<T>& points, std::vector<T>& out, float, float step, float tension) {
    sampleCurve(points, out, step, true, 0.0f, tension);
}

template void catmullRomCubic<vec2f>(std::vector<vec2f>&, std::vector<vec2f>&, float, float);
template void catmullRomCubic<vec3f>(std::vector<vec3f>&, std::vector<vec3f>&, float, float);
template void catmullRomCubic<vec2f>(std::vector<vec2f>&, std::vector<vec2f>&, float, float, float);
template void catmullRomCubic<vec3f>(std::vector<vec3f>&, std::vector<vec3f>&, float, float, float);

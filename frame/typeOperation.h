// Small value types shared by every part of the program, and the free functions over them.
// The types are plain aggregates without constructors; build them with the make functions.
#ifndef MOXVIEW_TYPE_OPERATION_H
#define MOXVIEW_TYPE_OPERATION_H

#include <cmath>
#include <fstream>

struct vec2f {
    float x, y;
};

struct vec2i {
    int x, y;
};

struct vec3f {
    float x, y, z;
};

// Also the RGBA colour of the whole program: x red, y green, z blue, w alpha, each from 0 to 1.
struct vec4f {
    float x, y, z, w;
};

struct vec4i {
    int x, y, z, w;
};

struct sortElemInc {
    float value;
    int index;
};

struct sortElemDec {
    float value;
    int index;
};

// Builders

inline vec2f makeVec2f(const float& x, const float& y) {
    return vec2f{x, y};
}
inline vec2f makeVec2f(const vec2i& v) {
    return vec2f{float(v.x), float(v.y)};
}
inline vec2i makeVec2i(const int& x, const int& y) {
    return vec2i{x, y};
}
inline vec3f makeVec3f(const float& x, const float& y, const float& z) {
    return vec3f{x, y, z};
}
inline vec3f makeVec3f(const vec4f& v) {
    return vec3f{v.x, v.y, v.z};
}
inline vec4f makeVec4f(const float& x, const float& y, const float& z, const float& w) {
    return vec4f{x, y, z, w};
}
inline vec4f makeVec4f(const vec3f& v, const float& w) {
    return vec4f{v.x, v.y, v.z, w};
}
inline vec4f makeVec4f(const float& s) {
    return vec4f{s, s, s, s};
}
inline vec4i makeVec4i(const int& x, const int& y, const int& z, const int& w) {
    return vec4i{x, y, z, w};
}
inline sortElemInc makeSortElemInc(const float& value, const int& index) {
    return sortElemInc{value, index};
}
inline sortElemDec makeSortElemDec(const float& value, const int& index) {
    return sortElemDec{value, index};
}

// vec2f operators. Note that a * b between two vectors is the dot product, never componentwise.

inline vec2f operator+(const vec2f& a, const vec2f& b) {
    return vec2f{a.x + b.x, a.y + b.y};
}
inline vec2f operator-(const vec2f& a, const vec2f& b) {
    return vec2f{a.x - b.x, a.y - b.y};
}
inline vec2f operator-(const vec2f& a) {
    return vec2f{-a.x, -a.y};
}
inline vec2f operator*(const float& s, const vec2f& a) {
    return vec2f{s * a.x, s * a.y};
}
inline vec2f operator*(const vec2f& a, const float& s) {
    return vec2f{a.x * s, a.y * s};
}
inline vec2f operator/(const vec2f& a, const float& s) {
    return vec2f{a.x / s, a.y / s};
}
inline float operator*(const vec2f& a, const vec2f& b) {
    return a.x * b.x + a.y * b.y;
}
inline vec2f& operator+=(vec2f& a, const vec2f& b) {
    a.x += b.x;
    a.y += b.y;
    return a;
}
inline vec2f& operator-=(vec2f& a, const vec2f& b) {
    a.x -= b.x;
    a.y -= b.y;
    return a;
}
inline vec2f& operator*=(vec2f& a, const float& s) {
    a.x *= s;
    a.y *= s;
    return a;
}
inline float dot(const vec2f& a, const vec2f& b) {
    return a * b;
}

// vec3f operators

inline vec3f operator+(const vec3f& a, const vec3f& b) {
    return vec3f{a.x + b.x, a.y + b.y, a.z + b.z};
}
inline vec3f operator-(const vec3f& a, const vec3f& b) {
    return vec3f{a.x - b.x, a.y - b.y, a.z - b.z};
}
inline vec3f operator*(const float& s, const vec3f& a) {
    return vec3f{s * a.x, s * a.y, s * a.z};
}
inline vec3f operator*(const vec3f& a, const float& s) {
    return vec3f{a.x * s, a.y * s, a.z * s};
}
inline vec3f operator/(const vec3f& a, const float& s) {
    return vec3f{a.x / s, a.y / s, a.z / s};
}
inline float operator*(const vec3f& a, const vec3f& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// vec4f operators: alpha takes part in every one of them.

inline vec4f operator+(const vec4f& a, const vec4f& b) {
    return vec4f{a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
inline vec4f operator-(const vec4f& a, const vec4f& b) {
    return vec4f{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
inline vec4f operator*(const float& s, const vec4f& a) {
    return vec4f{s * a.x, s * a.y, s * a.z, s * a.w};
}
inline vec4f operator*(const vec4f& a, const float& s) {
    return vec4f{a.x * s, a.y * s, a.z * s, a.w * s};
}
inline vec4f operator/(const vec4f& a, const float& s) {
    return vec4f{a.x / s, a.y / s, a.z / s, a.w / s};
}
inline float operator*(const vec4f& a, const vec4f& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// Geometry; the square root is taken in double precision.

inline float length(const vec2f& a) {
    return float(std::sqrt(double(a * a)));
}
inline float length(const vec3f& a) {
    return float(std::sqrt(double(a * a)));
}
inline vec2f normalize(const vec2f& a) {
    return a / length(a);
}
inline vec3f normalize(const vec3f& a) {
    return a / length(a);
}
inline vec3f cross(const vec3f& a, const vec3f& b) {
    return vec3f{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float degreeToRadian(const float& a) {
    return a * 0.017453292f;
}

// Ordering: vec2i lexicographic (the order of every edge map keyed by source and target id);
// the sort keys compare by value only.

inline bool operator<(const vec2i& a, const vec2i& b) {
    return a.x != b.x ? a.x < b.x : a.y < b.y;
}
inline bool operator<(const sortElemInc& a, const sortElemInc& b) {
    return a.value < b.value;
}
inline bool operator<(const sortElemDec& a, const sortElemDec& b) {
    return a.value > b.value;
}

// Scalars. The comparisons are written so that a NaN x comes out as lo.

inline float clamp(float x, const float& lo, const float& hi) {
    if (!(x > lo))
        x = lo;
    if (!(x < hi))
        x = hi;
    return x;
}
inline int clamp(int x, const int& lo, const int& hi) {
    if (!(x > lo))
        x = lo;
    if (!(x < hi))
        x = hi;
    return x;
}

template <typename T>
T interpolate(const T& a, const T& b, float t) {
    t = clamp(t, 0.0f, 1.0f);
    return (1.0f - t) * a + t * b;
}

// Maps v linearly from [in0, in1] to [out0, out1], unclamped; equal input bounds give in0.
inline float interpolate(const float& in0, const float& in1, const float& v, const float& out0, float out1) {
    if (in0 == in1)
        return in0;
    return out0 + ((out1 - out0) * (v - in0)) / (in1 - in0);
}

// Containment, both inclusive; note the different argument orders.

inline bool isContained(const vec2f& lo, const vec2f& hi, const vec2f& p) {
    return lo.x <= p.x && lo.y <= p.y && p.x <= hi.x && p.y <= hi.y;
}
inline bool inBound(const vec2f& p, const vec2f& lo, const vec2f& hi) {
    return lo.x <= p.x && lo.y <= p.y && p.x <= hi.x && p.y <= hi.y;
}

// Open a file stream, printing "Fail to read file: <path>." when one for reading fails and "Cannot
// write <path>: <reason>" when one for writing does. A text file (not binary) is read from after its
// UTF-8 byte-order mark, when it starts with one.
bool open_file(std::ifstream& stream, const char* path, const bool& binary);
bool open_file(std::ofstream& stream, const char* path, const bool& binary);

#endif

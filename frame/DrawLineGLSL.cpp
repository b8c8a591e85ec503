/*
 * Draws thick black polylines by turning each segment, together with its two neighbours, into a
 * triangle strip whose ends are mitred or bevelled joints. drawLineGLSL pads the points with a
 * mirrored point at each end. It then either sends them as one adjacency line strip to a
 * geometry-shader program built once per process, or, when no program exists, passes every run of
 * four points to drawLineSegment, which calls producePoints for both ends of the middle segment.
 * Both paths compute joints after multiplying x by the aspect ratio and divide it back when
 * emitting.
 */
#include "DrawLineGLSL.h"

#include <GL/glew.h>

#include <cmath>
#include <vector>

#include "ShaderUtilities.h"

namespace {

// Only transforms each vertex by the current modelview-projection matrix; width and joints come
// from the geometry stage.
const char* const kVertexSource = R"(#version 450 compatibility
void main() {
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
)";

// The joint rule here and in producePoints() must stay the same, so that the fallback draws the
// strips the shader would.
const char* const kGeometrySource = R"(#version 450 compatibility
layout(lines_adjacency) in;
layout(triangle_strip, max_vertices = 6) out;

uniform float aspect_ratio;
uniform float size;

vec2 toIsotropic(vec4 p) {
    return vec2(p.x * aspect_ratio, p.y) / p.w;
}

void emitPoint(vec2 p, float depth) {
    gl_Position = vec4(p.x / aspect_ratio, p.y, depth, 1.0);
    EmitVertex();
}

int joint(vec2 p, vec2 a, vec2 b, out vec2 points[3]) {
    vec2 n = vec2(-b.y, b.x);
    float c = dot(a, b);
    vec2 m = n;
    vec2 k = a;
    if (c < 0.99) {
        m = normalize(b - a);
        k = normalize(a + b);
    }
    if (c > -0.8) {
        vec2 l = (size / dot(m, n)) * m;
        if (dot(l, n) < 0.0)
            l = -l;
        points[0] = p + l;
        points[1] = p - l;
        return 2;
    }
    float co = dot(m, b);
    float si = sqrt(1.0 - co * co);
    vec2 e = (size / (co * co) * (si - 1.0)) * m;
    vec2 side = p + (size / si) * m;
    vec2 along = p + (size / co) * k;
    points[0] = p + e;
    points[1] = dot(e, n) < 0.0 ? side : along;
    points[2] = dot(e, n) < 0.0 ? along : side;
    return 3;
}

void main() {
    vec2 p0 = toIsotropic(gl_in[0].gl_Position);
    vec2 p1 = toIsotropic(gl_in[1].gl_Position);
    vec2 p2 = toIsotropic(gl_in[2].gl_Position);
    vec2 p3 = toIsotropic(gl_in[3].gl_Position);
    float depth1 = gl_in[1].gl_Position.z / gl_in[1].gl_Position.w;
    float depth2 = gl_in[2].gl_Position.z / gl_in[2].gl_Position.w;

    vec2 points[3];
    int count = joint(p1, normalize(p1 - p0), normalize(p2 - p1), points);
    for (int i = 0; i < count; ++i)
        emitPoint(points[i], depth1);
    count = joint(p2, normalize(p2 - p3), normalize(p1 - p2), points);
    for (int i = count - 1; i >= 0; --i)
        emitPoint(points[i], depth2);
    EndPrimitive();
}
)";

// Every fragment is opaque black, which is why the processor path also sets black.
const char* const kFragmentSource = R"(#version 450 compatibility
void main() {
    gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0);
}
)";

// id 0 marks a build that failed or was skipped; the locations stay -1 unless the program links.
struct LineProgram {
    GLuint id = 0;
    GLint aspectRatio = -1;
    GLint size = -1;
};

// Built on the first call, once for the process; id 0 means the processor draws instead. Without
// an initialised GLEW or a geometry-shader capable context the build is not even attempted.
const LineProgram& lineProgram() {
    // A function-local static, so the lambda runs only on the first call, in whatever OpenGL
    // context is current then.
    static LineProgram program = [] {
        LineProgram built;
        if (!GLEW_VERSION_3_2)
            return built;
        built.id = compileProgram(kGeometrySource, kVertexSource, kFragmentSource);
        if (built.id) {
            built.aspectRatio = glGetUniformLocation(built.id, "aspect_ratio");
            built.size = glGetUniformLocation(built.id, "size");
        }
        return built;
    }();
    return program;
}

// The polyline with a mirrored point before its first and after its last point, so that every
// segment has two neighbours.
std::vector<vec2f> withMirroredEnds(const vec2f* points, const int& n) {
    std::vector<vec2f> extended;
    extended.reserve(n + 2);
    // Needs n >= 2, which drawLineGLSL checks. For (0,0),(1,0) this adds (-1,0) before and (2,0)
    // after, so each end joint sees a straight continuation and comes out square.
    extended.push_back(2.0f * points[0] - points[1]);
    extended.insert(extended.end(), points, points + n);
    extended.push_back(2.0f * points[n - 1] - points[n - 2]);
    return extended;
}

void drawWithShader(const LineProgram& program, const std::vector<vec2f>& extended, const float& size,
                    const float& aspectRatio) {
    GLint previousProgram = 0;
    // The caller's program is put back after the strip, so drawing a line leaves a bound shader in
    // place.
    glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
    glUseProgram(program.id);
    glUniform1f(program.size, size);
    glUniform1f(program.aspectRatio, aspectRatio);
    // In an adjacency strip each run of four consecutive vertices reaches the geometry shader as
    // one primitive, giving one strip per original segment.
    glBegin(GL_LINE_STRIP_ADJACENCY);
    for (const vec2f& p : extended)
        glVertex2f(p.x, p.y);
    glEnd();
    glUseProgram(previousProgram);
}

vec2f scaleX(const vec2f& p, const float& factor) {
    return makeVec2f(p.x * factor, p.y);
}

}  // namespace

// n is the left normal of b and c the cosine of the turn. A mitre offset l lies along m and is
// stretched so that its component along n is exactly size; with a = b = (1,0) and size 1, m = n =
// (0,1) and the points are p+(0,1) and p-(0,1).
int producePoints(const vec2f& p, const vec2f& a, const vec2f& b, const float& size, vec2f* out) {
    const vec2f n = makeVec2f(-b.y, b.x);
    const float c = a * b;
    vec2f m = n;
    vec2f k = a;
    // Nearly straight joints have no usable bisector; they use the plain normal.
    if (c < 0.99f) {
        m = normalize(b - a);
        k = normalize(a + b);
    }
    if (c > -0.8f) {
        vec2f l = (size / (m * n)) * m;
        if (l * n < 0.0f)
            l = -l;
        out[0] = p + l;
        out[1] = p - l;
        return 2;
    }
    // Sharp turns would give a far-reaching mitre: cut it off with a bevel.
    const float co = m * b;
    const float si = std::sqrt(1.0f - co * co);
    const vec2f e = (size / (co * co) * (si - 1.0f)) * m;
    const vec2f side = p + (size / si) * m;
    const vec2f along = p + (size / co) * k;
    out[0] = p + e;
    out[1] = e * n < 0.0f ? side : along;
    out[2] = e * n < 0.0f ? along : side;
    return 3;
}

void drawLineSegment(const vec2f& p0, const vec2f& p1, const vec2f& p2, const vec2f& p3, const float& size,
                     const float& aspectRatio) {
    // Joints are computed where x and y have the same scale, as the shader does.
    const vec2f q0 = scaleX(p0, aspectRatio);
    const vec2f q1 = scaleX(p1, aspectRatio);
    const vec2f q2 = scaleX(p2, aspectRatio);
    const vec2f q3 = scaleX(p3, aspectRatio);
    vec2f start[3];
    vec2f end[3];
    // The end joint looks back along the segment, so its left and right are swapped; emitting it
    // in reverse gives start-left, start-right, end-left, end-right, which for two mitres is one
    // quad.
    const int startCount = producePoints(q1, normalize(q1 - q0), normalize(q2 - q1), size, start);
    const int endCount = producePoints(q2, normalize(q2 - q3), normalize(q1 - q2), size, end);

    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < startCount; ++i)
        glVertex2f(start[i].x / aspectRatio, start[i].y);
    for (int i = endCount - 1; i >= 0; --i)
        glVertex2f(end[i].x / aspectRatio, end[i].y);
    glEnd();
}

void drawLineGLSL(vec2f* points, const int& n, float width, float aspectRatio) {
    if (n < 2)
        return;
    const float size = width * 0.5f;
    const std::vector<vec2f> extended = withMirroredEnds(points, n);
    const LineProgram& program = lineProgram();
    if (program.id) {
        drawWithShader(program, extended, size, aspectRatio);
        return;
    }
    // Saves the current colour, which is overwritten with black to match the shader.
    glPushAttrib(GL_CURRENT_BIT);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    // n points give n+2 padded points and n-1 windows of four: with n = 3, i takes 0 and 1, one
    // strip per segment.
    for (size_t i = 0; i + 3 < extended.size(); ++i)
        drawLineSegment(extended[i], extended[i + 1], extended[i + 2], extended[i + 3], size, aspectRatio);
    glPopAttrib();
}

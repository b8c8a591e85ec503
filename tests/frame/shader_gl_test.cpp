// Shader building and thick line drawing in a real OpenGL context (run under Xvfb).
#include <GL/glew.h>

#include <QGLWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Diagnostics.h"
#include "DrawLineGLSL.h"
#include "ShaderUtilities.h"

namespace {

// The vertex shader only applies the fixed-function transform, and the fragment shader writes
// white.
const char* const kVertexSource = "#version 120\nvoid main() { gl_Position = ftransform(); }\n";
const char* const kFragmentSource = "#version 120\nvoid main() { gl_FragColor = vec4(1.0); }\n";
// undefinedName is declared nowhere, so building a program with this shader must fail.
const char* const kBrokenFragmentSource = "#version 120\nvoid main() { gl_FragColor = undefinedName; }\n";

class ShaderLines : public ::testing::Test {
protected:
    // One widget and context serve the whole suite. glewExperimental is set before glewInit so
    // GLEW loads entry points even where the driver does not advertise them.
    static void SetUpTestSuite() {
        widget = new QGLWidget();
        widget->resize(100, 100);
        widget->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
        widget->makeCurrent();
        glewExperimental = GL_TRUE;
        ASSERT_EQ(glewInit(), GLenum(GLEW_OK));
    }
    static void TearDownTestSuite() {
        delete widget;
        widget = nullptr;
    }

    // Identity matrices make drawing coordinates normalised device coordinates. Each test starts
    // on a cleared white 100 × 100 viewport.
    void SetUp() override {
        widget->makeCurrent();
        glViewport(0, 0, 100, 100);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Grey level of the pixel at normalised device coordinates (x, y).
    static int greyAt(float x, float y) {
        unsigned char rgba[4] = {0, 0, 0, 0};
        // Maps -1…1 onto pixels 0…100. For example, y -0.56 gives int(0.44 × 50) = 22.
        glReadPixels(int((x + 1.0f) * 50.0f), int((y + 1.0f) * 50.0f), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        // Only red is returned: the tests draw black on white.
        return rgba[0];
    }

    static QGLWidget* widget;
};

QGLWidget* ShaderLines::widget = nullptr;

}  // namespace

TEST_F(ShaderLines, CompilesAndLinksAProgram) {
    const unsigned int program = compileProgram(kVertexSource, kFragmentSource);
    EXPECT_NE(program, 0u);
    EXPECT_TRUE(glIsProgram(program));
    glDeleteProgram(program);
}

TEST_F(ShaderLines, LinkFailureIsPrintedAndGivesZero) {
    MessageCapture messages;
    const unsigned int program = compileProgram(kVertexSource, kBrokenFragmentSource);
    const std::string output = messages.take();
    EXPECT_EQ(program, 0u);
    EXPECT_EQ(output.rfind("Failed to link program:\n", 0), 0u) << output;
}

TEST_F(ShaderLines, GeometryShaderDrawsAThickBlackPolyline) {
    // Geometry shaders are core in OpenGL 3.2. Without it the test stops instead of passing on the
    // fallback path.
    ASSERT_TRUE(GLEW_VERSION_3_2) << "without geometry shaders only the fallback would be tested";
    vec2f points[3] = {makeVec2f(-0.8f, -0.5f), makeVec2f(0.0f, -0.5f), makeVec2f(0.0f, 0.8f)};
    MessageCapture output;
    drawLineGLSL(points, 3, 0.2f, 1.0f);
    EXPECT_EQ(output.take(), "") << "the embedded shaders must link";
    // Probes on and just off the horizontal segment at y -0.5, then on the vertical one at x 0.
    // The last two probes lie clear of both.
    EXPECT_EQ(greyAt(-0.4f, -0.5f), 0);
    EXPECT_EQ(greyAt(-0.4f, -0.56f), 0);
    EXPECT_EQ(greyAt(0.0f, 0.4f), 0);
    EXPECT_EQ(greyAt(-0.4f, -0.7f), 255);
    EXPECT_EQ(greyAt(0.3f, 0.4f), 255);
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    // No program was bound before the call, so 0 must be current again afterwards.
    EXPECT_EQ(current, 0) << "the previous program is restored";
}

TEST_F(ShaderLines, GeometryShaderKeepsTheWidthEvenOnBothAxes) {
    vec2f points[2] = {makeVec2f(0.0f, -0.8f), makeVec2f(0.0f, 0.8f)};
    // Same probes as the aspect-ratio test on the processor path: with an aspect of 2 the width in
    // x must come out as it does there.
    drawLineGLSL(points, 2, 0.4f, 2.0f);
    EXPECT_EQ(greyAt(0.06f, 0.0f), 0);
    EXPECT_EQ(greyAt(0.14f, 0.0f), 255);
}

TEST_F(ShaderLines, FewerThanTwoPointsDrawNothing) {
    vec2f point = makeVec2f(0, 0);
    // A single point must leave the centre white.
    drawLineGLSL(&point, 1, 0.5f, 1.0f);
    EXPECT_EQ(greyAt(0.0f, 0.0f), 255);
}

TEST_F(ShaderLines, ProcessorFallbackDrawsTheSameSegment) {
    glColor3f(0, 0, 0);
    // The outer points only extend the segment's direction. The drawn segment runs from -0.8 to
    // 0.8.
    drawLineSegment(makeVec2f(-1.6f, 0), makeVec2f(-0.8f, 0), makeVec2f(0.8f, 0), makeVec2f(1.6f, 0), 0.1f,
                    1.0f);
    EXPECT_EQ(greyAt(0.0f, 0.0f), 0);
    EXPECT_EQ(greyAt(0.0f, 0.07f), 0);
    EXPECT_EQ(greyAt(0.0f, 0.15f), 255);
    // 0.9 lies beyond the segment's end at 0.8, so the segment is not stretched toward the next
    // point.
    EXPECT_EQ(greyAt(0.9f, 0.0f), 255);
}

TEST_F(ShaderLines, AspectRatioKeepsTheWidthEvenOnBothAxes) {
    // With a view twice as wide as high, x widths are halved in normalised device coordinates.
    glColor3f(0, 0, 0);
    drawLineSegment(makeVec2f(0, -1.6f), makeVec2f(0, -0.8f), makeVec2f(0, 0.8f), makeVec2f(0, 1.6f), 0.2f,
                    2.0f);
    EXPECT_EQ(greyAt(0.06f, 0.0f), 0);
    EXPECT_EQ(greyAt(0.14f, 0.0f), 255);
}

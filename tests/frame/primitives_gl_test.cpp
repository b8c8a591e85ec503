/*
 * Tests the view's 2D and 3D drawing primitives in a live OpenGL context by painting one frame and
 * reading pixels back inside that same frame. PrimitivesTest puts a SceneView into a
 * ViewportWidget. paint installs a scene callback, triggers the repaint and then clears the
 * callback, so every probe must run inside the callback, while the frame is still in the buffer.
 * SavedState and its helpers snapshot a slice of fixed-function state, which lets the tests check
 * that primitives put back whatever they change. countLineSegments uses feedback mode to count the
 * line segments a call emits. A few tests call PlainView's geometry and viewport code directly.
 */
#include <GL/glew.h>

#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "GlTestSupport.h"
#include "PlainView.h"
#include "ViewportWidget.h"

namespace {
// The window, the view and every probe coordinate share this size, so pixel coordinates run from 0
// to 199. The horizontal-curve threshold test depends on this width being 200.
const int kSize = 200;
typedef std::array<int, 3> RGB;
// The tests treat exactly this colour as untouched background.
const RGB kWhite = {255, 255, 255};
// Has zero alpha. Passed as a fill or outline colour, it draws nothing, as the rectangle test
// checks.
const vec4f kNone = makeVec4f(0, 0, 0, 0);
const vec4f kRed = makeVec4f(1, 0, 0, 1);
const vec4f kBlue = makeVec4f(0, 0, 1, 1);
const vec4f kBlack = makeVec4f(0, 0, 0, 1);

// One view over the whole viewport, in its own pixels, running whatever the test draws and probes.
class SceneView : public DisplayWidget {
public:
    // The origin and size match the viewport, so the view covers it completely.
    SceneView() : DisplayWidget(0, 0, kSize, kSize, "Primitives.Scene") {}
    void init() override {}
    void display() override {
        // Runs before the scene, so scene coordinates are view pixels. The boundary test replaces
        // the projection afterwards to show that drawBoundary ignores it.
        useViewPixels(width, height);
        // Outside paint the callback is empty, so repaints from other sources (such as exposure)
        // draw nothing.
        if (scene)
            scene(*this);
    }
    void menuCallback(const std::string&) override {}
    // The batch object lives exactly as long as draw runs, so every primitive drawn inside it
    // belongs to that one batch.
    void inOneBatch(const std::function<void()>& draw) {
        FlatBatch batch(*this);
        draw();
    }
    std::function<void(SceneView&)> scene;
};

// Reads the frame being painted (the back buffer, before the swap).
RGB pixel(int x, int y) {
    // Four bytes, because GL_RGBA writes four. Alpha is dropped from the result.
    unsigned char rgb[4] = {0, 0, 0, 0};
    // Window coordinates start at the lower-left corner, so y grows upward.
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgb);
    return RGB{rgb[0], rgb[1], rgb[2]};
}

bool isWhite(const RGB& c) {
    // Exact match: any antialiased tint counts as drawn.
    return c == kWhite;
}

class PrimitivesTest : public ::testing::Test {
protected:
    // Each test gets a fresh top-level window. It waits for exposure so a GL context exists before
    // the first paint, and a failed wait aborts the test.
    void SetUp() override {
        viewport = std::make_unique<ViewportWidget>(nullptr);
        viewport->resize(kSize, kSize);
        viewport->addChild(&view, "Scene");
        viewport->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewport.get()));
    }
    // Paints one frame with the scene; probes inside it see exactly this frame.
    void paint(std::function<void(SceneView&)> scene) {
        // The scene lambdas capture test locals by reference. Clearing the callback after the
        // repaint keeps later repaints from touching those locals once they are gone.
        view.scene = scene;
        viewport->updateGL();
        view.scene = nullptr;
    }
    // Declared before viewport, so it is destroyed after it. The viewport holds a pointer to this
    // view as a child and never outlives it.
    SceneView view;
    std::unique_ptr<ViewportWidget> viewport;
};

// The switches, line width and current colour that primitives may change and must put back.
struct SavedState {
    GLboolean blend, lighting, light0, lineSmooth, depth;
    GLfloat lineWidth;
    GLfloat color[4];
};

// Reads the current context, so it only gives meaningful values inside paint.
SavedState currentState() {
    SavedState s;
    s.blend = glIsEnabled(GL_BLEND);
    s.lighting = glIsEnabled(GL_LIGHTING);
    s.light0 = glIsEnabled(GL_LIGHT0);
    s.lineSmooth = glIsEnabled(GL_LINE_SMOOTH);
    s.depth = glIsEnabled(GL_DEPTH_TEST);
    glGetFloatv(GL_LINE_WIDTH, &s.lineWidth);
    glGetFloatv(GL_CURRENT_COLOR, s.color);
    return s;
}

// Field-by-field comparison that tags each failure with what. Line width is compared exactly,
// colour components with float tolerance.
void expectSameState(const SavedState& a, const SavedState& b, const std::string& what) {
    EXPECT_EQ(a.blend, b.blend) << what;
    EXPECT_EQ(a.lighting, b.lighting) << what;
    EXPECT_EQ(a.light0, b.light0) << what;
    EXPECT_EQ(a.lineSmooth, b.lineSmooth) << what;
    EXPECT_EQ(a.depth, b.depth) << what;
    EXPECT_EQ(a.lineWidth, b.lineWidth) << what;
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(a.color[i], b.color[i]) << what;
}
}  // namespace

TEST_F(PrimitivesTest, RectanglesFillWhateverCornersAreGiven) {
    RGB inside1, inside2, outside, invisible;
    paint([&](SceneView& v) {
        v.drawRect(makeVec2f(20, 20), makeVec2f(80, 60), kRed, 0, kNone);
        // The corners are given high-first. The fill must still cover 120–180 by 120–160, probed
        // at (150, 140).
        v.drawRect(makeVec2f(180, 160), makeVec2f(120, 120), kBlue, 0, kNone);
        v.drawRect(makeVec2f(20, 120), makeVec2f(80, 180), kNone, 0, kBlack);  // nothing at all
        inside1 = pixel(50, 40);
        inside2 = pixel(150, 140);
        // Lies between the two rectangles: the first ends at x 80, the second starts at x 120.
        outside = pixel(100, 100);
        invisible = pixel(50, 150);
    });
    EXPECT_EQ(inside1, RGB({255, 0, 0}));
    EXPECT_EQ(inside2, RGB({0, 0, 255}));
    EXPECT_TRUE(isWhite(outside));
    EXPECT_TRUE(isWhite(invisible));
}

TEST_F(PrimitivesTest, CircleFillOutlineAndHalo) {
    RGB filled, ringCentre, ringRim, haloCentre, haloEdge;
    paint([&](SceneView& v) {
        v.drawCircle(makeVec2f(50, 50), 30, kRed, 0, kNone);
        v.drawCircle(makeVec2f(150, 50), 30, kNone, 3, kBlack);
        // The colour's alpha is 0, yet the expectations demand opaque blue at the centre. The halo
        // therefore sets its own alpha, fading toward the radius.
        v.drawCircleHalo(makeVec2f(100, 150), 40, makeVec4f(0, 0, 1, 0));
        filled = pixel(50, 50);
        ringCentre = pixel(150, 50);
        // 150 + 30: lands on the outline of the radius-30 ring.
        ringRim = pixel(180, 50);
        haloCentre = pixel(100, 150);
        // 38 pixels from the centre, 2 short of the radius of 40.
        haloEdge = pixel(100, 188);
    });
    EXPECT_EQ(filled, RGB({255, 0, 0}));
    EXPECT_TRUE(isWhite(ringCentre));
    EXPECT_LT(ringRim[0], 128);
    EXPECT_LT(haloCentre[0], 10);  // opaque blue at the centre
    EXPECT_GT(haloEdge[0], 200);   // almost transparent at the rim
}

TEST_F(PrimitivesTest, ArcAngleZeroPointsUpAndGrowsClockwise) {
    RGB upperRight, upperLeft, hole, outlineOnly;
    paint([&](SceneView& v) {
        // Sweeps from 0 (up) through π/2 (right), so it fills the upper-right quadrant between
        // radii 30 and 60.
        v.drawArc(makeVec2f(100, 100), 30, 60, 0.0f, float(M_PI / 2), kRed, 0, kNone);
        // Sweeps from π (down) toward 3π/2, i.e. the lower-left quadrant, outline only.
        v.drawArc(makeVec2f(100, 100), 30, 60, float(M_PI), float(3 * M_PI / 2), kNone, 2, kBlack);
        // Distance √(32²+32²) ≈ 45.3, between the radii 30 and 60. (68, 132) has the same distance
        // but lies in the upper-left quadrant.
        upperRight = pixel(132, 132);
        upperLeft = pixel(68, 132);
        // Distance ≈ 14.1, inside the inner radius of 30.
        hole = pixel(110, 110);
        outlineOnly = pixel(68, 68);  // inside the outlined sector: not filled
    });
    EXPECT_EQ(upperRight, RGB({255, 0, 0}));
    EXPECT_TRUE(isWhite(upperLeft));
    EXPECT_TRUE(isWhite(hole));
    EXPECT_TRUE(isWhite(outlineOnly));
}

TEST_F(PrimitivesTest, HorizontalCurveLeavesItsEndsLevelUnlessTheyAreNearlyLevel) {
    RGB curveNearStart, chordNearStart, straight;
    paint([&](SceneView& v) {
        // The chord from (20, 40) to (180, 160) has slope 0.75, so at x 30 it passes y 47.5. A
        // pixel still dark at y 40 there shows that the curve leaves its start level.
        v.drawHorizontalCurve(makeVec2f(20, 40), makeVec2f(180, 160), 3, kBlack);
        v.drawHorizontalCurve(makeVec2f(20, 10), makeVec2f(180, 11.9f), 3, kBlack);  // |int(-1.9)| < 2
        curveNearStart = pixel(30, 40);
        chordNearStart = pixel(30, 47);
        // Midway between y 10 and 11.9, where the straight segment passes.
        straight = pixel(100, 11);
    });
    EXPECT_LT(curveNearStart[0], 128);
    EXPECT_TRUE(isWhite(chordNearStart));
    EXPECT_LT(straight[0], 128);
}

TEST_F(PrimitivesTest, SquaresSplitTheirColours) {
    RGB left, right, lowerLeft, upperRight;
    paint([&](SceneView& v) {
        // Probes sit 10 pixels either side of the centre: the first colour must fill the left half
        // and the second the right.
        v.drawSquareLeftRight(makeVec2f(50, 50), 40, kRed, kBlue, 0, kNone);
        v.drawSquare(makeVec2f(150, 150), 40, kRed, kBlue, 0, kNone);
        left = pixel(40, 50);
        right = pixel(60, 50);
        // Probes on the lower-left and upper-right of the centre: the first colour must land
        // lower-left, the second upper-right.
        lowerLeft = pixel(140, 140);
        upperRight = pixel(160, 160);
    });
    EXPECT_EQ(left, RGB({255, 0, 0}));
    EXPECT_EQ(right, RGB({0, 0, 255}));
    EXPECT_EQ(lowerLeft, RGB({255, 0, 0}));
    EXPECT_EQ(upperRight, RGB({0, 0, 255}));
}

TEST_F(PrimitivesTest, BoundaryFramesChosenEdgesInItsOwnProjection) {
    RGB left, right, bottom, top;
    GLfloat projectionBefore[16], projectionAfter[16];
    GLint depthBefore = 0, depthAfter = 0;
    paint([&](SceneView& v) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1, 1, -1, 1, -1, 1);  // not the view's pixels: the frame must not care
        glGetFloatv(GL_PROJECTION_MATRIX, projectionBefore);
        // The modelview stack depth and projection are captured so the test can check that
        // drawBoundary pops what it pushes and leaves the projection as it was.
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
        v.drawBoundary(0);
        // 8 | 2 = 10. The expectations show these two bits together select the left and bottom
        // edges, leaving right and top undrawn.
        v.drawBoundary(8 | 2);
        glGetFloatv(GL_PROJECTION_MATRIX, projectionAfter);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
        // Probes sit one pixel in from each edge of the 200-pixel view.
        left = pixel(1, 100);
        bottom = pixel(100, 1);
        right = pixel(198, 100);
        top = pixel(100, 198);
    });
    EXPECT_EQ(left, RGB({204, 204, 204}));
    EXPECT_EQ(bottom, RGB({204, 204, 204}));
    EXPECT_TRUE(isWhite(right));
    EXPECT_TRUE(isWhite(top));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(projectionBefore[i], projectionAfter[i]);
    EXPECT_EQ(depthBefore, depthAfter);
}

TEST_F(PrimitivesTest, TextIsDrawnAtItsBaselineInViewPixels) {
    int darkNearBaseline = 0, darkFarAway = 0;
    paint([&](SceneView& v) {
        // The baseline is at y 100. Dark pixels are expected in the band just above it and none in
        // a region well below it.
        v.drawText(makeVec2f(20, 100), "HHHH", 20, 50, kBlack);
        for (int y = 100; y < 115; ++y)
            for (int x = 20; x < 60; ++x)
                darkNearBaseline += pixel(x, y)[0] < 128;
        for (int y = 20; y < 60; ++y)
            for (int x = 20; x < 60; ++x)
                darkFarAway += pixel(x, y)[0] < 128;
    });
    EXPECT_GT(darkNearBaseline, 10);
    EXPECT_EQ(darkFarAway, 0);
}

// A label pushed far off (a huge font size typed into a panel) or placed at no number draws
// nothing, and the line after it is drawn as usual.
TEST_F(PrimitivesTest, TextThatStartsFarBeyondTheViewportDrawsNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const vec2f& far :
         {makeVec2f(-6e9f, 100), makeVec2f(20, 3e9f), makeVec2f(nan, nan), makeVec2f(inf, 0)}) {
        int dark = 0, darkOfTheNextLine = 0;
        paint([&](SceneView& v) {
            v.drawText(far, "HHHH", 20, 50, kBlack);
            // The whole frame is scanned before the second label, so only the far label can add to
            // dark.
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 200; ++x)
                    dark += pixel(x, y)[0] < 128;
            // A normal label in the same frame must still draw, so the far label must leave
            // nothing behind that spoils later text.
            v.drawText(makeVec2f(20, 100), "HHHH", 20, 50, kBlack);
            for (int y = 100; y < 115; ++y)
                for (int x = 20; x < 60; ++x)
                    darkOfTheNextLine += pixel(x, y)[0] < 128;
        });
        EXPECT_EQ(dark, 0) << far.x << ", " << far.y;
        EXPECT_GT(darkOfTheNextLine, 10) << far.x << ", " << far.y;
    }
}

TEST_F(PrimitivesTest, EveryPrimitiveRestoresTheStateItChanges) {
    // Checked at the end so the test fails if the paint callback never ran and no primitive was
    // exercised.
    bool ran = false;
    // Once with every saved switch the other way round from what the primitives set, once alike.
    for (bool on : {true, false}) {
        paint([&](SceneView& v) {
            for (GLenum flag : {GL_LIGHTING, GL_LIGHT0, GL_LINE_SMOOTH, GL_DEPTH_TEST})
                on ? glEnable(flag) : glDisable(flag);
            on ? glDisable(GL_BLEND) : glEnable(GL_BLEND);
            glLineWidth(on ? 3.0f : 1.0f);
            // Alpha also differs between rounds, so a primitive that leaves its own colour current
            // is caught.
            glColor4f(0.1f, 0.2f, 0.3f, on ? 0.4f : 1.0f);
            const SavedState before = currentState();
            const vec2f c = makeVec2f(100, 100);
            const vec3f c3 = makeVec3f(100, 100, 0);
            // Eight values for the 2 × 2 × 2 grid passed to drawVolume.
            float volume[8] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
            vec3f positions[4] = {makeVec3f(0, 0, 0), makeVec3f(10, 0, 0), makeVec3f(10, 10, 0),
                                  makeVec3f(0, 10, 0)};
            vec3f normals[4] = {makeVec3f(0, 0, 1), makeVec3f(0, 0, 1), makeVec3f(0, 0, 1),
                                makeVec3f(0, 0, 1)};
            vec4f colours[4] = {kRed, kRed, kBlue, kBlue};
            // Indices into the four positions, normals and colours. The count of 1 passes this
            // single quad.
            vec4i quad = makeVec4i(0, 1, 2, 3);

            // The names label failures. The suffixes 7, 2 and AB tell apart overloads of the same
            // method.
            std::vector<std::pair<std::string, std::function<void()>>> calls = {
                {"drawRect", [&] { v.drawRect(c, makeVec2f(120, 130), kRed, 2, kBlack); }},
                {"drawCircle", [&] { v.drawCircle(c, 10, kRed, 2, kBlack); }},
                {"drawCircleHalo", [&] { v.drawCircleHalo(c, 10, kRed); }},
                {"drawDashedCircle", [&] { v.drawDashedCircle(c, 10, kRed, 2, kBlack, 8); }},
                {"drawLine", [&] { v.drawLine(c, makeVec2f(150, 150), 2, kBlack); }},
                {"drawHorizontalCurve", [&] { v.drawHorizontalCurve(c, makeVec2f(150, 190), 2, kBlack); }},
                {"drawArc", [&] { v.drawArc(c, 10, 20, 0.5f, 2.0f, kRed, 2, kBlack); }},
                {"drawArc7", [&] { v.drawArc(c, 10, 20, 2.0f, kRed, 2, kBlack); }},
                {"drawPie", [&] { v.drawPie(c, 20, 2.0f, kRed); }},
                {"drawSquare", [&] { v.drawSquare(c, 10, kRed, 2, kBlack); }},
                {"drawSquare2", [&] { v.drawSquare(c, 10, kRed, kBlue, 2, kBlack); }},
                {"drawSquareLeftRight", [&] { v.drawSquareLeftRight(c, 10, kRed, kBlue, 2, kBlack); }},
                {"drawTriangle", [&] { v.drawTriangle(c, 10.0f, kRed, 2, kBlack); }},
                {"drawTriangleAB", [&] { v.drawTriangle(c, makeVec2f(120, 110), kRed, 2, kBlack); }},
                {"drawArrow", [&] { v.drawArrow(c, makeVec2f(150, 150), 8, 2, 2, kBlack); }},
                {"drawCurve", [&] { v.drawCurve(c, makeVec2f(150, 150), 1.0f, 8, 2, 2, kBlack); }},
                {"drawRectHalo", [&] { v.drawRectHalo(c, makeVec2f(120, 130), kRed); }},
                {"drawSquareHalo", [&] { v.drawSquareHalo(c, 10, kRed); }},
                {"drawPentagon", [&] { v.drawPentagon(c, 10, kRed, 2, kBlack); }},
                {"drawPentagonHalo", [&] { v.drawPentagonHalo(c, 10, kRed); }},
                {"drawBoundary", [&] { v.drawBoundary(15); }},
                {"drawSphere", [&] { v.drawSphere(c3, 10, kRed); }},
                {"drawBox", [&] { v.drawBox(c3, makeVec3f(10, 20, 30), kRed); }},
                {"drawBoxFrame", [&] { v.drawBoxFrame(c3, makeVec3f(10, 20, 30), 2, kBlack); }},
                {"drawCube", [&] { v.drawCube(c3, 10, kRed); }},
                {"drawVolume", [&] { v.drawVolume(volume, 2, 2, 2, 5, 5, 5); }},
                {"drawQuadSurface", [&] { v.drawQuadSurface(positions, &quad, normals, colours, 1); }},
                {"drawArrow3D", [&] { v.drawArrow3D(c3, makeVec3f(150, 150, 0), 3, kRed); }},
                {"drawCamera", [&] { v.drawCamera(c3, makeVec3f(1, 0, 0), 20, kRed); }},
                {"drawView",
                 [&] { v.drawView(c3, makeVec3f(0, 0, -1), makeVec3f(0, 1, 0), 20, 45, kBlack); }},
                {"drawLabel",
                 [&] {
                     DisplayLabel label{makeVec2f(20, 20), makeVec2f(40, 11), "label"};
                     v.drawLabel(label, 10, 50, kBlack);
                 }},
            };
            for (auto& call : calls) {
                call.second();
                // Every call is compared with the same snapshot, so a leak is reported under the
                // call that causes it and possibly under later calls too.
                expectSameState(before, currentState(), call.first);
                // glGetError returns one pending flag and clears it, so any error flag left by a
                // call surfaces here under its name.
                EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << call.first;
            }
            // The blend function is not part of SavedState. After all the calls it must simply be
            // standard alpha blending.
            GLint src = 0, dst = 0;
            glGetIntegerv(GL_BLEND_SRC, &src);
            glGetIntegerv(GL_BLEND_DST, &dst);
            EXPECT_EQ(src, GL_SRC_ALPHA);
            EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
            ran = true;
        });
    }
    EXPECT_TRUE(ran);
}

// The views draw their loops of small primitives in one batch: the picture must be the one the
// primitives give alone, and the state after the batch the one before it.
TEST_F(PrimitivesTest, PrimitivesInOneBatchDrawAsTheyDoAlone) {
    // Translucent colours make the result depend on blending and on drawing order, so any change
    // either way alters the frame.
    const vec4f translucentRed = makeVec4f(1, 0, 0, 0.5f);
    const vec4f translucentBlue = makeVec4f(0, 0, 1, 0.3f);
    auto drawAll = [&](SceneView& v) {
        v.drawCircle(makeVec2f(60, 60), 30, translucentRed, 3, kBlack);
        v.drawRect(makeVec2f(40, 40), makeVec2f(120, 90), translucentBlue, 0, kBlack);
        v.drawHorizontalCurve(makeVec2f(10, 20), makeVec2f(190, 180), 2, translucentRed);
        v.drawArc(makeVec2f(120, 120), 20, 40, 0.0f, 3.0f, translucentBlue, 1, kBlack);
        v.drawSquare(makeVec2f(150, 50), 30, translucentRed, translucentBlue, 0, kBlack);
        v.drawCircleHalo(makeVec2f(100, 100), 25, translucentBlue);
        v.drawLine(makeVec2f(0, 100), makeVec2f(200, 110), 1, kBlack);
    };
    auto frame = [] {
        std::vector<unsigned char> rgba(kSize * kSize * 4);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    };
    std::vector<unsigned char> alone, batched;
    paint([&](SceneView& v) {
        drawAll(v);
        alone = frame();
    });
    paint([&](SceneView& v) {
        // Blending is off and the line width and colour are changed before the batch. The batched
        // primitives must still blend and size lines as they did alone, or the frames differ.
        glDisable(GL_BLEND);
        glLineWidth(4.0f);
        glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
        const SavedState before = currentState();
        v.inOneBatch([&] { drawAll(v); });
        expectSameState(before, currentState(), "after the batch");
        // Set back after the check, because GL state persists in the context across paints.
        glEnable(GL_BLEND);
        glLineWidth(1.0f);
        batched = frame();
    });
    // Both reads cover the same area, so the sizes must match. The byte loop relies on it.
    ASSERT_EQ(alone.size(), batched.size());
    int differing = 0;
    for (size_t i = 0; i < alone.size(); ++i)
        differing += alone[i] != batched[i];
    EXPECT_EQ(differing, 0);
    // Not every byte is 255, so the frame is not blank white.
    EXPECT_NE(std::count(alone.begin(), alone.end(), 255), long(alone.size()));  // something was drawn
}

TEST(CurveGeometry, PointsOnTheCurveStartAndEndAtTheTrimmedEnds) {
    // Made without a paint or context: findPointOnCurve is pure geometry.
    PlainView view(0, 0, 10, 10, "Primitives.Curve");
    vec2f a = makeVec2f(0, 0), b = makeVec2f(10, 0);
    // With 0 for the fourth argument the point lies on the chord, so halfway gives x 5.
    vec2f mid = view.findPointOnCurve(0.5f, a, b, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(mid.x, 5.0f);
    vec2f start = view.findPointOnCurve(0.0f, a, b, 1.0f, 0.0f);
    vec2f end = view.findPointOnCurve(1.0f, a, b, 1.0f, 0.0f);
    EXPECT_NEAR(start.x, 0.0f, 1e-4f);
    EXPECT_NEAR(end.x, 10.0f, 1e-4f);
    EXPECT_NEAR(end.y, 0.0f, 1e-4f);
    // With 1 for the fourth argument the midpoint bows more than 1 off the straight line between a
    // and b.
    vec2f top = view.findPointOnCurve(0.5f, a, b, 1.0f, 0.0f);
    EXPECT_NEAR(top.x, 5.0f, 1e-4f);
    EXPECT_GT(std::fabs(top.y), 1.0f);  // bowed off the chord
    vec2f trimmed = view.findPointOnCurve(0.0f, a, b, 1.0f, 1.0f);
    // The tolerance absorbs the gap between an arc length of 1 and the straight distance to the
    // point.
    EXPECT_NEAR(length(trimmed - a), 1.0f, 0.01f);  // an arc length of 1 cut from the start
}

namespace {
// Counts the line segments a drawing call sends down the pipeline (OpenGL feedback mode).
int countLineSegments(const std::function<void()>& draw) {
    // Room for 200000 values. In GL_2D feedback each vertex takes two.
    std::vector<GLfloat> buffer(200000);
    glFeedbackBuffer(GLsizei(buffer.size()), GL_2D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode returns how many values were written to the buffer.
    int used = glRenderMode(GL_RENDER);
    int lines = 0;
    for (int i = 0; i < used;) {
        int token = int(buffer[i++]);
        if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            ++lines;
            // A line token is followed by two 2D vertices, four values.
            i += 4;
        } else if (token == GL_POLYGON_TOKEN) {
            // A polygon token is followed by its vertex count n, then n vertices: 1 + 2n values.
            i += 1 + 2 * int(buffer[i]);
        } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                   token == GL_COPY_PIXEL_TOKEN) {
            // These tokens are followed by a single 2D vertex.
            i += 2;
        } else {
            i += 1;  // pass-through
        }
    }
    return lines;
}
}  // namespace

TEST_F(PrimitivesTest, ArcSegmentCountFollowsTheSweep) {
    const float pi = float(M_PI);
    struct Case {
        float a0, a1;
        int segments;
    } cases[] = {{0, pi / 2, 80}, {0, 2 * pi, 320}, {1, 1, 1}, {1, 0.5f, 1}, {0, 2.01f * pi, 1}};
    std::vector<int> counted;
    paint([&](SceneView& v) {
        for (const Case& c : cases) {
            counted.push_back(countLineSegments(
                [&] { v.drawArc(makeVec2f(100, 100), 10, 20, c.a0, c.a1, kNone, 1, kBlack); }));
        }
    });
    ASSERT_EQ(counted.size(), 5u);
    for (size_t i = 0; i < counted.size(); ++i)  // two arcs per segment and the two radial ends
        EXPECT_EQ(counted[i], 2 * cases[i].segments + 2) << "case " << i;
}

TEST_F(PrimitivesTest, HorizontalCurveThresholdIsOnePercentOfTheViewWidth) {
    std::vector<int> counted;
    paint([&](SceneView& v) {  // 200 wide: threshold 2
        for (float dy : {1.9f, 2.0f, 2.9f})
            counted.push_back(countLineSegments(
                [&] { v.drawHorizontalCurve(makeVec2f(20, 100), makeVec2f(180, 100 + dy), 1, kBlack); }));
    });
    // 1.9 truncates to 1, below the threshold, and gives a single straight line. 2.0 and 2.9 both
    // truncate to 2 and give a 20-segment curve.
    EXPECT_EQ(counted, std::vector<int>({1, 20, 20}));
}

TEST_F(PrimitivesTest, BoundaryDrawsOneLinePerChosenEdge) {
    std::vector<int> counted;
    paint([&](SceneView& v) {
        for (char flags : {0, 1, 6, 15})
            counted.push_back(countLineSegments([&] { v.drawBoundary(flags); }));
    });
    // One line per set bit among the low four: 0 gives none, 1 gives one, 6 gives two, 15 gives
    // four.
    EXPECT_EQ(counted, std::vector<int>({0, 1, 2, 4}));
}

TEST_F(PrimitivesTest, FractionalViewportIsTruncatedWithinTheView) {
    PlainView pane(600, 0, 301, 200, "Primitives.Pane");
    GLint viewportBox[4] = {0, 0, 0, 0};
    paint([&](SceneView&) {
        // Set inside paint because it needs a current context.
        pane.setViewport(0.5f, 1.0f, 0.0f, 1.0f);
        glGetIntegerv(GL_VIEWPORT, viewportBox);
    });
    // 600 + 0.5 × 301 = 750.5, truncated to 750. The width 0.5 × 301 = 150.5 becomes 150.
    EXPECT_EQ(viewportBox[0], 750);
    EXPECT_EQ(viewportBox[1], 0);
    EXPECT_EQ(viewportBox[2], 150);
    EXPECT_EQ(viewportBox[3], 200);
}

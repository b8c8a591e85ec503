/*
 * Exercises the view base class through PlainView without a display: registration of the view's
 * address with the shared DataManager, hit tests and coordinate normalization, mouse and wheel
 * camera control, menu items, saving and loading the 28-byte camera state, camera values shared
 * between views, and colour conversions. Each view gets its own name, because the name is the key
 * its address is registered under.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "DataManager.h"
#include "Diagnostics.h"
#include "DisplayWidget.h"
#include "PlainView.h"

namespace {
// gtest's TempDir ends with a separator, so the leaf is appended as it is.
std::string tempPath(const char* leaf) {
    return std::string(::testing::TempDir()) + leaf;
}
}  // namespace

// The address is stored under the view's name followed by ".Pointer" and read back as an integer.
TEST(ViewBase, RegistersItsPointerUnderItsName) {
    PlainView view(0, 0, 10, 10, "Base.Registered");
    bool ok = false;
    int64_t address = DataManager::sharedManager()->getPointerValue("Base.Registered.Pointer", ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(address, int64_t(&view));
}

// The constructor takes x, y, width and height, so this view spans x 0..600 and y 440..800, both
// edges inside. An Area is an origin and a size: (10, 450) plus (590, 350) reaches exactly (600,
// 800) and is inside, while a width of 591 reaches 601.
TEST(ViewBase, InsideIsInclusiveAndNormalizeMapsEdgesToPlusMinusOne) {
    PlainView view(0, 440, 600, 360, "Base.Rect");
    EXPECT_TRUE(view.isInside(makeVec2f(300, 440)));
    EXPECT_TRUE(view.isInside(makeVec2f(600, 800)));
    EXPECT_FALSE(view.isInside(makeVec2f(300, 439.9f)));
    EXPECT_TRUE(view.isInside(Area{makeVec2f(10, 450), makeVec2f(590, 350)}));
    EXPECT_FALSE(view.isInside(Area{makeVec2f(10, 450), makeVec2f(591, 10)}));

    // Normalization uses only the width and height, not the view's origin: x maps as 2 * x / 600 -
    // 1, so 300 gives 0 and (0, 0) gives -1 although the view starts at y 440.
    vec2f lo = view.normalizeCoord(makeVec2f(0, 0));
    vec2f hi = view.normalizeCoord(makeVec2f(600, 360));
    vec2f mid = view.normalizeCoord(makeVec2f(300, 180));
    EXPECT_FLOAT_EQ(lo.x, -1.0f);
    EXPECT_FLOAT_EQ(lo.y, -1.0f);
    EXPECT_FLOAT_EQ(hi.x, 1.0f);
    EXPECT_FLOAT_EQ(hi.y, 1.0f);
    EXPECT_FLOAT_EQ(mid.x, 0.0f);
    EXPECT_FLOAT_EQ(mid.y, 0.0f);
}

// Button 3 starts a rotation; button 2 starts a pan and ends the rotation.
TEST(ViewBase, RightDragRotatesAndMiddleDragPans) {
    PlainView view(0, 0, 200, 100, "Base.Mouse");
    // The viewport writes the press into the previous event after the handler; do the same here.
    MouseEvent press{makeVec2f(100, 50), 3};
    view.mousePressEvent(press);
    view.getPreviousMouseEvent() = press;
    view.mouseMoveEvent(MouseEvent{makeVec2f(100, 50), 0});
    EXPECT_TRUE(view.isInRotation());
    EXPECT_FLOAT_EQ(view.getRotationQuat()[3], 1.0f);  // a move that went nowhere rotates nothing
    // A drag of 50 pixels to the right turns the quaternion's second component below -0.1.
    view.mouseMoveEvent(MouseEvent{makeVec2f(150, 50), 0});
    EXPECT_LT(view.getRotationQuat()[1], -0.1f);

    MouseEvent middle{makeVec2f(100, 50), 2};
    view.mousePressEvent(middle);
    EXPECT_FALSE(view.isInRotation());
    view.getPreviousMouseEvent() = middle;
    // The pan is in normalized units: 100 pixels across a 200-pixel-wide view move the translation
    // by 2 * 100 / 200 = 1.
    view.mouseMoveEvent(MouseEvent{makeVec2f(200, 50), 0});
    EXPECT_FLOAT_EQ(view.getTranslation().x, 1.0f);
    EXPECT_FLOAT_EQ(view.getTranslation().y, 0.0f);

    // Wheel steps add up in the camera distance: 120 - 240 = -120.
    view.wheelEvent(120.0f, makeVec2f(0, 0));
    view.wheelEvent(-240.0f, makeVec2f(0, 0));
    EXPECT_FLOAT_EQ(view.getCameraDistance(), -120.0f);

    // A reset returns distance 0, the identity rotation and no remembered button.
    view.resetCamera();
    EXPECT_EQ(view.getCameraDistance(), 0.0f);
    EXPECT_EQ(view.getRotationQuat()[3], 1.0f);
    EXPECT_EQ(view.getPreviousMouseEvent().button, 0);
}

// Removing a name drops every entry of it, here both "A" items, and the rest keep their order and
// enabled flags.
TEST(ViewBase, MenuItemsKeepOrderAndRemoveEveryEntryOfAName) {
    PlainView view(0, 0, 10, 10, "Base.Menu");
    vec4f none = makeVec4f(0, 0, 0, 0);
    view.addMenuItem("A", true, none);
    view.addMenuItem("\n", true, none);
    view.addMenuItem("B", false, none);
    view.addMenuItem("A", true, none);
    view.removeMenuItem("A");
    ASSERT_EQ(view.getMenuItems().size(), 2u);
    EXPECT_EQ(view.getMenuItems()[0].name, "\n");
    EXPECT_EQ(view.getMenuItems()[1].name, "B");
    EXPECT_FALSE(view.getMenuItems()[1].enabled);
    view.clearMenuItem();
    EXPECT_TRUE(view.getMenuItems().empty());
}

// A view with no host lets redraw and text drawing pass without effect and reports no Ctrl key.
TEST(ViewBase, UnhostedViewIgnoresRedrawAndText) {
    PlainView view(0, 0, 10, 10, "Base.Unhosted");
    view.redraw();
    view.drawText(makeVec2f(1, 1), "text", 10, 50, makeVec4f(0, 0, 0, 1));
    EXPECT_FALSE(view.isCtrlPressed());
}

// 28 bytes match seven 4-byte floats: one distance, two translation and four rotation components,
// all of which must come back in the second view.
TEST(ViewBase, ViewStateFileRoundTripsAndShortFileChangesNothing) {
    PlainView source(0, 0, 100, 100, "Base.StateSource");
    source.wheelEvent(42.0f, makeVec2f(0, 0));
    *source.getTranslationRef() = makeVec2f(0.25f, -0.5f);
    source.getRotationQuat()[0] = 0.6f;
    source.getRotationQuat()[3] = 0.8f;
    std::string path = tempPath("view_state.bin");
    ASSERT_TRUE(source.saveViewParameters(path.c_str()));
    std::ifstream check(path, std::ios::binary | std::ios::ate);
    EXPECT_EQ(int(check.tellg()), 28);

    PlainView target(0, 0, 100, 100, "Base.StateTarget");
    ASSERT_TRUE(target.loadViewParameters(path.c_str()));
    EXPECT_FLOAT_EQ(target.getCameraDistance(), 42.0f);
    EXPECT_FLOAT_EQ(target.getTranslation().y, -0.5f);
    EXPECT_FLOAT_EQ(target.getRotationQuat()[0], 0.6f);
    EXPECT_FLOAT_EQ(target.getRotationQuat()[3], 0.8f);

    // A 12-byte file of three floats is refused as too short and leaves the fresh view's camera at
    // its defaults, so no part of the state is applied.
    std::string shortPath = tempPath("view_state_short.bin");
    {
        std::ofstream out(shortPath, std::ios::binary);
        float values[3] = {7, 7, 7};
        out.write(reinterpret_cast<const char*>(values), sizeof(values));
    }
    PlainView fresh(0, 0, 100, 100, "Base.StateShort");
    MessageCapture output;
    EXPECT_FALSE(fresh.loadViewParameters(shortPath.c_str()));
    EXPECT_NE(output.take().find("too short"), std::string::npos);
    EXPECT_EQ(fresh.getCameraDistance(), 0.0f);
    EXPECT_EQ(fresh.getRotationQuat()[3], 1.0f);

    // A missing file is reported through the same capture.
    EXPECT_FALSE(fresh.loadViewParameters(tempPath("no_such_state.bin").c_str()));
    EXPECT_NE(output.take().find("Fail to read file"), std::string::npos);
    std::remove(path.c_str());
    std::remove(shortPath.c_str());
}

// Once b takes a's distance, rotation and translation, changes made through a show in b; deleting
// a leaves those values alive for b to keep changing.
TEST(ViewBase, SharedCameraValuesOutliveTheirFirstHolder) {
    PlainView* a = new PlainView(0, 0, 10, 10, "Base.ShareA");
    PlainView* b = new PlainView(0, 0, 10, 10, "Base.ShareB");
    b->shareCameraWith(*a, DisplayWidget::CameraValue::Distance);
    b->shareCameraWith(*a, DisplayWidget::CameraValue::Rotation);
    b->shareCameraWith(*a, DisplayWidget::CameraValue::Translation);
    a->shareCameraWith(*a, DisplayWidget::CameraValue::Distance);  // a self-link changes nothing
    a->setCameraDistanceRef(a->getCameraDistanceRef());            // nor does its own value by address
    a->wheelEvent(5.0f, makeVec2f(0, 0));
    *a->getTranslationRef() = makeVec2f(0.25f, -0.5f);
    a->getRotationQuat()[0] = 0.6f;
    a->getRotationQuat()[3] = 0.8f;
    EXPECT_FLOAT_EQ(b->getCameraDistance(), 5.0f);
    EXPECT_FLOAT_EQ(b->getTranslation().y, -0.5f);
    EXPECT_FLOAT_EQ(b->getRotationQuat()[3], 0.8f);
    delete a;  // the shared values stay alive for b (the sanitizer build catches a double free)
    b->wheelEvent(1.0f, makeVec2f(0, 0));
    EXPECT_FLOAT_EQ(b->getCameraDistance(), 6.0f);
    EXPECT_FLOAT_EQ(b->getTranslation().y, -0.5f);
    EXPECT_FLOAT_EQ(b->getRotationQuat()[0], 0.6f);
    delete b;
}

TEST(ViewBase, ColourHelpers) {
    PlainView view(0, 0, 10, 10, "Base.Colours");
    // A value of 2, above the top of the scale, gives pure red.
    vec4f red = view.simpleColorMap(2.0f);
    EXPECT_FLOAT_EQ(red.x, 1.0f);
    EXPECT_FLOAT_EQ(red.y, 0.0f);
    EXPECT_FLOAT_EQ(view.getColor(0.0f).z, 1.0f);  // no transfer function: the rainbow

    // Two RGBA entries, black then white; halfway between them red is 0.5.
    float colours[8] = {0, 0, 0, 1, 1, 1, 1, 1};
    view.setTransferFunc(colours, 2);
    EXPECT_NEAR(view.getColor(0.5f).x, 0.5f, 1e-5f);

    // Pure blue has hue 240 degrees; a grey, having no hue, reports -1, and hsv2rgb with hue -1
    // and saturation 0 returns a grey of value 0.3 with alpha passed through.
    vec3f hsv = DisplayWidget::rgb2hsv(makeVec3f(0, 0, 1));
    EXPECT_FLOAT_EQ(hsv.x, 240.0f);
    EXPECT_FLOAT_EQ(DisplayWidget::rgb2hsv(makeVec3f(0.5f, 0.5f, 0.5f)).x, -1.0f);
    vec3f back = DisplayWidget::hsv2rgb(hsv);
    EXPECT_FLOAT_EQ(back.z, 1.0f);
    EXPECT_FLOAT_EQ(back.x, 0.0f);
    vec4f grey = DisplayWidget::hsv2rgb(makeVec4f(-1.0f, 0.0f, 0.3f, 0.7f));
    EXPECT_FLOAT_EQ(grey.y, 0.3f);
    EXPECT_FLOAT_EQ(grey.w, 0.7f);
}

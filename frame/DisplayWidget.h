// The base of every OpenGL view. A view is a named rectangle of the one ViewportWidget, which paints
// the views one after another and hands them their input and context-menu choices. The base holds
// the rectangle, a camera (distance, pan, rotation) moved by the default mouse handlers, the context
// menu entries, the redraw request, and the immediate-mode drawing and text primitives.
#ifndef MOXVIEW_DISPLAY_WIDGET_H
#define MOXVIEW_DISPLAY_WIDGET_H

// Views include this before any Qt header, so GLEW comes first as it must.
#include <GL/glew.h>

#include <memory>
#include <string>
#include <vector>

#include "CursorShape.h"
#include "typeOperation.h"

class QKeyEvent;
class ViewportWidget;

// A mouse event in view pixels (origin at the bottom left, y up); button 0 none, 1 left, 2 middle,
// 3 right. Moves always carry 0: a view learns the dragging button from its previous event.
struct MouseEvent {
    vec2f pos;
    int button;
};

// A context-menu entry. The name "\n" makes a separator; an alpha above 1e-6 gives a colour swatch.
struct MenuItem {
    std::string name;
    bool enabled;
    vec4f color;
};

// A rectangle: lower-left corner and size.
struct Area {
    vec2f pos;
    vec2f size;
};

// A text label. pos is the left end of the first line's baseline and size the estimated extent of
// the whole block; the first two fields are laid out as an Area, which the overlap test relies on.
struct DisplayLabel {
    vec2f pos;
    vec2f size;
    std::string text;
};

// Two rectangles overlap unless they are more than margin apart along x or along y.
bool isOverlapped(const Area& a, const Area& b, const float& margin);
bool isOverlapped(const DisplayLabel& a, const DisplayLabel& b, const float& margin);

class DisplayWidget {
public:
    DisplayWidget(int x, int y, int w, int h, std::string name);
    DisplayWidget(const DisplayWidget&) = delete;
    DisplayWidget& operator=(const DisplayWidget&) = delete;

    virtual void init() = 0;
    virtual void display() = 0;
    virtual void menuCallback(const std::string& item) = 0;
    virtual void mousePressEvent(const MouseEvent& e);
    virtual void mouseMoveEvent(const MouseEvent& e);
    virtual void mouseReleaseEvent(const MouseEvent& e);
    virtual void wheelEvent(const float& delta, const vec2f& pos);
    virtual void keyPressEvent(QKeyEvent* event);
    // Virtual, so that deleting a view through any of its types releases all of it.
    virtual ~DisplayWidget();
    // The pointer has left the view, for another view or out of the viewport, and no drag begun
    // here holds it any longer: whatever followed the pointer should go.
    virtual void mouseLeaveEvent() {}

    // Rectangle and host
    const std::string& getName() const { return name; }
    vec2i getPosition() const { return makeVec2i(x, y); }
    vec2i getSize() const { return makeVec2i(width, height); }
    void setGeometry(const int& x, const int& y, const int& w, const int& h);
    void setViewportWidget(ViewportWidget* viewport);
    ViewportWidget* getViewportWidget() const { return viewport; }
    bool isInside(const vec2f& p) const;
    bool isInside(const Area& a) const;
    vec2f normalizeCoord(const vec2f& p) const;
    void setViewport();
    void setViewport(float left, float right, float bottom, float top);
    bool isCtrlPressed() const;
    void makeCurrentGLContext();

    // Camera. The three values are separate heap objects so that views can share them; a shared value
    // lives until the last view holding it goes.
    enum class CameraValue { Rotation, Distance, Translation };
    float getCameraDistance() const { return *cameraDistance; }
    vec2f getTranslation() const { return *translation; }
    float* getRotationMatrix();
    float* getRotationQuat() { return rotationQuat.get(); }
    float* getCameraDistanceRef() { return cameraDistance.get(); }
    vec2f* getTranslationRef() { return translation.get(); }
    // From now on this view uses the other view's value.
    void shareCameraWith(const DisplayWidget& other, CameraValue value);
    // The same by address: a plain pointer says nothing of who frees what it points at, so only the
    // value of this view or of another view of the same viewport is taken. Any other address is
    // refused with a message and changes nothing; its owner keeps it.
    void setRotationQuatRef(float* q);
    void setCameraDistanceRef(float* d);
    void setTranslationRef(vec2f* t);
    void resetCamera();

    // Mouse state read and written by the viewport
    MouseEvent& getPreviousMouseEvent() { return previousMouseEvent; }
    MouseEvent& getFirstMouseEvent() { return firstMouseEvent; }
    bool isInRotation() const { return inRotation; }
    void resetInRotationStatus() { inRotation = false; }

    // Context menu
    void addMenuItem(std::string name, const bool& enabled, const vec4f& color);
    void clearMenuItem() { menuItems.clear(); }
    std::vector<MenuItem>& getMenuItems() { return menuItems; }
    void removeMenuItem(const std::string& name);

    // Repaints the whole viewport at once, but only once it has painted and while it is not paused.
    void redraw();

    // Colours
    vec4f getD3Color(const int& i) const;
    vec4f getD3ColorNoGray(const int& i) const;
    vec4f getPerceptualColor(float x) const;
    vec4f simpleColorMap(const float& x) const;
    void setTransferFunc(float* colors, const int& n);
    vec4f getColor(float x) const;
    static vec3f rgb2hsv(const vec3f& rgb);
    static vec4f rgb2hsv(const vec4f& rgba);
    static vec3f hsv2rgb(const vec3f& hsv);
    static vec4f hsv2rgb(const vec4f& hsva);

    // Cursor
    CursorShapeType getCursorType() const { return cursorType; }
    void setCursorShape(const CursorShapeType& type) { cursorType = type; }
    void updateCursorShape();

    // Textures of the host's context
    unsigned int bindTexture(const std::string& path);
    void deleteTexture(const unsigned& id);

    // View-state file: camera distance, pan and quaternion as 7 native floats (28 bytes).
    bool saveViewParameters(const char* path);
    bool loadViewParameters(const char* path);
    bool saveViewParameters();
    bool loadViewParameters();
    std::string saveFile();
    std::string openFile();

    // Drawing primitives, in the caller's coordinate frame. Each restores the enable flags, the line
    // state and the current colour; the blend function stays source alpha, one minus source alpha.
    void drawBoundary(const char& flags);
    void drawRect(const vec2f& p0, vec2f p1, const vec4f& fill, const float& lineWidth,
                  const vec4f& lineColor);
    void drawCircle(const vec2f& c, const float& r, const vec4f& fill, const float& lineWidth,
                    const vec4f& lineColor);
    void drawCircleHalo(const vec2f& c, const float& r, const vec4f& color);
    void drawDashedCircle(const vec2f& c, const float& r, const vec4f& fill, const float& lineWidth,
                          const vec4f& lineColor, const int& n);
    void drawLine(const vec2f& a, const vec2f& b, const float& lineWidth, const vec4f& color);
    void drawHorizontalCurve(const vec2f& a, vec2f b, const float& lineWidth, const vec4f& color);
    void drawArc(const vec2f& c, const float& r0, const float& r1, const float& a0, const float& a1,
                 const vec4f& fill, const float& lineWidth, const vec4f& lineColor);
    void drawArc(const vec2f& c, const float& r0, const float& r1, const float& a1, const vec4f& fill,
                 const float& lineWidth, const vec4f& lineColor);
    void drawPie(const vec2f& c, const float& r, const float& a, const vec4f& color);
    void drawSquare(const vec2f& c, const float& size, const vec4f& fill, const float& lineWidth,
                    const vec4f& lineColor);
    void drawSquare(const vec2f& c, const float& size, const vec4f& colorA, const vec4f& colorB,
                    const float& lineWidth, const vec4f& lineColor);
    void drawSquareLeftRight(const vec2f& c, const float& size, const vec4f& left, const vec4f& right,
                             const float& lineWidth, const vec4f& lineColor);
    void drawTriangle(const vec2f& c, const float& size, const vec4f& fill, const float& lineWidth,
                      const vec4f& lineColor);
    void drawTriangle(const vec2f& a, vec2f b, const vec4f& fill, const float& lineWidth,
                      const vec4f& lineColor);
    void drawArrow(const vec2f& a, vec2f b, const float& headSize, const float& offset,
                   const float& lineWidth, const vec4f& color);
    vec2f findPointOnCurve(const float& t, const vec2f& a, vec2f b, const float& curvature,
                           const float& offset);
    void drawCurve(const vec2f& a, vec2f b, const float& curvature, const float& headSize,
                   const float& offset, const float& lineWidth, const vec4f& color);
    void drawRectHalo(const vec2f& p0, vec2f p1, const vec4f& color);
    void drawSquareHalo(const vec2f& c, const float& size, const vec4f& color);
    void drawPentagon(const vec2f& c, const float& r, const vec4f& fill, const float& lineWidth,
                      const vec4f& lineColor);
    void drawPentagonHalo(const vec2f& c, const float& r, const vec4f& color);
    void glColor(const vec4f& c) { glColor4f(c.x, c.y, c.z, c.w); }
    void glVertex(const vec2f& p) { glVertex2f(p.x, p.y); }
    void glVertex(const vec3f& p) { glVertex3f(p.x, p.y, p.z); }

    // 3-D glyphs, lit with light 0 and colour material unless said otherwise.
    void drawSphere(const vec3f& c, const float& r, const vec4f& color);
    void drawBox(const vec3f& c, const vec3f& size, const vec4f& color);
    void drawBoxFrame(const vec3f& c, const vec3f& size, const float& lineWidth, const vec4f& color);
    void drawCube(const vec3f& c, const float& size, const vec4f& color);
    void drawVolume(float* values, int nx, int ny, int nz, float dx, float dy, float dz);
    void drawQuadSurface(vec3f* positions, vec4i* quads, vec3f* normals, vec4f* colors, const int& count);
    void drawArrow3D(const vec3f& a, const vec3f& b, const float& radius, const vec4f& color);
    void drawCamera(const vec3f& position, const vec3f& direction, const float& size, const vec4f& color);
    void drawView(const vec3f& eye, const vec3f& direction, const vec3f& up, const float& distance,
                  const float& fovy, const vec4f& color);
    void drawPixmap(const vec2f& pos, const vec2f& size, const std::string& path);

    // Text, drawn by the host in viewport pixels whatever the view's projection; pos in view pixels.
    void drawText(const vec2f& pos, const std::string& text, const float& size, const float& weight,
                  const vec4f& color);
    void drawVerticalText(const vec2f& pos, const std::string& text, const float& size, const float& weight,
                          const vec4f& color);
    static std::string getTransposeText(const std::string& text);
    // An estimate without font metrics: 0.83 × size per character, 1.2 × size per line advance.
    vec2f getTextSize(const std::string& text, const float& size) const;
    void updateLabelSize(DisplayLabel& label, const float& fontSize) const;
    // Centres the label's block on the anchor, then keeps its first line 5 pixels inside the view.
    void updateLabelPos(DisplayLabel& label, const vec2f& anchor, const float& fontSize) const;
    void clampLabelPos(DisplayLabel& label, const float& fontSize) const;
    // Greedy choice in priority order: a label is kept unless it overlaps one kept before it.
    void computeNonOverlapLabelList(std::vector<int>& kept, const std::vector<int>& order,
                                    const std::vector<DisplayLabel>& labels, const float& margin) const;
    void drawLabel(const DisplayLabel& label, const float& fontSize, const float& weight, const vec4f& color);
    // Fits the points in place into lo..hi, their bounding box taking the middle 1/1.3 of it.
    void scalePointSet(std::vector<vec2f>& points, const vec2f& lo, const vec2f& hi, const bool& keepAspect);

protected:
    // The start of every 2-D overlay pass: saves the enable, line and current state (the caller pops
    // it), turns off the depth test and asks for the nicest line and polygon smoothing.
    void beginSmoothDrawing();
    // Replaces the projection with view pixels (origin at the bottom left) and clears the modelview.
    void loadPixelProjection();
    // Unlit drawing blended by source alpha: the state of every flat, translucent drawing pass.
    static void enableFlatBlending();

    // Saves the state once for a loop of many 2-D primitives and restores it when the loop's scope
    // ends, instead of a save and restore per primitive, which costs far more than the drawing of a
    // small circle or curve. Within the batch the primitives draw exactly as they do alone.
    class FlatBatch {
    public:
        explicit FlatBatch(DisplayWidget& view);
        ~FlatBatch();
        FlatBatch(const FlatBatch&) = delete;
        FlatBatch& operator=(const FlatBatch&) = delete;

    private:
        DisplayWidget& view;
    };

    CursorShapeType cursorType;
    int x;
    int y;
    int width;
    int height;
    std::shared_ptr<float> cameraDistance;
    std::shared_ptr<vec2f> translation;
    std::string name;
    ViewportWidget* viewport;
    bool inRotation;
    std::shared_ptr<float[]> rotationQuat;
    float rotationMatrix[4][4];
    MouseEvent previousMouseEvent;
    MouseEvent firstMouseEvent;
    std::vector<MenuItem> menuItems;
    std::vector<vec4f> transferFunc;
    float textLineSpacing;

private:
    const void* cameraValueAddress(CameraValue value) const;
    void shareCameraValueAt(const void* address, CameraValue value);
    void beginFlatSaved();
    void beginFlat();
    void endFlat();
    void beginLit();

    int flatBatchDepth = 0;
};

#endif

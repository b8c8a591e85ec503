/*
 * A view that occupies a rectangle inside a ViewportWidget. It holds a camera (a rotation
 * quaternion, a distance and a 2-D translation) that the default mouse handlers drive, and a set
 * of immediate-mode OpenGL primitives that draw in the view's own coordinates. The camera values
 * are held through shared pointers, so views of one viewport can share a rotation, distance or
 * translation by aliasing the same object. The 2-D primitives wrap their drawing in an attribute
 * push that turns lighting off and blending on; a FlatBatch lets many primitives share one push.
 * Text, pixmaps, textures, redraws and cursor updates are passed to the viewport, and these calls
 * do nothing (bindTexture returns 0) while no viewport is set.
 */
#include <GL/glew.h>

#include "DisplayWidget.h"

#include <QFileDialog>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>

#include "ColorMap.h"
#include "DataManager.h"
#include "Diagnostics.h"
#include "ViewportWidget.h"
#include "trackball.h"

namespace {
// Gap in pixels that clampLabelPos keeps between a label and the view's edges.
const float kLabelMargin = 5.0f;
// Estimated width of one character as a fraction of the font size, so getTextSize can size a label
// without measuring glyphs.
const float kCharWidthPerSize = 0.83f;
// A view parameter file holds 7 floats: the distance, translation x and y, then the four
// quaternion components, in that order.
const int kViewParameterBytes = 7 * int(sizeof(float));

// The lines of a text block; a final line end starts no further line.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may have no line end; its end is then the end of the text. Example:
        // "a\n\nb" keeps the empty middle line, and an empty text gives no lines.
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}
}  // namespace

// Each view starts with camera values of its own; shareCameraWith can later replace a pointer so
// it aliases another view's value.
DisplayWidget::DisplayWidget(int x, int y, int w, int h, std::string name)
    : cursorType(CURSOR_ARROW),
      x(x),
      y(y),
      width(w),
      height(h),
      cameraDistance(std::make_shared<float>(0.0f)),
      translation(std::make_shared<vec2f>(makeVec2f(0.0f, 0.0f))),
      name(name),
      viewport(nullptr),
      inRotation(false),
      rotationQuat(new float[4]),
      previousMouseEvent{makeVec2f(0.0f, 0.0f), 0},
      firstMouseEvent{makeVec2f(0.0f, 0.0f), 0},
      textLineSpacing(0.1f) {
    // A zero-length drag makes trackball produce the identity quaternion, so a new view starts
    // unrotated.
    trackball(rotationQuat.get(), 0.0f, 0.0f, 0.0f, 0.0f);
    build_rotmatrix(rotationMatrix, rotationQuat.get());

    // Records the view's address as a 64-bit integer under the view's name with ".Pointer"
    // appended.
    DataManager::sharedManager()->createPointer(name + ".Pointer", int64_t(this), nullptr);
}

DisplayWidget::~DisplayWidget() = default;

// Default mouse protocol: right drag rotates, middle drag pans, the wheel changes the distance.

void DisplayWidget::mousePressEvent(const MouseEvent& e) {
    // The press is kept in firstMouseEvent, and inRotation is cleared so that a right click
    // without any movement is not taken as a rotation.
    firstMouseEvent = e;
    inRotation = false;
}

void DisplayWidget::mouseMoveEvent(const MouseEvent& e) {
    // The drag's button is read from previousMouseEvent.button, not from e: 3 rotates and 2 pans
    // by the normalized movement since the last event.
    if (previousMouseEvent.button == 3) {
        // Any move while the right button is down counts, so a right drag never opens the menu.
        inRotation = true;
        // Both positions are normalized to -1..1 across the view before trackball turns the drag
        // into a rotation.
        vec2f p0 = normalizeCoord(previousMouseEvent.pos);
        vec2f p1 = normalizeCoord(e.pos);
        float q[4];
        trackball(q, p0.x, p0.y, p1.x, p1.y);
        // The drag rotation is composed onto the stored quaternion in place, so every view that
        // shares this quaternion turns too.
        add_quats(q, rotationQuat.get(), rotationQuat.get());
    } else if (previousMouseEvent.button == 2) {
        *translation += normalizeCoord(e.pos) - normalizeCoord(previousMouseEvent.pos);
    }
    // Updated on every move, so each step is measured from the previous move rather than from the
    // press.
    previousMouseEvent.pos = e.pos;
    redraw();
}

void DisplayWidget::mouseReleaseEvent(const MouseEvent& e) {
    // Only the position is recorded; the button in previousMouseEvent is left as it is.
    previousMouseEvent.pos = e.pos;
}

void DisplayWidget::wheelEvent(const float& delta, const vec2f& pos) {
    (void)pos;
    *cameraDistance += delta;
    // The raw delta is added to the shared distance and the position is ignored, so zooming does
    // not centre on the cursor.
    redraw();
}

void DisplayWidget::keyPressEvent(QKeyEvent* event) {
    (void)event;
}

// Rectangle and host

void DisplayWidget::setGeometry(const int& x, const int& y, const int& w, const int& h) {
    // Only records the rectangle; nothing is redrawn, and the GL viewport changes at the next
    // setViewport call.
    this->x = x;
    this->y = y;
    width = w;
    height = h;
}

void DisplayWidget::setViewportWidget(ViewportWidget* viewport) {
    this->viewport = viewport;
}

bool DisplayWidget::isInside(const vec2f& p) const {
    // p is in the same coordinates as x and y, and points on any of the four edges count as
    // inside.
    return float(x) <= p.x && p.x <= float(x + width) && float(y) <= p.y && p.y <= float(y + height);
}

bool DisplayWidget::isInside(const Area& a) const {
    // Tests only the corners pos and pos + size; for a positive size, the view being a rectangle,
    // that covers the whole area.
    return isInside(a.pos) && isInside(a.pos + a.size);
}

vec2f DisplayWidget::normalizeCoord(const vec2f& p) const {
    // p is taken relative to the view's own corner, because x and y are not subtracted: 0 maps to
    // -1, width/2 to 0 and width to 1.
    return makeVec2f(p.x / width * 2.0f - 1.0f, p.y / height * 2.0f - 1.0f);
}

void DisplayWidget::setViewport() {
    glViewport(x, y, width, height);
}

void DisplayWidget::setViewport(float left, float right, float bottom, float top) {
    // The arguments are fractions of the view's size. Example: a view 400 wide at x = 100 with
    // left 0.5 and right 1 gets a viewport starting at 300 and 200 wide.
    glViewport(int(x + left * width), int(y + bottom * height), int((right - left) * width),
               int((top - bottom) * height));
}

bool DisplayWidget::isCtrlPressed() const {
    return viewport != nullptr && viewport->isCtrlPressed();
}

void DisplayWidget::makeCurrentGLContext() {
    // Without a ready viewport the switch is skipped, and whatever context is current stays
    // current.
    if (viewport != nullptr && viewport->isReady())
        viewport->makeCurrent();
}

// Camera

float* DisplayWidget::getRotationMatrix() {
    // Rebuilt on each call, because the quaternion may have changed, including through another
    // view that shares it.
    build_rotmatrix(rotationMatrix, rotationQuat.get());
    return &rotationMatrix[0][0];
}

// Aliases one camera value with the other view's: afterwards both read and write the same object.
// The previous value is freed unless another view still holds it.
void DisplayWidget::shareCameraWith(const DisplayWidget& other, CameraValue value) {
    switch (value) {
        case CameraValue::Rotation:
            rotationQuat = other.rotationQuat;
            return;
        case CameraValue::Distance:
            cameraDistance = other.cameraDistance;
            return;
        case CameraValue::Translation:
            translation = other.translation;
            return;
    }
}

// The address identifies a camera value whichever view holds it, which is how shareCameraValueAt
// finds the owner of a raw pointer.
const void* DisplayWidget::cameraValueAddress(CameraValue value) const {
    switch (value) {
        case CameraValue::Rotation:
            return rotationQuat.get();
        case CameraValue::Distance:
            return cameraDistance.get();
        case CameraValue::Translation:
            return translation.get();
    }
    return nullptr;
}

void DisplayWidget::shareCameraValueAt(const void* address, CameraValue value) {
    // Already sharing this value, so nothing needs to change.
    if (address == cameraValueAddress(value))
        return;
    if (viewport != nullptr) {
        // Only views hosted by the same viewport are searched, so only a value held by one of them
        // can be shared by address.
        for (const auto& hosted : viewport->getChildren()) {
            if (hosted.second->cameraValueAddress(value) == address) {
                shareCameraWith(*hosted.second, value);
                return;
            }
        }
    }
    // Reached when no hosted view holds the address, or when no viewport is set.
    printMessage("Err: %s: no view of its viewport holds the camera value to share.\n", name.c_str());
}

// A raw pointer cannot be handed to a shared pointer, so the setter finds the view that owns the
// value and shares with that view instead.
void DisplayWidget::setRotationQuatRef(float* q) {
    shareCameraValueAt(q, CameraValue::Rotation);
}

void DisplayWidget::setCameraDistanceRef(float* d) {
    shareCameraValueAt(d, CameraValue::Distance);
}

void DisplayWidget::setTranslationRef(vec2f* t) {
    shareCameraValueAt(t, CameraValue::Translation);
}

void DisplayWidget::resetCamera() {
    // Clearing the button stops a drag in progress from rotating or panning any further.
    previousMouseEvent.pos = makeVec2f(0.0f, 0.0f);
    previousMouseEvent.button = 0;
    *translation = makeVec2f(0.0f, 0.0f);
    *cameraDistance = 0.0f;
    // The reset writes through the shared pointers, so views sharing these values are reset as
    // well.
    trackball(rotationQuat.get(), 0.0f, 0.0f, 0.0f, 0.0f);
    build_rotmatrix(rotationMatrix, rotationQuat.get());
}

// Context menu

void DisplayWidget::addMenuItem(std::string name, const bool& enabled, const vec4f& color) {
    // Items are appended in order and duplicate names are allowed; removeMenuItem removes every
    // item with the given name.
    menuItems.push_back(MenuItem{name, enabled, color});
}

void DisplayWidget::removeMenuItem(const std::string& name) {
    std::vector<MenuItem> kept;
    for (const MenuItem& item : menuItems) {
        if (item.name != name)
            kept.push_back(item);
    }
    menuItems.swap(kept);
}

void DisplayWidget::redraw() {
    // Only this view is redrawn, and nothing happens before the viewport is ready.
    if (viewport != nullptr && viewport->isReady())
        viewport->updateViews({this});
}

// Colours

vec4f DisplayWidget::getD3Color(const int& i) const {
    return ColorMap::getD3Color(i);
}

vec4f DisplayWidget::getD3ColorNoGray(const int& i) const {
    return ColorMap::getD3ColorNoGray(i);
}

vec4f DisplayWidget::getPerceptualColor(float x) const {
    return ColorMap::getPerceptualColor(x);
}

vec4f DisplayWidget::simpleColorMap(const float& x) const {
    return ColorMap::getRainbowColor(x);
}

// colors holds n RGBA quadruples, 4n floats, which are copied into transferFunc.
void DisplayWidget::setTransferFunc(float* colors, const int& n) {
    transferFunc.clear();
    for (int i = 0; i < n; ++i)
        transferFunc.push_back(
            makeVec4f(colors[4 * i], colors[4 * i + 1], colors[4 * i + 2], colors[4 * i + 3]));
}

vec4f DisplayWidget::getColor(float x) const {
    // With no transfer function the rainbow is used; a single entry gives a constant colour,
    // because interpolation needs two; otherwise x is looked up like a fixed table.
    if (transferFunc.empty())
        return simpleColorMap(x);
    if (transferFunc.size() < 2)
        return transferFunc[0];
    return interpoloate_color(transferFunc.data(), int(transferFunc.size()), x);
}

// Hue is in degrees from 0 to 360, saturation and value from 0 to 1. Black gives (0,0,0), and a
// grey gives hue -1, which hsv2rgb reads as no hue. Example: (1, 0.5, 0) has maximum 1 and delta
// 1, so the hue is 0.5 × 60 = 30.
vec3f DisplayWidget::rgb2hsv(const vec3f& rgb) {
    float maxValue = std::max(rgb.x, std::max(rgb.y, rgb.z));
    float minValue = std::min(rgb.x, std::min(rgb.y, rgb.z));
    float delta = maxValue - minValue;
    if (maxValue <= 0.0f)
        return makeVec3f(0.0f, 0.0f, 0.0f);
    float saturation = delta / maxValue;
    if (delta <= 0.0f)
        return makeVec3f(-1.0f, saturation, maxValue);
    float hue;
    // When two channels tie for the maximum, the earlier branch wins: red before green before
    // blue.
    if (rgb.x == maxValue)
        hue = (rgb.y - rgb.z) / delta;
    else if (rgb.y == maxValue)
        hue = 2.0f + (rgb.z - rgb.x) / delta;
    else
        hue = 4.0f + (rgb.x - rgb.y) / delta;
    hue *= 60.0f;
    // A red-maximum hue is negative when blue exceeds green; for example (1, 0, 0.5) gives -30,
    // which becomes 330.
    if (hue < 0.0f)
        hue += 360.0f;
    return makeVec3f(hue, saturation, maxValue);
}

vec4f DisplayWidget::rgb2hsv(const vec4f& rgba) {
    // Alpha passes through unchanged.
    return makeVec4f(rgb2hsv(makeVec3f(rgba)), rgba.w);
}

vec3f DisplayWidget::hsv2rgb(const vec3f& hsv) {
    float v = hsv.z;
    // Zero saturation, or the negative hue that rgb2hsv gives a grey, yields a grey of the value.
    if (hsv.y <= 0.0f || hsv.x < 0.0f)
        return makeVec3f(v, v, v);
    // fmod folds hues of 360 and above back into range. Dividing by 60 gives the sector 0 to 5,
    // and f is the position inside it. Example: hue 30 with s = v = 1 gives sector 0 and f = 0.5,
    // so the result is (1, 0.5, 0).
    float h = std::fmod(hsv.x, 360.0f) / 60.0f;
    int sector = int(h);
    float f = h - float(sector);
    float p = v * (1.0f - hsv.y);
    float q = v * (1.0f - hsv.y * f);
    float t = v * (1.0f - hsv.y * (1.0f - f));
    switch (sector) {
        case 0:
            return makeVec3f(v, t, p);
        case 1:
            return makeVec3f(q, v, p);
        case 2:
            return makeVec3f(p, v, t);
        case 3:
            return makeVec3f(p, q, v);
        case 4:
            return makeVec3f(t, p, v);
        // Sector 5 arrives here.
        default:
            return makeVec3f(v, p, q);
    }
}

vec4f DisplayWidget::hsv2rgb(const vec4f& hsva) {
    return makeVec4f(hsv2rgb(makeVec3f(hsva)), hsva.w);
}

// Cursor and textures

void DisplayWidget::updateCursorShape() {
    if (viewport != nullptr)
        viewport->updateCursorShape();
}

unsigned int DisplayWidget::bindTexture(const std::string& path) {
    if (viewport == nullptr)
        return 0;
    // Without a viewport this returns 0; otherwise QImage loads the image from path and the
    // viewport binds it.
    return viewport->bindTexture(QImage(QString::fromStdString(path)), GL_TEXTURE_2D, GL_RGBA);
}

void DisplayWidget::deleteTexture(const unsigned& id) {
    if (viewport != nullptr)
        viewport->deleteTexture(id);
}

// View-state file

bool DisplayWidget::saveViewParameters(const char* path) {
    // Raw native floats with no header are written in the order loadViewParameters reads them, so
    // a file moves only between machines with the same float layout.
    std::ofstream file;
    if (!open_file(file, path, true))
        return false;
    file.write(reinterpret_cast<const char*>(cameraDistance.get()), sizeof(float));
    file.write(reinterpret_cast<const char*>(translation.get()), 2 * sizeof(float));
    file.write(reinterpret_cast<const char*>(rotationQuat.get()), 4 * sizeof(float));
    file.close();
    // close flushes the stream, so a write that failed shows up in fail() here.
    return !file.fail();
}

bool DisplayWidget::loadViewParameters(const char* path) {
    std::ifstream file;
    if (!open_file(file, path, true))
        return false;
    float values[7];
    file.read(reinterpret_cast<char*>(values), kViewParameterBytes);
    if (file.gcount() != kViewParameterBytes) {
        // A short file would leave half a camera behind: keep the camera as it is.
        printMessage("Err: view parameter file is too short: %s.\n", path);
        return false;
    }
    *cameraDistance = values[0];
    *translation = makeVec2f(values[1], values[2]);
    // The quaternion is written in place, so views sharing the rotation see the loaded one too.
    for (int i = 0; i < 4; ++i)
        rotationQuat[i] = values[3 + i];
    redraw();
    return true;
}

bool DisplayWidget::saveViewParameters() {
    // An empty path means the dialog was cancelled, which counts as a failure.
    std::string path = saveFile();
    return !path.empty() && saveViewParameters(path.c_str());
}

bool DisplayWidget::loadViewParameters() {
    std::string path = openFile();
    return !path.empty() && loadViewParameters(path.c_str());
}

std::string DisplayWidget::saveFile() {
    // The dialog's parent is the viewport (none when unset), and it starts in the working
    // directory.
    return QFileDialog::getSaveFileName(viewport, "Save File", "./", "Any file(*.*)").toStdString();
}

std::string DisplayWidget::openFile() {
    return QFileDialog::getOpenFileName(viewport, "Open File", "./", "Any file(*.*)").toStdString();
}

// Text and labels

bool isOverlapped(const Area& a, const Area& b, const float& margin) {
    // Two areas are apart only when a gap wider than margin lies between them on x or on y.
    // Example with margin 5: a spans x 0 to 10 and b starts at 14; since 14 - 5 is not above 10,
    // they overlap on x.
    if (a.pos.x - margin > b.pos.x + b.size.x || b.pos.x - margin > a.pos.x + a.size.x)
        return false;
    if (a.pos.y - margin > b.pos.y + b.size.y || b.pos.y - margin > a.pos.y + a.size.y)
        return false;
    return true;
}

bool isOverlapped(const DisplayLabel& a, const DisplayLabel& b, const float& margin) {
    return isOverlapped(Area{a.pos, a.size}, Area{b.pos, b.size}, margin);
}

void DisplayWidget::drawText(const vec2f& pos, const std::string& text, const float& size,
                             const float& weight, const vec4f& color) {
    if (viewport == nullptr)
        return;
    // pos is in view coordinates and the viewport draws in its own, so the view's corner is added.
    const vec2f corner = makeVec2f(float(x), float(y));
    // Each line moves down by the font size plus the spacing above and below it: 1.2 × size with
    // the default spacing of 0.1.
    const float lineAdvance = (1.0f + 2.0f * textLineSpacing) * size;
    vec2f linePos = pos;
    for (const std::string& line : splitLines(text)) {
        viewport->drawText(linePos + corner, line, size, weight, color);
        linePos.y -= lineAdvance;
    }
}

void DisplayWidget::drawVerticalText(const vec2f& pos, const std::string& text, const float& size,
                                     const float& weight, const vec4f& color) {
    // Vertical text is drawn as horizontal lines of the transposed text, one line for each
    // character column.
    drawText(pos, getTransposeText(text), size, weight, color);
}

// Column j of the input becomes line j of the output. Example: "ab\ncd" gives "ac\nbd\n".
std::string DisplayWidget::getTransposeText(const std::string& text) {
    const std::vector<std::string> lines = splitLines(text);
    size_t columns = 0;
    for (const std::string& line : lines)
        columns = std::max(columns, line.size());

    std::string result;
    for (size_t j = 0; j < columns; ++j) {
        std::string column;
        for (size_t i = 0; i < lines.size(); ++i) {
            // A shorter line has no character in this column and is skipped; the resize below pads
            // its place with a space if a later line has one, so every character keeps its column.
            if (j >= lines[i].size())
                continue;
            column.resize(i, ' ');
            char c = lines[i][j];
            // Turned on its side, a horizontal stroke becomes a vertical one and back.
            if (c == '-' || c == '_')
                c = '|';
            else if (c == '|')
                c = '-';
            column.push_back(c);
        }
        // Each output line ends in a line end, which splitLines ignores when the text is drawn.
        result += column + '\n';
    }
    return result;
}

// Width is the longest line's length × 0.83 × size. Height is lines × (1 + 2s) × size less s ×
// size, where s is the line spacing. Example: two lines at size 10 with s = 0.1 give (2.4 - 0.1) ×
// 10 = 23.
vec2f DisplayWidget::getTextSize(const std::string& text, const float& size) const {
    int lines = 0;
    size_t longest = 0;
    size_t lineStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++lines;
            longest = std::max(longest, i - lineStart);
            lineStart = i + 1;
        }
    }
    // A last line without a line end still counts, and a final line end adds no empty line, as in
    // splitLines.
    if (lineStart < text.size()) {
        ++lines;
        longest = std::max(longest, text.size() - lineStart);
    }
    const float s = textLineSpacing;
    return makeVec2f(float(longest) * kCharWidthPerSize * size,
                     ((2.0f * s + 1.0f) * float(lines) - s) * size);
}

void DisplayWidget::updateLabelSize(DisplayLabel& label, const float& fontSize) const {
    label.size = getTextSize(label.text, fontSize);
}

void DisplayWidget::updateLabelPos(DisplayLabel& label, const vec2f& anchor, const float& fontSize) const {
    // label.size must already be set by updateLabelSize, since both offsets use it; the label is
    // centred horizontally on the anchor.
    label.pos =
        anchor + makeVec2f(-0.5f * label.size.x, 0.5f * label.size.y - (1.0f + textLineSpacing) * fontSize);
    clampLabelPos(label, fontSize);
}

void DisplayWidget::clampLabelPos(DisplayLabel& label, const float& fontSize) const {
    // Keeps the label 5 pixels inside the view. Vertically only the first line, (1 + spacing) ×
    // fontSize high, is kept inside, since pos is that line's position and later lines are drawn
    // below it.
    const float lineHeight = (1.0f + textLineSpacing) * fontSize;
    if (label.pos.x < kLabelMargin)
        label.pos.x = kLabelMargin;
    else if (label.pos.x + label.size.x > width - kLabelMargin)
        label.pos.x = width - kLabelMargin - label.size.x;

    if (label.pos.y < kLabelMargin)
        label.pos.y = kLabelMargin;
    else if (label.pos.y + lineHeight > height - kLabelMargin)
        label.pos.y = height - kLabelMargin - lineHeight;
}

// Greedy: labels are taken in the given order, and each is kept only if it overlaps no label kept
// before it, so earlier ones have priority. Example: the order 1, 2, 3, where 3 overlaps 1 but not
// 2, keeps 1 and 2.
void DisplayWidget::computeNonOverlapLabelList(std::vector<int>& kept, const std::vector<int>& order,
                                               const std::vector<DisplayLabel>& labels,
                                               const float& margin) const {
    kept.clear();
    for (int index : order) {
        bool free = true;
        for (int k : kept) {
            if (isOverlapped(labels[index], labels[k], margin)) {
                free = false;
                break;
            }
        }
        if (free)
            kept.push_back(index);
    }
}

void DisplayWidget::drawLabel(const DisplayLabel& label, const float& fontSize, const float& weight,
                              const vec4f& color) {
    // The box runs from 5 left of pos and fontSize + 5 above it to size.x right of pos and
    // fontSize - size.y above it. It is drawn before the text so the text lies on top.
    vec2f corner = label.pos + makeVec2f(-5.0f, fontSize + 5.0f);
    vec2f opposite = corner + makeVec2f(label.size.x + 5.0f, -label.size.y - 5.0f);
    // Pale yellow fill with a 1-pixel black outline.
    drawRect(corner, opposite, makeVec4f(1.0f, 1.0f, 0.878f, 1.0f), 1.0f, makeVec4f(0.0f, 0.0f, 0.0f, 1.0f));
    drawText(label.pos, label.text, fontSize, weight, color);
}

// Each coordinate is passed to interpolate with a source range of the bounding-box centre ± 0.65 ×
// the extent and a target range of lo to hi, so under a linear map the points span 1/1.3, about
// 77%, of the target on each axis. keepAspect widens the narrower half-extent so both axes share
// one scale.
void DisplayWidget::scalePointSet(std::vector<vec2f>& points, const vec2f& lo, const vec2f& hi,
                                  const bool& keepAspect) {
    if (points.empty())
        return;
    vec2f minP = makeVec2f(1e30f, 1e30f);
    vec2f maxP = makeVec2f(-1e30f, -1e30f);
    for (const vec2f& p : points) {
        minP.x = std::min(minP.x, p.x);
        minP.y = std::min(minP.y, p.y);
        maxP.x = std::max(maxP.x, p.x);
        maxP.y = std::max(maxP.y, p.y);
    }
    vec2f c = makeVec2f((maxP.x + minP.x) / 2.0f, (maxP.y + minP.y) / 2.0f);
    float hx = 0.65f * (maxP.x - minP.x);
    float hy = 0.65f * (maxP.y - minP.y);
    if (keepAspect) {
        float tx = hi.x - lo.x;
        float ty = hi.y - lo.y;
        if ((maxP.x - minP.x) * ty > (maxP.y - minP.y) * tx)
            hy = ty / tx * hx;
        else
            hx = tx / ty * hy;
    }
    for (vec2f& p : points) {
        p = makeVec2f(interpolate(c.x - hx, c.x + hx, p.x, lo.x, hi.x),
                      interpolate(c.y - hy, c.y + hy, p.y, lo.y, hi.y));
    }
}

// Drawing primitives

namespace {
const double kPi = 3.14159265358979323846;
// 33 rim points at steps of π/16 make one full turn of 32 segments, with the first point repeated
// at the end.
const int kCircleRimPoints = 33;
// The number of sides of the 3-D glyphs: sphere bands and sectors, and tube and disc segments.
const int kGlyphSides = 16;

vec2f circlePoint(const vec2f& c, const float& r, const int& i) {
    // i counts sixteenths of π, so 0 to 32 covers one turn, starting on the positive x axis and
    // running counter-clockwise.
    double angle = kPi * i / 16.0;
    return makeVec2f(float(c.x + r * std::cos(angle)), float(c.y + r * std::sin(angle)));
}

// The rim repeats its first point at the end, so a fan over it closes without a seam.
void emitCircleRim(const vec2f& c, const float& r) {
    for (int i = 0; i < kCircleRimPoints; ++i) {
        const vec2f p = circlePoint(c, r, i);
        glVertex2f(p.x, p.y);
    }
}

// Angle 0 points up and angles grow clockwise, as on a clock face.
vec2f clockPoint(const vec2f& c, const float& r, const float& a) {
    // Example: a = π/2 gives c + (r, 0), to the right of the centre.
    return makeVec2f(c.x + r * std::sin(a), c.y + r * std::cos(a));
}

struct SortedRect {
    float minX, maxX, minY, maxY;
};

SortedRect sortCorners(const vec2f& p0, const vec2f& p1) {
    // Lets the rectangle primitives take two opposite corners in either order.
    return SortedRect{std::min(p0.x, p1.x), std::max(p0.x, p1.x), std::min(p0.y, p1.y), std::max(p0.y, p1.y)};
}

// Upper right first, counter-clockwise.
void emitRectCorners(const SortedRect& r) {
    glVertex2f(r.maxX, r.maxY);
    glVertex2f(r.minX, r.maxY);
    glVertex2f(r.minX, r.minY);
    glVertex2f(r.maxX, r.minY);
}

void setColor(const vec4f& c) {
    glColor4f(c.x, c.y, c.z, c.w);
}

void setOpaque(const vec4f& c) {
    // The same colour at full alpha: the halos use it at their centre so they fade from solid to
    // the given alpha at the rim.
    glColor4f(c.x, c.y, c.z, 1.0f);
}

void fillCircle(const vec2f& c, const float& r, const vec4f& fill) {
    setColor(fill);
    glBegin(GL_TRIANGLE_FAN);
    glVertex2f(c.x, c.y);
    emitCircleRim(c, r);
    glEnd();
}

std::vector<vec2f> pentagonVertices(const vec2f& c, const float& r) {
    // The first vertex is straight below the centre (c.y - r) and the others follow every 72°, so
    // the pentagon points down when y grows upwards.
    std::vector<vec2f> vertices(1, makeVec2f(c.x, c.y - r));
    for (int j = 1; j <= 4; ++j) {
        double a = 0.4 * kPi * j;
        vertices.push_back(makeVec2f(float(c.x + r * std::sin(a)), float(c.y - r * std::cos(a))));
    }
    return vertices;
}

// The circular arc from a to b with central angle |curvature|; the centre lies left of a→b for a
// positive curvature and right of it for a negative one.
struct CurveArc {
    vec2f centre;
    vec2f startOffset;
    float radius;
    float sweep;
};

// The central angle is θ = |curvature|. The centre lies on the chord's perpendicular bisector at
// (L/2)/tan(θ/2), and the radius is (L/2)/sin(θ/2). Example: curvature π/2 and a chord of length 2
// give a centre distance of 1 and a radius of √2. The signed sweep rotates a about the centre onto
// b.
CurveArc curveArc(const vec2f& a, const vec2f& b, const float& curvature) {
    float theta = std::fabs(curvature);
    vec2f chord = b - a;
    float chordLength = length(chord);
    vec2f leftNormal = makeVec2f(-chord.y, chord.x) / chordLength;
    float side = curvature > 0.0f ? 1.0f : -1.0f;
    float centreDistance = float(0.5 * chordLength / std::tan(theta / 2.0));
    vec2f centre = 0.5f * (a + b) + (side * centreDistance) * leftNormal;
    return CurveArc{centre, a - centre, float(0.5 * chordLength / std::sin(theta / 2.0)), side * theta};
}

vec2f arcPointAt(const CurveArc& arc, const float& fraction) {
    // Rotates the start offset by fraction × sweep about the centre: fraction 0 is a and 1 is b.
    double angle = double(arc.sweep) * fraction;
    float c = float(std::cos(angle));
    float s = float(std::sin(angle));
    vec2f v = arc.startOffset;
    return arc.centre + makeVec2f(c * v.x - s * v.y, s * v.x + c * v.y);
}

float arcTrim(const CurveArc& arc, const float& offset) {
    // Turns an arc length into a fraction of the sweep. Example: radius √2 with θ = π/2 gives an
    // arc about 2.22 long, so an offset of 0.222 trims 10% at each end.
    return offset / (std::fabs(arc.sweep) * arc.radius);
}

// Two unit vectors perpendicular to d and to each other.
void perpendicularFrame(const vec3f& d, vec3f& u, vec3f& v) {
    // The helper axis is z unless d lies nearly along z, where the cross product would be tiny; x
    // is used then. v = d × u is already a unit vector when d is one.
    vec3f helper = std::fabs(d.z) < 0.9f ? makeVec3f(0.0f, 0.0f, 1.0f) : makeVec3f(1.0f, 0.0f, 0.0f);
    u = normalize(cross(d, helper));
    v = cross(d, u);
}

void emitBoxFaces(const vec3f& lo, const vec3f& hi) {
    // Six axis-aligned faces, each with one flat outward normal for lit drawing.
    glBegin(GL_QUADS);
    glNormal3f(0, 0, -1);
    glVertex3f(lo.x, lo.y, lo.z), glVertex3f(lo.x, hi.y, lo.z), glVertex3f(hi.x, hi.y, lo.z),
        glVertex3f(hi.x, lo.y, lo.z);
    glNormal3f(0, 0, 1);
    glVertex3f(lo.x, lo.y, hi.z), glVertex3f(hi.x, lo.y, hi.z), glVertex3f(hi.x, hi.y, hi.z),
        glVertex3f(lo.x, hi.y, hi.z);
    glNormal3f(0, -1, 0);
    glVertex3f(lo.x, lo.y, lo.z), glVertex3f(hi.x, lo.y, lo.z), glVertex3f(hi.x, lo.y, hi.z),
        glVertex3f(lo.x, lo.y, hi.z);
    glNormal3f(0, 1, 0);
    glVertex3f(lo.x, hi.y, lo.z), glVertex3f(lo.x, hi.y, hi.z), glVertex3f(hi.x, hi.y, hi.z),
        glVertex3f(hi.x, hi.y, lo.z);
    glNormal3f(-1, 0, 0);
    glVertex3f(lo.x, lo.y, lo.z), glVertex3f(lo.x, lo.y, hi.z), glVertex3f(lo.x, hi.y, hi.z),
        glVertex3f(lo.x, hi.y, lo.z);
    glNormal3f(1, 0, 0);
    glVertex3f(hi.x, lo.y, lo.z), glVertex3f(hi.x, hi.y, lo.z), glVertex3f(hi.x, hi.y, hi.z),
        glVertex3f(hi.x, lo.y, hi.z);
    glEnd();
}

// The twelve edges as two strips: bottom loop, one riser and top loop, then the other three risers.
void emitBoxEdges(const vec3f& lo, const vec3f& hi) {
    glBegin(GL_LINE_STRIP);
    glVertex3f(lo.x, lo.y, lo.z), glVertex3f(hi.x, lo.y, lo.z), glVertex3f(hi.x, hi.y, lo.z);
    glVertex3f(lo.x, hi.y, lo.z), glVertex3f(lo.x, lo.y, lo.z), glVertex3f(lo.x, lo.y, hi.z);
    glVertex3f(hi.x, lo.y, hi.z), glVertex3f(hi.x, hi.y, hi.z), glVertex3f(lo.x, hi.y, hi.z);
    glVertex3f(lo.x, lo.y, hi.z);
    glEnd();
    glBegin(GL_LINE_STRIP);
    glVertex3f(hi.x, lo.y, lo.z), glVertex3f(hi.x, lo.y, hi.z), glVertex3f(hi.x, hi.y, hi.z);
    glVertex3f(hi.x, hi.y, lo.z), glVertex3f(lo.x, hi.y, lo.z), glVertex3f(lo.x, hi.y, hi.z);
    glEnd();
}

// A closed tube (or cone, when the radii differ) around the segment from p to q.
void emitTube(const vec3f& p, const vec3f& q, const float& r0, const float& r1) {
    // kGlyphSides + 1 steps repeat the first pair to close the strip; the side normals are the
    // radial directions n.
    vec3f d = normalize(q - p);
    vec3f u, v;
    perpendicularFrame(d, u, v);
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= kGlyphSides; ++i) {
        double a = 2.0 * kPi * i / kGlyphSides;
        vec3f n = float(std::cos(a)) * u + float(std::sin(a)) * v;
        glNormal3f(n.x, n.y, n.z);
        vec3f p0 = p + r0 * n;
        vec3f p1 = q + r1 * n;
        glVertex3f(p0.x, p0.y, p0.z);
        glVertex3f(p1.x, p1.y, p1.z);
    }
    glEnd();
}

void emitDisc(const vec3f& c, const vec3f& normal, const float& r) {
    vec3f u, v;
    perpendicularFrame(normal, u, v);
    // A flat fan with one normal; the first rim point is repeated so the fan closes.
    glBegin(GL_TRIANGLE_FAN);
    glNormal3f(normal.x, normal.y, normal.z);
    glVertex3f(c.x, c.y, c.z);
    for (int i = 0; i <= kGlyphSides; ++i) {
        double a = 2.0 * kPi * i / kGlyphSides;
        vec3f p = c + r * (float(std::cos(a)) * u + float(std::sin(a)) * v);
        glVertex3f(p.x, p.y, p.z);
    }
    glEnd();
}
}  // namespace

// The 2D primitives draw unlit and blended; the caller's flags, line state and colour come back.
// The lighting group is saved too because Mesa restores the light switches only with it.
void DisplayWidget::beginFlatSaved() {
    // Every caller must match this with exactly one glPopAttrib.
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT);
    enableFlatBlending();
}

// Inside a batch the state is saved and set once for the whole batch: a primitive then changes only
// its line width and colour, which every primitive sets before it draws.
void DisplayWidget::beginFlat() {
    if (flatBatchDepth == 0)
        beginFlatSaved();
}

void DisplayWidget::endFlat() {
    // Uses the same test as beginFlat so the pop matches the push; flatBatchDepth must not change
    // between the two calls of one primitive.
    if (flatBatchDepth == 0)
        glPopAttrib();
}

DisplayWidget::FlatBatch::FlatBatch(DisplayWidget& view) : view(view) {
    // Only the outermost batch pushes; nested batches only count, and the outermost batch's
    // destructor pops.
    if (view.flatBatchDepth++ == 0)
        view.beginFlatSaved();
}

DisplayWidget::FlatBatch::~FlatBatch() {
    if (--view.flatBatchDepth == 0)
        glPopAttrib();
}

void DisplayWidget::enableFlatBlending() {
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glEnable(GL_BLEND);
    // Standard alpha blending: the source weighted by its alpha over the destination.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void DisplayWidget::beginLit() {
    // The current colour feeds the ambient and diffuse material, and GL_NORMALIZE rescales normals
    // after the modelview transform. Callers end with glPopAttrib.
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_NORMALIZE);
}

void DisplayWidget::beginSmoothDrawing() {
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    // With the depth test off the boundary draws over the view's content, and smoothing
    // antialiases lines and polygons.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POLYGON_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
}

void DisplayWidget::loadPixelProjection() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit per pixel with the origin at the lower left of the GL viewport, which is the view's
    // corner when the viewport covers the view; the deep z range keeps 2-D geometry from being
    // clipped.
    glOrtho(0, width, 0, height, -1000, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void DisplayWidget::drawBoundary(const char& flags) {
    // Draws a 5-pixel light grey line on each edge chosen in flags: 8 left, 4 right, 2 bottom, 1
    // top. Example: flags 12 draws the left and right edges.
    beginSmoothDrawing();
    // The view's own matrices come back afterwards, whatever projection it drew with.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    loadPixelProjection();

    glDisable(GL_LIGHTING);
    glLineWidth(5.0f);
    glColor4f(0.8f, 0.8f, 0.8f, 1.0f);
    const float w = float(width);
    const float h = float(height);
    glBegin(GL_LINES);
    if (flags & 8)
        glVertex2f(0, 0), glVertex2f(0, h);
    if (flags & 4)
        glVertex2f(w, 0), glVertex2f(w, h);
    if (flags & 2)
        glVertex2f(0, 0), glVertex2f(w, 0);
    if (flags & 1)
        glVertex2f(0, h), glVertex2f(w, h);
    glEnd();

    // Pops in the order of the pushes above: both matrices, then the attributes.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

void DisplayWidget::drawRect(const vec2f& p0, vec2f p1, const vec4f& fill, const float& lineWidth,
                             const vec4f& lineColor) {
    SortedRect r = sortCorners(p0, p1);
    beginFlat();
    // A fill with zero alpha, or a zero line width, skips that part, so one call can draw a filled
    // box, an outline, or both.
    if (fill.w > 0.0f) {
        setColor(fill);
        glBegin(GL_QUADS);
        emitRectCorners(r);
        glEnd();
    }
    if (lineWidth > 0.0f) {
        glLineWidth(lineWidth);
        setColor(lineColor);
        glBegin(GL_LINE_LOOP);
        emitRectCorners(r);
        glEnd();
    }
    endFlat();
}

void DisplayWidget::drawCircle(const vec2f& c, const float& r, const vec4f& fill, const float& lineWidth,
                               const vec4f& lineColor) {
    beginFlat();
    if (fill.w > 0.0f)
        fillCircle(c, r, fill);
    if (lineWidth > 0.0f) {
        glLineWidth(lineWidth);
        setColor(lineColor);
        glBegin(GL_LINE_LOOP);
        emitCircleRim(c, r);
        glEnd();
    }
    endFlat();
}

void DisplayWidget::drawCircleHalo(const vec2f& c, const float& r, const vec4f& color) {
    beginFlat();
    // Fans from an opaque centre to the given alpha at the rim, so with the default smooth shading
    // the halo fades outward.
    glBegin(GL_TRIANGLE_FAN);
    setOpaque(color);
    glVertex(c);
    setColor(color);
    emitCircleRim(c, r);
    glEnd();
    endFlat();
}

void DisplayWidget::drawDashedCircle(const vec2f& c, const float& r, const vec4f& fill,
                                     const float& lineWidth, const vec4f& lineColor, const int& n) {
    beginFlat();
    if (fill.w > 0.0f)
        fillCircle(c, r, fill);
    // n splits the circle into equal arcs; each even arc is drawn as a straight chord and each odd
    // one is left out, so n = 8 gives 4 dashes. An odd n draws the last arc too, which meets the
    // first dash.
    if (lineWidth > 0.0f && n > 0) {
        glLineWidth(lineWidth);
        setColor(lineColor);
        glBegin(GL_LINES);
        for (int j = 0; j < n; j += 2) {
            double a0 = 2.0 * kPi * j / n;
            double a1 = 2.0 * kPi * (j + 1) / n;
            glVertex2f(float(c.x + r * std::cos(a0)), float(c.y + r * std::sin(a0)));
            glVertex2f(float(c.x + r * std::cos(a1)), float(c.y + r * std::sin(a1)));
        }
        glEnd();
    }
    endFlat();
}

void DisplayWidget::drawLine(const vec2f& a, const vec2f& b, const float& lineWidth, const vec4f& color) {
    beginFlat();
    glLineWidth(lineWidth);
    setColor(color);
    glBegin(GL_LINES);
    glVertex(a);
    glVertex(b);
    glEnd();
    endFlat();
}

void DisplayWidget::drawHorizontalCurve(const vec2f& a, vec2f b, const float& lineWidth, const vec4f& color) {
    beginFlat();
    glLineWidth(lineWidth);
    setColor(color);
    // Links between nearly level ends are not worth a curve.
    if (0.01f * float(width) > float(std::abs(int(a.y - b.y)))) {
        // Example on a view 500 wide: ends 4 pixels apart in y are joined by a straight line, and
        // ends 6 apart by a curve.
        glBegin(GL_LINES);
        glVertex(a);
        glVertex(b);
        glEnd();
    } else {
        // A cubic Bézier with both control points at the middle x, so the curve leaves a and
        // enters b horizontally. t runs from 0 to 1 in steps of 0.05, and the 1.00001 bound keeps
        // the last sample despite rounding.
        const float m = 0.5f * a.x + 0.5f * b.x;
        const vec2f c1 = makeVec2f(m, a.y);
        const vec2f c2 = makeVec2f(m, b.y);
        glBegin(GL_LINE_STRIP);
        for (float t = 0.0f; t <= 1.00001f; t += 0.05f) {
            float s = 1.0f - t;
            glVertex((s * s * s) * a + (3.0f * s * s * t) * c1 + (3.0f * s * t * t) * c2 + (t * t * t) * b);
        }
        glEnd();
    }
    endFlat();
}

void DisplayWidget::drawArc(const vec2f& c, const float& r0, const float& r1, const float& a0,
                            const float& a1, const vec4f& fill, const float& lineWidth,
                            const vec4f& lineColor) {
    // 160 segments per π of sweep, reduced modulo 321; a zero or negative sweep gets one segment.
    // Example: a sweep of π/2 gives 80.
    int n = int(double(a1 - a0) / kPi * 160.0) % 321;
    if (n <= 0)
        n = 1;
    const float step = (a1 - a0) / float(n);
    // Fill and outline walk the same accumulated angles, so the outline lies on the fill's edges.
    std::vector<float> angles(n + 1);
    float angle = a0;
    for (int i = 0; i <= n; ++i, angle += step)
        angles[i] = angle;

    beginFlat();
    // The strip between radii r0 and r1 is a ring sector, or a pie slice when r0 is 0.
    if (fill.w > 1e-10f) {
        setColor(fill);
        glBegin(GL_QUAD_STRIP);
        for (float a : angles) {
            glVertex(clockPoint(c, r0, a));
            glVertex(clockPoint(c, r1, a));
        }
        glEnd();
    }
    if (lineWidth > 1e-10f) {
        glLineWidth(lineWidth);
        setColor(lineColor);
        // The outline is drawn as separate segments: the two radial end edges and both arcs.
        glBegin(GL_LINES);
        glVertex(clockPoint(c, r0, angles[0]));
        glVertex(clockPoint(c, r1, angles[0]));
        for (int i = 1; i <= n; ++i) {
            glVertex(clockPoint(c, r0, angles[i - 1]));
            glVertex(clockPoint(c, r0, angles[i]));
            glVertex(clockPoint(c, r1, angles[i - 1]));
            glVertex(clockPoint(c, r1, angles[i]));
        }
        glVertex(clockPoint(c, r0, angles[n]));
        glVertex(clockPoint(c, r1, angles[n]));
        glEnd();
    }
    endFlat();
}

void DisplayWidget::drawArc(const vec2f& c, const float& r0, const float& r1, const float& a1,
                            const vec4f& fill, const float& lineWidth, const vec4f& lineColor) {
    // The arc starts at angle 0, straight up.
    drawArc(c, r0, r1, 0.0f, a1, fill, lineWidth, lineColor);
}

void DisplayWidget::drawPie(const vec2f& c, const float& r, const float& a, const vec4f& color) {
    // One sector per π/16 of the angle, reduced modulo 32; the fan starts straight up and turns
    // clockwise by a. Example: a = π/2 gives 8 sectors.
    const int n = int(a / kPi * 16.0) % 32;
    beginFlat();
    setColor(color);
    glBegin(GL_TRIANGLE_FAN);
    glVertex(c);
    glVertex(clockPoint(c, r, 0.0f));
    for (int k = 1; k <= n; ++k)
        glVertex(clockPoint(c, r, float(k) * a / float(n)));
    glEnd();
    endFlat();
}

void DisplayWidget::drawSquare(const vec2f& c, const float& size, const vec4f& fill, const float& lineWidth,
                               const vec4f& lineColor) {
    const vec2f half = makeVec2f(0.5f * size, 0.5f * size);
    // The corners can come in either order, because drawRect sorts them.
    drawRect(c + half, c - half, fill, lineWidth, lineColor);
}

void DisplayWidget::drawSquare(const vec2f& c, const float& size, const vec4f& colorA, const vec4f& colorB,
                               const float& lineWidth, const vec4f& lineColor) {
    const float h = 0.5f * size;
    const vec2f upperLeft = makeVec2f(c.x - h, c.y + h);
    const vec2f lowerLeft = makeVec2f(c.x - h, c.y - h);
    const vec2f lowerRight = makeVec2f(c.x + h, c.y - h);
    const vec2f upperRight = makeVec2f(c.x + h, c.y + h);
    beginFlat();
    // Split along the diagonal from upper left to lower right: colorA fills the lower-left
    // triangle and colorB the upper-right one, each with no alpha test.
    glBegin(GL_TRIANGLES);
    setColor(colorA);
    glVertex(upperLeft), glVertex(lowerLeft), glVertex(lowerRight);
    setColor(colorB);
    glVertex(upperLeft), glVertex(lowerRight), glVertex(upperRight);
    glEnd();
    if (lineWidth > 0.0f) {
        glLineWidth(lineWidth);
        setColor(lineColor);
        glBegin(GL_LINE_LOOP);
        glVertex(upperRight), glVertex(upperLeft), glVertex(lowerLeft), glVertex(lowerRight);
        glEnd();
    }
    endFlat();
}

void DisplayWidget::drawSquareLeftRight(const vec2f& c, const float& size, const vec4f& left,
                                        const vec4f& right, const float& lineWidth, const vec4f& lineColor) {
    const float h = 0.5f * size;
    // Each half is its own rectangle with its own outline, so the outline also draws the middle
    // line.
    drawRect(makeVec2f(c.x - h, c.y - h), makeVec2f(c.x, c.y + h), left, lineWidth, lineColor);
    drawRect(makeVec2f(c.x, c.y - h), makeVec2f(c.x + h, c.y + h), right, lineWidth, lineColor);
}

namespace {
void drawTriangleVertices(const vec2f& p0, const vec2f& p1, const vec2f& p2, const vec4f& fill,
                          const float& lineWidth, const vec4f& lineColor) {
    // The 0.01 thresholds skip nearly invisible fills and outlines.
    if (fill.w > 0.01f) {
        setColor(fill);
        glBegin(GL_TRIANGLES);
        glVertex2f(p0.x, p0.y), glVertex2f(p1.x, p1.y), glVertex2f(p2.x, p2.y);
        glEnd();
    }
    if (lineWidth > 0.01f && lineColor.w > 0.01f) {
        glLineWidth(lineWidth);
        setColor(lineColor);
        glBegin(GL_LINE_LOOP);
        glVertex2f(p0.x, p0.y), glVertex2f(p1.x, p1.y), glVertex2f(p2.x, p2.y);
        glEnd();
    }
}
}  // namespace

void DisplayWidget::drawTriangle(const vec2f& c, const float& size, const vec4f& fill, const float& lineWidth,
                                 const vec4f& lineColor) {
    const float sqrt3 = std::sqrt(3.0f);
    beginFlat();
    // An equilateral triangle with side size centred on its centroid, apex up: the apex is
    // size·√3/3 above c and the base size·√3/6 below it.
    drawTriangleVertices(makeVec2f(c.x, c.y + size * sqrt3 / 3.0f),
                         makeVec2f(c.x - size / 2.0f, c.y - size * sqrt3 / 6.0f),
                         makeVec2f(c.x + size / 2.0f, c.y - size * sqrt3 / 6.0f), fill, lineWidth, lineColor);
    endFlat();
}

void DisplayWidget::drawTriangle(const vec2f& a, vec2f b, const vec4f& fill, const float& lineWidth,
                                 const vec4f& lineColor) {
    const vec2f d = b - a;
    // The apex is a and the base corners are b ± h, where h is half of d with its components
    // swapped. Example: a (0,0) and b (10,0) give base corners (10,5) and (10,-5).
    const vec2f h = makeVec2f(0.5f * d.y, 0.5f * d.x);
    beginFlat();
    drawTriangleVertices(a, b + h, b - h, fill, lineWidth, lineColor);
    endFlat();
}

void DisplayWidget::drawArrow(const vec2f& a, vec2f b, const float& headSize, const float& offset,
                              const float& lineWidth, const vec4f& color) {
    // u points from b back towards a. The shaft is pulled in by offset at both ends, so it stops
    // short of each point, and the head's two strokes leave e at ±30° from the shaft, back towards
    // a.
    const vec2f u = normalize(a - b);
    const vec2f e = b + offset * u;
    const float cosine = 0.86602f;
    const float sine = 0.5f;
    const vec2f left = makeVec2f(cosine * u.x - sine * u.y, sine * u.x + cosine * u.y);
    const vec2f right = makeVec2f(cosine * u.x + sine * u.y, -sine * u.x + cosine * u.y);
    // Always pushes and pops its own state, even inside a FlatBatch. The stipple is turned off
    // only for the head, so a dashed shaft still gets a solid head.
    beginFlatSaved();
    glLineWidth(lineWidth);
    setColor(color);
    glBegin(GL_LINES);
    glVertex(a - offset * u);
    glVertex(e);
    glEnd();
    glDisable(GL_LINE_STIPPLE);
    glBegin(GL_LINES);
    glVertex(e), glVertex(e + headSize * left);
    glVertex(e), glVertex(e + headSize * right);
    glEnd();
    glPopAttrib();
}

vec2f DisplayWidget::findPointOnCurve(const float& t, const vec2f& a, vec2f b, const float& curvature,
                                      const float& offset) {
    // t from 0 to 1 runs along the trimmed arc that drawCurve draws: offset is removed at both
    // ends as the fraction s of the sweep. Below |curvature| 0.01 the untrimmed straight segment
    // is used.
    if (std::fabs(curvature) < 0.01f)
        return a + t * (b - a);
    CurveArc arc = curveArc(a, b, curvature);
    float s = arcTrim(arc, offset);
    return arcPointAt(arc, s + t * (1.0f - 2.0f * s));
}

void DisplayWidget::drawCurve(const vec2f& a, vec2f b, const float& curvature, const float& headSize,
                              const float& offset, const float& lineWidth, const vec4f& color) {
    std::vector<vec2f> points;
    if (std::fabs(curvature) < 0.01f) {
        points.push_back(a);
        points.push_back(b);
    } else {
        CurveArc arc = curveArc(a, b, curvature);
        float s = arcTrim(arc, offset);
        // Samples every 0.03 of the sweep from s up to 1 - s, so the last sample can fall up to
        // 0.03 short of the trimmed end.
        for (float u = s; u <= 1.0f - s; u += 0.03f)
            points.push_back(arcPointAt(arc, u));
    }
    beginFlat();
    glLineWidth(lineWidth);
    setColor(color);
    glBegin(GL_LINE_STRIP);
    for (const vec2f& p : points)
        glVertex(p);
    glEnd();
    endFlat();
    // The head follows the last sampled segment, so it points the way the curve ends; a straight
    // curve is not trimmed by offset.
    if (headSize > 0.1f && points.size() >= 2)
        drawArrow(points[points.size() - 2], points.back(), headSize, 0.0f, lineWidth, color);
}

void DisplayWidget::drawRectHalo(const vec2f& p0, vec2f p1, const vec4f& color) {
    // Fans from an opaque centre to the four corners at the given alpha; the first corner is
    // repeated to close the fan.
    SortedRect r = sortCorners(p0, p1);
    beginFlat();
    glBegin(GL_TRIANGLE_FAN);
    setOpaque(color);
    glVertex2f(0.5f * (r.minX + r.maxX), 0.5f * (r.minY + r.maxY));
    setColor(color);
    emitRectCorners(r);
    glVertex2f(r.maxX, r.maxY);
    glEnd();
    endFlat();
}

void DisplayWidget::drawSquareHalo(const vec2f& c, const float& size, const vec4f& color) {
    const vec2f half = makeVec2f(0.5f * size, 0.5f * size);
    drawRectHalo(c + half, c - half, color);
}

void DisplayWidget::drawPentagon(const vec2f& c, const float& r, const vec4f& fill, const float& lineWidth,
                                 const vec4f& lineColor) {
    std::vector<vec2f> vertices = pentagonVertices(c, r);
    beginFlat();
    if (fill.w > 0.0f) {
        setColor(fill);
        glBegin(GL_TRIANGLE_FAN);
        glVertex(c);
        for (const vec2f& v : vertices)
            glVertex(v);
        // Repeating the first vertex closes the fan's last triangle.
        glVertex(vertices[0]);
        glEnd();
    }
    if (lineWidth > 0.0f) {
        glLineWidth(lineWidth);
        setColor(lineColor);
        glBegin(GL_LINE_LOOP);
        for (const vec2f& v : vertices)
            glVertex(v);
        glEnd();
    }
    endFlat();
}

void DisplayWidget::drawPentagonHalo(const vec2f& c, const float& r, const vec4f& color) {
    std::vector<vec2f> vertices = pentagonVertices(c, r);
    beginFlat();
    glBegin(GL_TRIANGLE_FAN);
    setOpaque(color);
    glVertex(c);
    setColor(color);
    for (const vec2f& v : vertices)
        glVertex(v);
    // Repeating the first vertex closes the halo's fan, as in drawPentagon.
    glVertex(vertices[0]);
    glEnd();
    endFlat();
}

// 3-D glyphs

void DisplayWidget::drawSphere(const vec3f& c, const float& r, const vec4f& color) {
    // Bands of latitude from 0 to π, each a quad strip around the full longitude. The unit normal
    // n also gives the vertex as c + r·n. Blending is off, so the sphere is opaque whatever the
    // colour's alpha.
    beginLit();
    glDisable(GL_BLEND);
    setColor(color);
    for (int band = 0; band < kGlyphSides; ++band) {
        double phi0 = kPi * band / kGlyphSides;
        double phi1 = kPi * (band + 1) / kGlyphSides;
        glBegin(GL_QUAD_STRIP);
        for (int sector = 0; sector <= kGlyphSides; ++sector) {
            double theta = 2.0 * kPi * sector / kGlyphSides;
            for (double phi : {phi0, phi1}) {
                vec3f n = makeVec3f(float(std::sin(phi) * std::cos(theta)),
                                    float(std::sin(phi) * std::sin(theta)), float(std::cos(phi)));
                glNormal3f(n.x, n.y, n.z);
                glVertex(c + r * n);
            }
        }
        glEnd();
    }
    glPopAttrib();
}

void DisplayWidget::drawBox(const vec3f& c, const vec3f& size, const vec4f& color) {
    beginLit();
    // Unlike the sphere, the box is blended, so an alpha below 1 makes it see-through.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    setColor(color);
    emitBoxFaces(c - 0.5f * size, c + 0.5f * size);
    glPopAttrib();
}

void DisplayWidget::drawBoxFrame(const vec3f& c, const vec3f& size, const float& lineWidth,
                                 const vec4f& color) {
    // Unlit and blended: only the twelve edges, in the given line width.
    beginFlatSaved();
    glLineWidth(lineWidth);
    setColor(color);
    emitBoxEdges(c - 0.5f * size, c + 0.5f * size);
    glPopAttrib();
}

void DisplayWidget::drawCube(const vec3f& c, const float& size, const vec4f& color) {
    drawBox(c, makeVec3f(size, size, size), color);
}

// values holds nx·ny·nz samples with x varying fastest, then y, then z. Each cell is a wireframe
// box dx·dy·dz at (x·dx, y·dy, z·dz), in the rainbow colour of its value with the raw value as
// alpha, so values near 0 fade out.
void DisplayWidget::drawVolume(float* values, int nx, int ny, int nz, float dx, float dy, float dz) {
    beginFlatSaved();
    for (int z = 0; z < nz; ++z) {
        for (int y = 0; y < ny; ++y) {
            for (int x = 0; x < nx; ++x) {
                float value = values[z * nx * ny + y * nx + x];
                vec4f color = simpleColorMap(value);
                color.w = value;
                setColor(color);
                vec3f lo = makeVec3f(x * dx, y * dy, z * dz);
                emitBoxEdges(lo, lo + makeVec3f(dx, dy, dz));
            }
        }
    }
    glPopAttrib();
}

// Each quad lists four indices into the shared positions, normals and colours; count is the number
// of quads.
void DisplayWidget::drawQuadSurface(vec3f* positions, vec4i* quads, vec3f* normals, vec4f* colors,
                                    const int& count) {
    beginLit();
    glBegin(GL_QUADS);
    for (int i = 0; i < count; ++i) {
        for (int index : {quads[i].x, quads[i].y, quads[i].z, quads[i].w}) {
            glNormal3f(normals[index].x, normals[index].y, normals[index].z);
            setColor(colors[index]);
            glVertex(positions[index]);
        }
    }
    glEnd();
    glPopAttrib();
}

void DisplayWidget::drawArrow3D(const vec3f& a, const vec3f& b, const float& radius, const vec4f& color) {
    const float len = length(b - a);
    // The shaft radius is limited to a sixth of the length so the head, 4r long with radius 2r,
    // fits. Example: length 3 with radius 1 gives r = 0.5 and a head 2 long.
    const float r = len > 6.0f * radius ? radius : 0.1667f * len;
    const vec3f d = normalize(b - a);
    const vec3f coneBase = b - (4.0f * r) * d;
    beginLit();
    setColor(color);
    emitTube(a, coneBase, r, r);
    emitDisc(a, -1.0f * d, r);
    emitTube(coneBase, b, 2.0f * r, 0.0f);
    emitDisc(coneBase, -1.0f * d, 2.0f * r);
    glPopAttrib();
}

void DisplayWidget::drawCamera(const vec3f& position, const vec3f& direction, const float& size,
                               const vec4f& color) {
    // glMultMatrixf takes the matrix column by column: the columns are u, v, d and the position,
    // so local z runs along the viewing direction.
    const vec3f d = normalize(direction);
    vec3f u, v;
    perpendicularFrame(d, u, v);
    // The body in the camera's own frame: forward along d.
    const float frame[16] = {u.x, u.y, u.z, 0, v.x,        v.y,        v.z,        0,
                             d.x, d.y, d.z, 0, position.x, position.y, position.z, 1};
    beginLit();
    setColor(color);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMultMatrixf(frame);
    // The body is 1 × 1 × 0.6 times size; a lens tube of radius 0.3 size runs from its front face
    // to 0.5 size and is closed by a disc.
    emitBoxFaces(makeVec3f(-0.5f * size, -0.5f * size, -0.3f * size),
                 makeVec3f(0.5f * size, 0.5f * size, 0.3f * size));
    emitTube(makeVec3f(0, 0, 0.3f * size), makeVec3f(0, 0, 0.5f * size), 0.3f * size, 0.3f * size);
    emitDisc(makeVec3f(0, 0, 0.5f * size), makeVec3f(0, 0, 1), 0.3f * size);
    glPopMatrix();
    glPopAttrib();
}

// A frustum outline: the rectangle at distance along the direction, plus lines from the eye to its
// four corners. fovy is in degrees and half = distance · tan(fovy/2), used on both axes. Example:
// fovy 90 at distance 2 gives a square 4 wide.
void DisplayWidget::drawView(const vec3f& eye, const vec3f& direction, const vec3f& up, const float& distance,
                             const float& fovy, const vec4f& color) {
    const vec3f d = normalize(direction);
    const vec3f right = normalize(cross(d, up));
    const vec3f top = cross(right, d);
    const float half = distance * float(std::tan(fovy * kPi / 360.0));
    const vec3f centre = eye + distance * d;
    const vec3f corners[4] = {centre + half * right + half * top, centre - half * right + half * top,
                              centre - half * right - half * top, centre + half * right - half * top};
    beginFlatSaved();
    // With the depth test off, the frustum lines show through any geometry.
    glDisable(GL_DEPTH_TEST);
    glLineWidth(2.0f);
    setColor(color);
    glBegin(GL_LINE_LOOP);
    for (const vec3f& corner : corners)
        glVertex(corner);
    glEnd();
    glBegin(GL_LINES);
    for (const vec3f& corner : corners)
        glVertex(eye), glVertex(corner);
    glEnd();
    glPopAttrib();
}

void DisplayWidget::drawPixmap(const vec2f& pos, const vec2f& size, const std::string& path) {
    // pos is in view coordinates, so the view's corner is added, as in drawText.
    if (viewport != nullptr)
        viewport->drawPixmap(pos + makeVec2f(float(x), float(y)), size, path);
}

/*
 * Reads the colour tables from ColorMap.h in two ways. Continuous scales are interpolated
 * piecewise-linearly by interpoloate_color. Categorical palettes are looked up by a wrapped index.
 * The template helpers take each table's size from its array type, so no caller passes a count
 * that could disagree with the table. getLinearColor maps a LinearColorMapType to one of these
 * readers; getRainbowColor is the only scale computed from x rather than read from a table.
 */
#include "ColorMap.h"

namespace {

template <int N>
vec4f interpolateTable(const vec4f (&table)[N], float x) {
    // N is deduced from the array's declared length.
    return interpoloate_color(table, N, x);
}

// The remainder taken towards minus infinity, so that -1 names the last entry.
template <int N>
const vec4f& wrappedEntry(const vec4f (&table)[N], const int& i) {
    // In C++, % truncates towards zero, so -1 % 20 is -1; adding N turns it into 19, the last
    // entry. For a positive index, 25 with N = 20 gives 5.
    int index = i % N;
    if (index < 0)
        index += N;
    return table[index];
}

}  // namespace

vec4f interpoloate_color(const vec4f* table, const int& n, float x) {
    // The upper clamp keeps i below n - 1, so table[i + 1] always exists.
    x = clamp(x, 1e-6f, 0.999999f);
    // Example: n = 11 and x = 0.35 scale to 3.5, so i = 3 and f = 0.5, and the result is the
    // average of entries 3 and 4. The lower clamp keeps i at 0 or above for negative x.
    x *= float(n - 1);
    const int i = int(x);
    const float f = x - float(i);
    return table[i] * (1.0f - f) + table[i + 1] * f;
}

namespace ColorMap {

vec4f getPerceptualColor(float x) {
    return interpolateTable(perceptual_color_map, x);
}

vec4f getD3Color(const int& i) {
    return wrappedEntry(d3_color_map, i);
}

vec4f getD3ColorNoGray(const int& i) {
    return wrappedEntry(d3_color_map_no_gray, i);
}

vec4f getBrewerPairedColor(const int& i) {
    return wrappedEntry(color_brewer_paired_color_map, i);
}

bool getDifferenceColor(const float& difference, const vec4f& increase, const vec4f& decrease, vec4f& color) {
    if (difference > 0.0f)
        color = increase;
    else if (difference < 0.0f)
        color = decrease;
    else
        return false;
    return true;
}

vec4f getGrayScale(float x) {
    return interpolateTable(gray_scale_color_map, x);
}

vec4f getPurpleScale(float x) {
    return interpolateTable(purple_scale_color_map, x);
}

vec4f getSpectrualColor(float x) {
    return interpolateTable(spectrual_color_map, x);
}

vec4f getBrewerColorGnPr(float x) {
    return interpolateTable(color_brewer_gnpr_map, x);
}

vec4f getBrewerColorGYPi(float x) {
    return interpolateTable(color_brewer_gypi_map, x);
}

vec4f getBrewerColorGyRd(float x) {
    return interpolateTable(color_brewer_gyrd_map, x);
}

vec4f getBrewerColorYlOrRd(float x) {
    return interpolateTable(color_brewer_ylorrd_map, x);
}

vec4f getRainbowColor(float x) {
    // Four linear quarter ramps go from blue through cyan, green and yellow to red, each ramping
    // one channel; x = 0.125 gives green 0.5 with full blue. Unlike the table scales, x is clamped
    // to the closed range 0 to 1.
    x = clamp(x, 0.0f, 1.0f);
    if (x < 0.25f)
        return makeVec4f(0.0f, 4.0f * x, 1.0f, 1.0f);
    if (x < 0.5f)
        return makeVec4f(0.0f, 1.0f, 4.0f * (0.5f - x), 1.0f);
    if (x < 0.75f)
        return makeVec4f(4.0f * (x - 0.5f), 1.0f, 0.0f, 1.0f);
    return makeVec4f(1.0f, 4.0f * (1.0f - x), 0.0f, 1.0f);
}

vec4f getLinearColor(const float& x, const LinearColorMapType& type) {
    switch (type) {
        case LINEAR_COLOR_GRAY:
            return getGrayScale(x);
        case LINEAR_COLOR_PURPLE:
            return getPurpleScale(x);
        case LINEAR_COLOR_RAINBOW:
            return getRainbowColor(x);
        case LINEAR_COLOR_PERCEPTUAL:
            return getPerceptualColor(x);
        case LINEAR_COLOR_SPECTRAL:
            return getSpectrualColor(x);
        case LINEAR_COLOR_GREEN_PURPLE:
            return getBrewerColorGnPr(x);
        case LINEAR_COLOR_GRAY_RED:
            return getBrewerColorGyRd(x);
        case LINEAR_COLOR_GREEN_PINK:
            return getBrewerColorGYPi(x);
        case LINEAR_COLOR_YELLOW_ORANGE_RED:
            return getBrewerColorYlOrRd(x);
        case LINEAR_COLOR_D3:
            // int(x) truncates towards zero, so 2.9 picks entry 2; the categorical reader then
            // wraps the index into its table.
            return getD3Color(int(x));
        case LINEAR_COLOR_D3_NO_GRAY:
            return getD3ColorNoGray(int(x));
    }
    // Reached only for a value outside the enumerators.
    return makeVec4f(0.0f, 0.0f, 0.0f, 0.0f);
}

std::vector<std::string> getLinearColorSchemeNames() {
    // Nine names in the order of types 0 to 8, so a list index can be cast to LinearColorMapType;
    // the two categorical types have no name here.
    return {"Gray Scale",   "Purple Scale", "Rainbow",    "Perceptual",       "Spectrual",
            "Green-Purple", "Gray-Red",     "Green-Pink", "Yellow-Orange-Red"};
}

}  // namespace ColorMap

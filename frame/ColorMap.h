// The program's fixed colour tables and the functions that read them. Every colour is an RGBA vec4f
// with components from 0 to 1 and alpha 1.
//
// The tables live in this header as constants so that widget code outside the OpenGL frame (the
// colour row of the parameter panels) can read them without linking the frame library.
#ifndef MOXVIEW_COLOR_MAP_H
#define MOXVIEW_COLOR_MAP_H

#include <string>
#include <vector>

#include "typeOperation.h"

namespace ColorMap {

// An opaque colour from its 8-bit "rrggbb" code.
constexpr vec4f hexColor(unsigned int rgb) {
    return vec4f{float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f,
                 float(rgb & 0xff) / 255.0f, 1.0f};
}

enum LinearColorMapType {
    LINEAR_COLOR_GRAY = 0,
    LINEAR_COLOR_PURPLE = 1,
    LINEAR_COLOR_RAINBOW = 2,
    LINEAR_COLOR_PERCEPTUAL = 3,
    LINEAR_COLOR_SPECTRAL = 4,
    LINEAR_COLOR_GREEN_PURPLE = 5,
    LINEAR_COLOR_GRAY_RED = 6,
    LINEAR_COLOR_GREEN_PINK = 7,
    LINEAR_COLOR_YELLOW_ORANGE_RED = 8,
    LINEAR_COLOR_D3 = 9,
    LINEAR_COLOR_D3_NO_GRAY = 10
};

// Diverging blue to red through a pale middle; the default scale for weights and probabilities.
inline constexpr vec4f perceptual_color_map[11] = {
    {0.0f, 0.454902f, 0.737255f, 1.0f},      {0.0f, 0.666667f, 0.886275f, 1.0f},
    {0.266667f, 0.780392f, 0.937255f, 1.0f}, {0.603922f, 0.850980f, 0.933333f, 1.0f},
    {0.815094f, 0.890566f, 0.909434f, 1.0f}, {0.88f, 0.865455f, 0.716364f, 1.0f},
    {0.939623f, 0.815094f, 0.633962f, 1.0f}, {0.960784f, 0.694118f, 0.545098f, 1.0f},
    {0.937255f, 0.521569f, 0.478431f, 1.0f}, {0.847059f, 0.321569f, 0.345098f, 1.0f},
    {0.686275f, 0.207843f, 0.278431f, 1.0f}};

// The D3 library's 20-colour categorical palette (category20).
inline constexpr vec4f d3_color_map[20] = {
    {0.122f, 0.467f, 0.706f, 1.0f}, {1.0f, 0.498f, 0.055f, 1.0f},   {0.173f, 0.627f, 0.173f, 1.0f},
    {0.839f, 0.153f, 0.157f, 1.0f}, {0.58f, 0.404f, 0.741f, 1.0f},  {0.549f, 0.337f, 0.294f, 1.0f},
    {0.89f, 0.467f, 0.761f, 1.0f},  {0.498f, 0.498f, 0.498f, 1.0f}, {0.737f, 0.741f, 0.133f, 1.0f},
    {0.09f, 0.745f, 0.812f, 1.0f},  {0.682f, 0.78f, 0.91f, 1.0f},   {1.0f, 0.733f, 0.471f, 1.0f},
    {0.596f, 0.875f, 0.541f, 1.0f}, {1.0f, 0.596f, 0.588f, 1.0f},   {0.773f, 0.69f, 0.835f, 1.0f},
    {0.769f, 0.612f, 0.58f, 1.0f},  {0.969f, 0.714f, 0.824f, 1.0f}, {0.78f, 0.78f, 0.78f, 1.0f},
    {0.859f, 0.859f, 0.553f, 1.0f}, {0.62f, 0.855f, 0.898f, 1.0f}};

// category20 without its two greys, so that no group is drawn in the colour of unselected items.
inline constexpr vec4f d3_color_map_no_gray[18] = {
    d3_color_map[0],  d3_color_map[1],  d3_color_map[2],  d3_color_map[3],  d3_color_map[4],
    d3_color_map[5],  d3_color_map[6],  d3_color_map[8],  d3_color_map[9],  d3_color_map[10],
    d3_color_map[11], d3_color_map[12], d3_color_map[13], d3_color_map[14], d3_color_map[15],
    d3_color_map[16], d3_color_map[18], d3_color_map[19]};

// ColorBrewer Greys, 9 classes: white to black.
inline constexpr vec4f gray_scale_color_map[9] = {hexColor(0xffffff), hexColor(0xf0f0f0), hexColor(0xd9d9d9),
                                                  hexColor(0xbdbdbd), hexColor(0x969696), hexColor(0x737373),
                                                  hexColor(0x525252), hexColor(0x252525), hexColor(0x000000)};

// ColorBrewer Purples, 9 classes.
inline constexpr vec4f purple_scale_color_map[9] = {
    hexColor(0xfcfbfd), hexColor(0xefedf5), hexColor(0xdadaeb), hexColor(0xbcbddc), hexColor(0x9e9ac8),
    hexColor(0x807dba), hexColor(0x6a51a3), hexColor(0x54278f), hexColor(0x3f007d)};

// ColorBrewer Spectral, 11 classes, reversed: purple-blue first, dark red last.
inline constexpr vec4f spectrual_color_map[11] = {hexColor(0x5e4fa2), hexColor(0x3288bd), hexColor(0x66c2a5),
                                                  hexColor(0xabdda4), hexColor(0xe6f598), hexColor(0xffffbf),
                                                  hexColor(0xfee08b), hexColor(0xfdae61), hexColor(0xf46d43),
                                                  hexColor(0xd53e4f), hexColor(0x9e0142)};

// ColorBrewer PRGn, 9 classes, reversed: green through white-grey to purple.
inline constexpr vec4f color_brewer_gnpr_map[9] = {
    hexColor(0x1b7837), hexColor(0x5aae61), hexColor(0xa6dba0), hexColor(0xd9f0d3), hexColor(0xf7f7f7),
    hexColor(0xe7d4e8), hexColor(0xc2a5cf), hexColor(0x9970ab), hexColor(0x762a83)};

// ColorBrewer PiYG, 9 classes, reversed: green to pink.
inline constexpr vec4f color_brewer_gypi_map[9] = {
    hexColor(0x4d9221), hexColor(0x7fbc41), hexColor(0xb8e186), hexColor(0xe6f5d0), hexColor(0xf7f7f7),
    hexColor(0xfde0ef), hexColor(0xf1b6da), hexColor(0xde77ae), hexColor(0xc51b7d)};

// ColorBrewer RdGy, 9 classes, reversed: grey through white to red.
inline constexpr vec4f color_brewer_gyrd_map[9] = {
    hexColor(0x4d4d4d), hexColor(0x878787), hexColor(0xbababa), hexColor(0xe0e0e0), hexColor(0xffffff),
    hexColor(0xfddbc7), hexColor(0xf4a582), hexColor(0xd6604d), hexColor(0xb2182b)};

// ColorBrewer YlOrRd, 9 classes, yellow to dark red. The first entry is kept as the program has
// always drawn it, a cyan, not the scheme's pale yellow.
inline constexpr vec4f color_brewer_ylorrd_map[9] = {
    {0.059f, 1.0f, 0.988f, 1.0f}, hexColor(0xffeda0), hexColor(0xfed976),
    hexColor(0xfeb24c),           hexColor(0xfd8d3c), hexColor(0xfc4e2a),
    hexColor(0xe31a1c),           hexColor(0xbd0026), hexColor(0x800026)};

// ColorBrewer Paired, 12 classes, as pairs (blue, orange, green, red, purple, brown with yellow),
// the darker colour of each pair first.
inline constexpr vec4f color_brewer_paired_color_map[12] = {
    hexColor(0x1f78b4), hexColor(0xa6cee3), hexColor(0xff7f00), hexColor(0xfdbf6f),
    hexColor(0x33a02c), hexColor(0xb2df8a), hexColor(0xe31a1c), hexColor(0xfb9a99),
    hexColor(0x6a3d9a), hexColor(0xcab2d6), hexColor(0xb15928), hexColor(0xffff99)};

vec4f getPerceptualColor(float x);
// Categorical lookups wrap any index, negative ones included, into their table.
vec4f getD3Color(const int& i);
vec4f getD3ColorNoGray(const int& i);
vec4f getBrewerPairedColor(const int& i);

// The colour of a signed difference: increase above 0, decrease below 0. Exactly 0 is no change
// and gets neither colour (false, color untouched), and so does NaN: the caller leaves such an item
// out of a difference colouring rather than drawing it as a loss.
bool getDifferenceColor(const float& difference, const vec4f& increase, const vec4f& decrease, vec4f& color);

vec4f getGrayScale(float x);
vec4f getPurpleScale(float x);
vec4f getSpectrualColor(float x);
vec4f getBrewerColorGnPr(float x);
vec4f getBrewerColorGYPi(float x);
vec4f getBrewerColorGyRd(float x);
vec4f getBrewerColorYlOrRd(float x);
vec4f getRainbowColor(float x);

// Types 0 to 8 are the scales named by getLinearColorSchemeNames(); 9 and 10 read the categorical
// tables at int(x); any other type gives transparent black.
vec4f getLinearColor(const float& x, const LinearColorMapType& type);
std::vector<std::string> getLinearColorSchemeNames();

}  // namespace ColorMap

// Piecewise-linear lookup of x in [0, 1] in a table of n >= 2 colours; x is clamped first, so the
// ends of the range give the first and last entries.
vec4f interpoloate_color(const vec4f* table, const int& n, float x);

#endif

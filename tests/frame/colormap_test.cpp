/*
 * Checks ColorMap's lookups against fixed colours: continuous scales at their ends, middle and
 * piece borders, categorical tables at indices that wrap both ways, and getLinearColor against the
 * direct call for each type. Clamping of out-of-range and NaN input, the bounds of table
 * interpolation and the sign rule of the difference colour each get their own cases.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ColorMap.h"

namespace {

// A tolerance of 0 demands the very same float values, which the clamping, wrapping and dispatch
// cases use.
void expectColor(const vec4f& actual, const vec4f& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

// Componentwise average, the colour expected halfway between two table entries.
vec4f midpoint(const vec4f& a, const vec4f& b) {
    return (a + b) * 0.5f;
}

}  // namespace

// The perceptual entries 0 to 10 sit 0.1 apart on [0, 1], so 0.05 lands halfway between entries 0
// and 1.
TEST(ColorMap, PerceptualEndsMidpointAndBetweenEntries) {
    using namespace ColorMap;
    expectColor(getPerceptualColor(0.0f), perceptual_color_map[0]);
    expectColor(getPerceptualColor(1.0f), perceptual_color_map[10], 1e-4f);
    expectColor(getPerceptualColor(0.5f), makeVec4f(0.88f, 0.865455f, 0.716364f, 1.0f));
    expectColor(getPerceptualColor(0.05f), midpoint(perceptual_color_map[0], perceptual_color_map[1]));
}

// NaN maps to the colour of 0, not of 1.
TEST(ColorMap, PerceptualClampsOutOfRangeAndNaN) {
    using namespace ColorMap;
    expectColor(getPerceptualColor(-3.0f), getPerceptualColor(0.0f), 0.0f);
    expectColor(getPerceptualColor(7.0f), getPerceptualColor(1.0f), 0.0f);
    expectColor(getPerceptualColor(std::nanf("")), getPerceptualColor(0.0f), 0.0f);
}

TEST(ColorMap, InterpolationNeverReadsPastTheTable) {
    // Two entries only: any x, including the upper end, must blend entries 0 and 1.
    const vec4f table[2] = {makeVec4f(0, 0, 0, 1), makeVec4f(1, 1, 1, 1)};
    // With 2 entries, x = 1 must give entry 1 itself, and 0.25 lies a quarter of the way from
    // black to white.
    expectColor(interpoloate_color(table, 2, 1.0f), table[1], 1e-5f);
    expectColor(interpoloate_color(table, 2, 0.25f), makeVec4f(0.25f, 0.25f, 0.25f, 1.0f));
}

// The D3 table wraps with period 20, so 27 and -13 both land on 7 (27 - 20, -13 + 20) and -1 on
// 19; the no-gray table wraps with period 18 (25 gives 7), its entries 16 and 17 being D3's 18 and
// 19; the paired table wraps with period 12.
TEST(ColorMap, CategoricalTablesWrapEveryIndex) {
    using namespace ColorMap;
    const vec4f grey = makeVec4f(0.498f, 0.498f, 0.498f, 1.0f);
    const vec4f olive = makeVec4f(0.737f, 0.741f, 0.133f, 1.0f);
    struct Case {
        vec4f (*lookup)(const int&);
        int index;
        vec4f expected;
    };
    const Case cases[] = {
        {getD3Color, 0, d3_color_map[0]},
        {getD3Color, 7, grey},
        {getD3Color, 27, grey},
        {getD3Color, -1, d3_color_map[19]},
        {getD3Color, -20, d3_color_map[0]},
        {getD3Color, -13, grey},
        {getD3ColorNoGray, 7, olive},
        {getD3ColorNoGray, 25, olive},
        {getD3ColorNoGray, 16, d3_color_map[18]},
        {getD3ColorNoGray, 17, d3_color_map[19]},
        {getD3ColorNoGray, -1, d3_color_map[19]},
        {getBrewerPairedColor, 12, color_brewer_paired_color_map[0]},
        {getBrewerPairedColor, -1, color_brewer_paired_color_map[11]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        expectColor(c.lookup(c.index), c.expected, 0.0f);
    }
}

// Grey is taken here as three equal colour components.
TEST(ColorMap, NoGrayTableHoldsNoGrey) {
    for (const vec4f& c : ColorMap::d3_color_map_no_gray)
        EXPECT_FALSE(c.x == c.y && c.y == c.z) << c.x;
}

// Each scale is checked at 0, 0.5 and 1; the middle value also labels the trace.
TEST(ColorMap, BrewerScalesRunBetweenTheirNamedEnds) {
    using namespace ColorMap;
    struct Case {
        vec4f (*scale)(float);
        vec4f first;
        unsigned int middle, last;
    };
    const Case cases[] = {
        {getGrayScale, hexColor(0xffffff), 0x969696, 0x000000},
        {getPurpleScale, hexColor(0xfcfbfd), 0x9e9ac8, 0x3f007d},
        {getSpectrualColor, hexColor(0x5e4fa2), 0xffffbf, 0x9e0142},
        {getBrewerColorGnPr, hexColor(0x1b7837), 0xf7f7f7, 0x762a83},
        {getBrewerColorGYPi, hexColor(0x4d9221), 0xf7f7f7, 0xc51b7d},
        {getBrewerColorGyRd, hexColor(0x4d4d4d), 0xffffff, 0xb2182b},
        {getBrewerColorYlOrRd, makeVec4f(0.059f, 1.0f, 0.988f, 1.0f), 0xfd8d3c, 0x800026},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.middle);
        expectColor(c.scale(0.0f), c.first, 1e-4f);
        expectColor(c.scale(0.5f), hexColor(c.middle), 1e-4f);
        expectColor(c.scale(1.0f), hexColor(c.last), 1e-4f);
    }
}

// The rainbow runs blue, cyan, green, yellow, red in pieces 0.25 wide, so 0.125 lies halfway from
// blue to cyan at green 0.5; -1 and 2 clamp to the ends.
TEST(ColorMap, RainbowPiecesMeetAtTheirBorders) {
    using namespace ColorMap;
    expectColor(getRainbowColor(-1.0f), makeVec4f(0, 0, 1, 1));
    expectColor(getRainbowColor(0.125f), makeVec4f(0, 0.5f, 1, 1));
    expectColor(getRainbowColor(0.25f), makeVec4f(0, 1, 1, 1));
    expectColor(getRainbowColor(0.5f), makeVec4f(0, 1, 0, 1));
    expectColor(getRainbowColor(0.75f), makeVec4f(1, 1, 0, 1));
    expectColor(getRainbowColor(2.0f), makeVec4f(1, 0, 0, 1));
}

// The index scales take the value truncated to an integer (27.9 gives 27, 7.2 gives 7); an unknown
// type, here 11, gives transparent black.
TEST(ColorMap, LinearColorDispatchesOnTheType) {
    using namespace ColorMap;
    expectColor(getLinearColor(0.3f, LINEAR_COLOR_GRAY), getGrayScale(0.3f), 0.0f);
    expectColor(getLinearColor(0.3f, LINEAR_COLOR_RAINBOW), getRainbowColor(0.3f), 0.0f);
    expectColor(getLinearColor(0.3f, LINEAR_COLOR_PERCEPTUAL), getPerceptualColor(0.3f), 0.0f);
    expectColor(getLinearColor(0.3f, LINEAR_COLOR_GREEN_PINK), getBrewerColorGYPi(0.3f), 0.0f);
    expectColor(getLinearColor(0.3f, LINEAR_COLOR_GRAY_RED), getBrewerColorGyRd(0.3f), 0.0f);
    expectColor(getLinearColor(0.3f, LINEAR_COLOR_YELLOW_ORANGE_RED), getBrewerColorYlOrRd(0.3f), 0.0f);
    expectColor(getLinearColor(27.9f, LINEAR_COLOR_D3), getD3Color(27), 0.0f);
    expectColor(getLinearColor(7.2f, LINEAR_COLOR_D3_NO_GRAY), getD3ColorNoGray(7), 0.0f);
    expectColor(getLinearColor(0.3f, LinearColorMapType(11)), makeVec4f(0, 0, 0, 0), 0.0f);

    // Names are checked by position, so reordering the list breaks this test.
    const std::vector<std::string> names = getLinearColorSchemeNames();
    ASSERT_EQ(names.size(), 9u);
    EXPECT_EQ(names[3], "Perceptual");
    EXPECT_EQ(names[4], "Spectrual");
    EXPECT_EQ(names[8], "Yellow-Orange-Red");
}

// A change above 0 takes the increase colour, below 0 the decrease colour; no change (either zero)
// and NaN take neither and leave the colour as it was.
TEST(ColorMap, DifferenceColourFollowsTheSignAndZeroHasNone) {
    const vec4f increase = makeVec4f(1, 0, 0, 1), decrease = makeVec4f(0, 0, 1, 1);
    const vec4f before = makeVec4f(0.5f, 0.5f, 0.5f, 0.5f);
    struct Case {
        float difference;
        bool coloured;
        vec4f expected;
    };
    // Even differences as tiny as 1e-30 count by their sign; both zeros and NaN return false.
    const Case cases[] = {{1e-30f, true, increase},      {2.0f, true, increase}, {-1e-30f, true, decrease},
                          {-2.0f, true, decrease},       {0.0f, false, before},  {-0.0f, false, before},
                          {std::nanf(""), false, before}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difference);
        // Each case starts from the same colour, so an untouched colour can be told from a written
        // one.
        vec4f color = before;
        EXPECT_EQ(ColorMap::getDifferenceColor(c.difference, increase, decrease, color), c.coloured);
        expectColor(color, c.expected, 0.0f);
    }
}

/*
 * Checks the vector and scalar utilities and the file-opening helper. On vectors, * is the dot
 * product and a vec4 scale includes w. clamp sends NaN to the lower bound. interpolate clamps its
 * fraction but leaves range mapping unclamped. Containment is inclusive and rejects NaN, and sort
 * and map keys follow a fixed order. open_file failures are checked through the text captured by
 * MessageCapture, and byte-order-mark handling through files written into a TempFolder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Diagnostics.h"
#include "TempFolder.h"
#include "typeOperation.h"

TEST(TypeOperation, StarBetweenVectorsIsTheDotProduct) {
    EXPECT_FLOAT_EQ(makeVec2f(1, 2) * makeVec2f(3, 4), 11.0f);
    EXPECT_FLOAT_EQ(makeVec3f(1, 2, 3) * makeVec3f(4, 5, 6), 32.0f);
    EXPECT_FLOAT_EQ(makeVec4f(1, 2, 3, 4) * makeVec4f(1, 1, 1, 1), 10.0f);
    EXPECT_FLOAT_EQ(dot(makeVec2f(1, 2), makeVec2f(3, 4)), 11.0f);
}

TEST(TypeOperation, ScalingAColourScalesItsAlphaToo) {
    vec4f grey = makeVec4f(0.5f);
    EXPECT_EQ(grey.w, 0.5f);
    vec4f scaled = 2.0f * makeVec4f(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_FLOAT_EQ(scaled.x, 0.2f);
    EXPECT_FLOAT_EQ(scaled.w, 0.8f);
}

TEST(TypeOperation, ClampSendsNaNToTheLowerBound) {
    // NaN fails every comparison, yet the result is the lower bound.
    EXPECT_EQ(clamp(NAN, 0.0f, 1.0f), 0.0f);
    // With the bounds reversed (3 above 1), the upper bound 1 wins.
    EXPECT_EQ(clamp(5.0f, 3.0f, 1.0f), 1.0f);
    EXPECT_EQ(clamp(7, 0, 5), 5);
    EXPECT_EQ(clamp(-7, 0, 5), 0);
}

TEST(TypeOperation, InterpolateClampsItsParameter) {
    EXPECT_FLOAT_EQ(interpolate(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_FLOAT_EQ(interpolate(2.0f, 4.0f, -1.0f), 2.0f);
    vec4f mid = interpolate(makeVec4f(0, 0, 0, 0), makeVec4f(1, 1, 1, 1), 0.5f);
    EXPECT_FLOAT_EQ(mid.w, 0.5f);
}

TEST(TypeOperation, RangeMappingIsUnclampedAndEqualBoundsGiveTheLowerInput) {
    // With both input bounds at 2 the result is 2, not a value from the output range.
    EXPECT_FLOAT_EQ(interpolate(2.0f, 2.0f, 5.0f, 10.0f, 20.0f), 2.0f);
    // 15 lies 1.5 of the way from 0 to 10, so the mapping gives 150 rather than stopping at 100.
    EXPECT_FLOAT_EQ(interpolate(0.0f, 10.0f, 15.0f, 0.0f, 100.0f), 150.0f);
}

TEST(TypeOperation, ContainmentIsInclusiveAndRejectsNaN) {
    vec2f lo = makeVec2f(0, 0), hi = makeVec2f(2, 1);
    for (vec2f p : {makeVec2f(1, 0.5f), makeVec2f(2, 1), makeVec2f(0, 0)}) {
        EXPECT_TRUE(isContained(lo, hi, p));
        EXPECT_TRUE(inBound(p, lo, hi));
    }
    // A NaN coordinate fails the inclusive comparison and is rejected.
    for (vec2f p : {makeVec2f(3, 0.5f), makeVec2f(NAN, 0.5f)}) {
        EXPECT_FALSE(isContained(lo, hi, p));
        EXPECT_FALSE(inBound(p, lo, hi));
    }
}

TEST(TypeOperation, SortKeysAndEdgeKeysOrder) {
    // sortElemDec orders by descending value: 3, 2, 1.
    std::vector<sortElemDec> values{makeSortElemDec(1, 0), makeSortElemDec(3, 1), makeSortElemDec(2, 2)};
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values[0].value, 3);
    EXPECT_EQ(values[2].value, 1);

    std::map<vec2i, int> edges;
    edges[makeVec2i(1, 0)] = 0;
    edges[makeVec2i(0, 5)] = 1;
    edges[makeVec2i(1, -2)] = 2;
    std::vector<int> order;
    for (auto& e : edges)
        order.push_back(e.second);
    // Keys are visited by x, then by y: (0, 5), (1, -2), (1, 0).
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0}));
}

TEST(TypeOperation, OpenFileReportsAMissingFile) {
    std::ifstream in;
    MessageCapture output;
    bool ok = open_file(in, "/nonexistent/moxview/file.csv", false);
    std::string out = output.take();
    EXPECT_FALSE(ok);
    EXPECT_FALSE(in.is_open());
    // The message must match exactly, including the trailing full stop and newline.
    EXPECT_EQ(out, "Fail to read file: /nonexistent/moxview/file.csv.\n");
}

TEST(TypeOperation, OpenFileForWritingSaysItCannotWriteAndWhy) {
    std::ofstream out;
    MessageCapture output;
    EXPECT_FALSE(open_file(out, "/nonexistent/moxview/file.csv", false));
    // The reason is the system error text for a missing directory.
    EXPECT_EQ(output.take(), "Cannot write /nonexistent/moxview/file.csv: No such file or directory\n");
}

// Text files are read from after a UTF-8 byte-order mark; binary files and other starts keep every byte.
TEST(TypeOperation, OpenFileSkipsAByteOrderMarkOfTextFilesOnly) {
    struct Case {
        const char* content;
        bool binary;
        const char* read;
    };
    // The cases are: mark then data, the same in binary mode, the mark alone, a partial mark, no
    // mark, and an empty file.
    const Case cases[] = {
        {"\xEF\xBB\xBF"
         "1,2",
         false, "1,2"},
        {"\xEF\xBB\xBF"
         "1,2",
         true,
         "\xEF\xBB\xBF"
         "1,2"},
        {"\xEF\xBB\xBF", false, ""},
        {"\xEF\xBB"
         "1",
         false,
         "\xEF\xBB"
         "1"},
        {"1,2", false, "1,2"},
        {"", false, ""},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        // The same file is overwritten for each case.
        folder.write("file.csv", c.content);
        std::ifstream in;
        ASSERT_TRUE(open_file(in, (folder.path() + "file.csv").c_str(), c.binary));
        // The {} argument is the default end-of-stream iterator, so the whole remaining stream is
        // read.
        const std::string read(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(read, c.read) << '"' << c.content << "\" binary " << c.binary;
    }
}

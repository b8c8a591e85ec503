#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "BmpTestSupport.h"
#include "Diagnostics.h"
#include "ImageSaving.h"

namespace fs = std::filesystem;

namespace {
// The writer reads its template from the working directory: give each test its own.
class BMPWriting : public ::testing::Test {
protected:
    BMPWriting()
        : scratch(fs::path(::testing::TempDir()) /
                  ("bmp_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()))) {}
    ScratchWorkingDirectory scratch;
};
}  // namespace

TEST(BMPRows, RowsArePaddedToFourBytes) {
    EXPECT_EQ(bmpRowBytes(900), 2700);
    EXPECT_EQ(bmpRowBytes(901), 2704);
    EXPECT_EQ(bmpRowBytes(1), 4);
    EXPECT_EQ(bmpRowBytes(4), 12);
}

TEST_F(BMPWriting, WritesSizeFieldsForTheRealImageAndKeepsPadding) {
    writeFile("dummy.bmp", templateBytes());
    const int width = 3, height = 2;  // 9 pixel bytes and 3 padding bytes per row
    std::vector<unsigned char> rows(size_t(bmpRowBytes(width)) * height, 0);
    for (int r = 0; r < height; ++r)
        for (int i = 0; i < 9; ++i)
            rows[r * 12 + i] = (unsigned char)(10 * r + i + 1);

    ASSERT_TRUE(writeBMP("out.bmp", width, height, rows));
    std::vector<unsigned char> bytes = readAll("out.bmp");
    ASSERT_EQ(bytes.size(), 54u + 12u * 2u);
    EXPECT_EQ(le32(bytes, 2), 54u + 24u);  // file size
    EXPECT_EQ(le32(bytes, 18), 3u);
    EXPECT_EQ(le32(bytes, 22), 2u);
    EXPECT_EQ(le32(bytes, 34), 24u);    // image size
    EXPECT_EQ(le32(bytes, 38), 2835u);  // the rest of the header is the template's
    EXPECT_EQ(bytes[54], 1);
    EXPECT_EQ(bytes[54 + 12], 11);
    for (int r = 0; r < height; ++r)
        for (int i = 9; i < 12; ++i)
            EXPECT_EQ(bytes[54 + r * 12 + i], 0) << "padding of row " << r;
}

TEST_F(BMPWriting, MissingOrUnsuitableTemplateWritesNothing) {
    std::vector<unsigned char> rows(size_t(bmpRowBytes(2)) * 2, 0);
    std::vector<unsigned char> shortTemplate = templateBytes();
    shortTemplate.resize(30);
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"short", shortTemplate},
        {"32-bit", templateBytes(32)},
        {"compressed", templateBytes(24, 1)},
    };
    MessageCapture output;
    EXPECT_FALSE(writeBMP("out.bmp", 2, 2, rows));
    EXPECT_EQ(output.take(), "can't read dummy.bmp");
    EXPECT_FALSE(fs::exists("out.bmp"));

    for (const Case& c : cases) {
        writeFile("dummy.bmp", c.bytes);
        EXPECT_FALSE(writeBMP("out.bmp", 2, 2, rows)) << c.what;
        EXPECT_EQ(output.take(), "can't read dummy.bmp") << c.what;
        EXPECT_FALSE(fs::exists("out.bmp")) << c.what;
    }
}

TEST_F(BMPWriting, RefusesToOverwriteTheTemplate) {
    std::vector<unsigned char> original = templateBytes();
    writeFile("dummy.bmp", original);
    std::vector<unsigned char> rows(size_t(bmpRowBytes(2)) * 2, 0);
    MessageCapture output;
    EXPECT_FALSE(writeBMP((scratch.dir / "." / "dummy.bmp").c_str(), 2, 2, rows));
    EXPECT_EQ(output.take(), "can't write file");
    EXPECT_EQ(readAll("dummy.bmp"), original);
}

TEST_F(BMPWriting, UnwritableOutputIsAFailure) {
    writeFile("dummy.bmp", templateBytes());
    std::vector<unsigned char> rows(size_t(bmpRowBytes(2)) * 2, 0);
    MessageCapture output;
    EXPECT_FALSE(writeBMP("no_such_dir/out.bmp", 2, 2, rows));
    EXPECT_EQ(output.take(), "can't write file");
    if (fs::exists("/dev/full")) {
        EXPECT_FALSE(writeBMP("/dev/full", 2, 2, rows));
        EXPECT_EQ(output.take(), "can't write file");
    }
}

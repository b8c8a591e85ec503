/*
 * Tests the 24-bit BMP writer, which takes its header from a template dummy.bmp in the working
 * directory, writes the size fields for the image and appends rows padded to 4 bytes. The cases
 * cover header fields and padding, missing or unsuitable templates, refusal to overwrite the
 * template or write into a device, open failures, writes cut short by a file size limit, a
 * 250-byte name and a folder that takes no new file. Each failure must leave no new file, keep any
 * earlier file's bytes, and report path and cause on the message output and in the optional reason
 * string.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "BmpTestSupport.h"
#include "Diagnostics.h"
#include "FileSizeLimit.h"
#include "ImageSaving.h"
#include "PlainUser.h"

namespace fs = std::filesystem;

namespace {
// The writer reads its template from the working directory: give each test its own.
class BMPWriting : public ::testing::Test {
protected:
    // The directory is named after the running test, so no two tests meet on a template or output
    // file; relative names below such as dummy.bmp resolve inside scratch.dir.
    BMPWriting()
        : scratch(fs::path(::testing::TempDir()) /
                  ("bmp_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()))) {}
    ScratchWorkingDirectory scratch;
};
}  // namespace

// Each pixel takes 3 bytes and a row is rounded up to a multiple of 4: 901 pixels are 2703 bytes,
// padded to 2704, while 900 are exactly 2700.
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
    // Row r's pixel bytes are 10r+1 to 10r+9, so row 0 starts with 1 and row 1, 12 bytes later,
    // with 11.
    for (int r = 0; r < height; ++r)
        for (int i = 0; i < 9; ++i)
            rows[r * 12 + i] = (unsigned char)(10 * r + i + 1);

    ASSERT_TRUE(writeBMP("out.bmp", width, height, rows));
    std::vector<unsigned char> bytes = readAll("out.bmp");
    ASSERT_EQ(bytes.size(), 54u + 12u * 2u);
    // Header fields are little-endian 32-bit values: file size at offset 2, width at 18, height at
    // 22, image size at 34; pixels start at 54.
    EXPECT_EQ(le32(bytes, 2), 54u + 24u);  // file size
    EXPECT_EQ(le32(bytes, 18), 3u);
    EXPECT_EQ(le32(bytes, 22), 2u);
    EXPECT_EQ(le32(bytes, 34), 24u);    // image size
    EXPECT_EQ(le32(bytes, 38), 2835u);  // the rest of the header is the template's
    EXPECT_EQ(bytes[54], 1);
    EXPECT_EQ(bytes[54 + 12], 11);
    // Padding bytes pass through as given, zero here.
    for (int r = 0; r < height; ++r)
        for (int i = 9; i < 12; ++i)
            EXPECT_EQ(bytes[54 + r * 12 + i], 0) << "padding of row " << r;
}

TEST_F(BMPWriting, MissingOrUnsuitableTemplateWritesNothing) {
    std::vector<unsigned char> rows(size_t(bmpRowBytes(2)) * 2, 0);
    std::vector<unsigned char> shortTemplate = templateBytes();
    shortTemplate.resize(30);
    const std::string otherKind = "is not an uncompressed 24-bit BMP with a 54-byte header";
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        std::string cause;
    } cases[] = {
        {"short", shortTemplate, "is shorter than a BMP header"},
        {"32-bit", templateBytes(32), otherKind},
        {"compressed", templateBytes(24, 1), otherKind},
    };
    // The reason names the template by its full path inside the scratch directory and then the
    // cause, while the message output only says dummy.bmp cannot be read. The first call runs with
    // no template at all.
    const std::string templateName = "the image template \"" + (scratch.dir / "dummy.bmp").string() + "\" ";
    MessageCapture output;
    std::string reason;
    EXPECT_FALSE(writeBMP("out.bmp", 2, 2, rows, &reason));
    EXPECT_EQ(output.take(), "can't read dummy.bmp\n");
    EXPECT_EQ(reason, templateName + "cannot be read: No such file or directory");
    EXPECT_FALSE(fs::exists("out.bmp"));

    // A 30-byte template is shorter than the 54-byte header; the 32-bit and compressed ones get
    // the other-kind cause.
    for (const Case& c : cases) {
        writeFile("dummy.bmp", c.bytes);
        EXPECT_FALSE(writeBMP("out.bmp", 2, 2, rows, &reason)) << c.what;
        EXPECT_EQ(output.take(), "can't read dummy.bmp\n") << c.what;
        EXPECT_EQ(reason, templateName + c.cause) << c.what;
        EXPECT_FALSE(fs::exists("out.bmp")) << c.what;
    }
}

// Two other paths to the template, one through "." and one through a symlink, must both be
// recognised as the same file and refused; the template keeps its bytes and the link stays a link.
TEST_F(BMPWriting, RefusesToOverwriteTheTemplate) {
    std::vector<unsigned char> original = templateBytes();
    writeFile("dummy.bmp", original);
    std::vector<unsigned char> rows(size_t(bmpRowBytes(2)) * 2, 0);
    fs::create_symlink("dummy.bmp", "link.bmp");
    MessageCapture output;
    for (const fs::path& sameFile : {scratch.dir / "." / "dummy.bmp", fs::path("link.bmp")}) {
        EXPECT_FALSE(writeBMP(sameFile.c_str(), 2, 2, rows));
        EXPECT_EQ(output.take(), "can't write file \"" + sameFile.string() +
                                     "\": it is the image template, which is never overwritten\n");
    }
    EXPECT_EQ(readAll("dummy.bmp"), original);
    EXPECT_TRUE(fs::is_symlink("link.bmp"));
}

// The reason holds only the system's cause text, while the message also names the path; the
// directory taken.bmp must stay empty.
TEST_F(BMPWriting, AnOutputThatCannotBeOpenedIsReportedWithPathAndCause) {
    writeFile("dummy.bmp", templateBytes());
    fs::create_directory("taken.bmp");
    std::vector<unsigned char> rows(size_t(bmpRowBytes(2)) * 2, 0);
    const struct {
        const char* path;
        const char* cause;
    } cases[] = {{"no_such_dir/out.bmp", "No such file or directory"}, {"taken.bmp", "Is a directory"}};
    MessageCapture output;
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_FALSE(writeBMP(c.path, 2, 2, rows, &reason)) << c.path;
        EXPECT_EQ(output.take(), "can't write file \"" + std::string(c.path) + "\": " + c.cause + "\n");
        EXPECT_EQ(reason, c.cause);
    }
    EXPECT_TRUE(fs::is_empty("taken.bmp"));
}

// A write that stops part way must not pass for a saved image, nor leave the torso of one behind,
// nor cost the file that was there.
TEST_F(BMPWriting, AWriteThatStopsPartWayKeepsWhatWasThereAndSaysWhy) {
    writeFile("dummy.bmp", templateBytes());
    std::vector<unsigned char> kept = templateBytes();
    kept.resize(3000, 0x55);
    writeFile("keep.bmp", kept);
    // 300 pixels make 900-byte rows, 180000 bytes for 200 rows, far above the 4096-byte limit.
    const int width = 300, height = 200;  // 180 kB, far beyond the limit below
    std::vector<unsigned char> rows(size_t(bmpRowBytes(width)) * height, 0x7f);
    // shot.bmp is a new name, keep.bmp an existing 3000-byte file; both writes must fail with the
    // text of EFBIG.
    for (const std::string& name : {std::string("shot.bmp"), std::string("keep.bmp")}) {
        MessageCapture output;
        std::string reason;
        {
            // The limit is scoped to this block so it is lifted before the files are read back.
            FileSizeLimit limit(4096);
            EXPECT_FALSE(writeBMP(name.c_str(), width, height, rows, &reason)) << name;
        }
        EXPECT_EQ(reason, std::strerror(EFBIG));
        EXPECT_EQ(output.take(), "can't write file \"" + name + "\": " + reason + "\n");
    }
    EXPECT_FALSE(fs::exists("shot.bmp"));
    EXPECT_EQ(readAll("keep.bmp"), kept);
    // Two entries, dummy.bmp and keep.bmp, mean the failed writes left no other file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.dir), fs::directory_iterator()), 2);
}

// Bytes sent into a device are no saved image: what is not a regular file is refused with the
// reason, before anything is written.
TEST_F(BMPWriting, ADeviceIsRefusedWithTheReason) {
    writeFile("dummy.bmp", templateBytes());
    const std::vector<unsigned char> small(size_t(bmpRowBytes(2)) * 2, 0);
    // A device absent on this system is skipped; each one must still be a character file
    // afterwards.
    for (const std::string& device : {std::string("/dev/null"), std::string("/dev/full")}) {
        if (!fs::exists(device))
            continue;
        MessageCapture output;
        std::string reason;
        EXPECT_FALSE(writeBMP(device.c_str(), 2, 2, small, &reason)) << device;
        EXPECT_EQ(reason, "it is not a regular file");
        EXPECT_EQ(output.take(), "can't write file \"" + device + "\": it is not a regular file\n");
        EXPECT_TRUE(fs::is_character_file(device));
    }
}

// A name of the longest lengths the file system takes is saved like any other.
TEST_F(BMPWriting, SavesUnderAVeryLongName) {
    writeFile("dummy.bmp", templateBytes());
    // 246 characters plus ".bmp".
    const std::string name = std::string(246, 's') + ".bmp";  // 250 bytes
    const std::vector<unsigned char> rows(size_t(bmpRowBytes(2)) * 2, 0x40);
    MessageCapture output;
    EXPECT_TRUE(writeBMP(name.c_str(), 2, 2, rows));
    EXPECT_EQ(output.take(), "");
    const std::vector<unsigned char> bytes = readAll(name);
    ASSERT_EQ(bytes.size(), 54u + rows.size());
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 54, bytes.end()), rows);
    // The template and the new image are the only entries, so nothing else was created along the
    // way.
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.dir), fs::directory_iterator()), 2);
}

// An image that replaces a file the user may write, in a folder that takes no new file: the message
// names the folder, where the user has to look, and the file keeps its bytes.
TEST_F(BMPWriting, AFolderThatTakesNoNewFileIsNamed) {
    writeFile("dummy.bmp", templateBytes());
    fs::create_directory("locked");
    const std::vector<unsigned char> kept(100, 0x55);
    writeFile("locked/shot.bmp", kept);
    // locked holds shot.bmp, which the user may write, while the folder itself takes no new file.
    FolderWithoutNewFiles locked("locked", "locked/shot.bmp");
    const std::vector<unsigned char> rows(size_t(bmpRowBytes(2)) * 2, 0x40);
    // The write runs in a process that permission bits bind and its messages come back; no value
    // means no such process could be started, and the test is skipped.
    const std::optional<std::string> output =
        messagesAsPlainUser([&rows] { writeBMP("locked/shot.bmp", 2, 2, rows); });
    if (!output)
        GTEST_SKIP() << "no process that permission bits bind could be started";
    EXPECT_EQ(
        *output,
        "can't write file \"locked/shot.bmp\": its folder locked cannot be written (Permission denied)\n");
    // The old file keeps its 100 bytes and stays the folder's only entry.
    EXPECT_EQ(readAll("locked/shot.bmp"), kept);
    EXPECT_EQ(std::distance(fs::directory_iterator("locked"), fs::directory_iterator()), 1);
}

#include "Diagnostics.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string repeated(const std::string& text, int count) {
    std::string all;
    for (int k = 0; k < count; ++k)
        all += text;
    return all;
}

TEST(Diagnostics, ACaptureTakesTheFormattedTextAsItIs) {
    MessageCapture capture;
    printMessage("Reading directory: %s\n", "data/");
    printMessage("Building Edge Bundles (# %d)...", 12);
    EXPECT_EQ(capture.take(), "Reading directory: data/\nBuilding Edge Bundles (# 12)...");
    EXPECT_EQ(capture.take(), "");
    const std::string longName(5000, 'x');
    printMessage("Fail to read file: %s.\n", longName.c_str());
    EXPECT_EQ(capture.take(), "Fail to read file: " + longName + ".\n");
}

TEST(Diagnostics, TheNewestCaptureTakesTheMessagesUntilItGoes) {
    MessageCapture outer;
    printMessage("a");
    {
        MessageCapture inner;
        printMessage("b");
        EXPECT_EQ(inner.take(), "b");
    }
    printMessage("c");
    EXPECT_EQ(outer.take(), "ac");
}

// Standard output points at a file while the message is printed and is restored before the file is
// read, with nothing flushed in between: a progress text must show before the work it announces.
TEST(Diagnostics, WithoutACaptureAMessageReachesStandardOutputAtOnce) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fflush(stdout);
    const int savedOutput = dup(STDOUT_FILENO);
    ASSERT_GE(dup2(fileno(file), STDOUT_FILENO), 0);
    printMessage("Computing layout for %d nodes. ", 8);
    dup2(savedOutput, STDOUT_FILENO);
    close(savedOutput);

    std::rewind(file);
    char text[64] = {};
    const size_t length = std::fread(text, 1, sizeof(text) - 1, file);
    std::fclose(file);
    EXPECT_EQ(std::string(text, length), "Computing layout for 8 nodes. ");
}

// File text in a message: at most 60 characters, then the ellipsis; a UTF-8 character is never cut,
// and bytes that are no UTF-8 count one character each, as does an escaped character.
TEST(Diagnostics, FileTextIsShortenedToItsFirstCharactersWithoutCuttingOne) {
    const std::string ellipsis = "\u2026";
    const std::string accented = "\u00e9";    // two bytes
    const std::string symbol = "\U0001F6A2";  // four bytes
    struct Case {
        const char* name;
        std::string text;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"empty", "", ""},
        {"short", "17|4", "17|4"},
        {"exactly 60", std::string(60, 'a'), std::string(60, 'a')},
        {"61", std::string(61, 'a'), std::string(60, 'a') + ellipsis},
        {"four million", std::string(4000128, '7'), std::string(60, '7') + ellipsis},
        {"two-byte characters", repeated(accented, 61), repeated(accented, 60) + ellipsis},
        {"a four-byte character at the cut", std::string(59, 'a') + symbol + "b",
         std::string(59, 'a') + symbol + ellipsis},
        {"bytes that are no UTF-8", std::string(100, '\xFF'), repeated("\\xff", 60) + ellipsis},
        {"stray continuation bytes", std::string(100, '\x80'), repeated("\\x80", 60) + ellipsis},
        {"escapes at the cut", std::string(59, 'a') + "\x1b\x1b", std::string(59, 'a') + "\\x1b" + ellipsis},
        {"60 escapes", std::string(60, '\x1b'), repeated("\\x1b", 60)},
        {"a sequence cut short by the text's end", std::string(60, 'a') + "\xE2\x80",
         std::string(60, 'a') + ellipsis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textForMessage(c.text), c.shown);
    }
}

// File text cannot drive the terminal nor split a message: controls and bytes that are no UTF-8 show
// as \xHH of their bytes, a backslash doubled; printable text, multibyte or not, stays as it is.
TEST(Diagnostics, FileTextShowsControlsAndInvalidBytesEscaped) {
    struct Case {
        const char* name;
        std::string text;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"terminal escape", "a\x1b[2Jb", "a\\x1b[2Jb"},
        {"line feed and carriage return", "17|4\n\r", "17|4\\x0a\\x0d"},
        {"tab, NUL and DEL", std::string("\t\0\x7f", 3), "\\x09\\x00\\x7f"},
        {"C1 control", "\xC2\x9B[2J", "\\xc2\\x9b[2J"},
        {"backslash", "C:\\x1b", "C:\\\\x1b"},
        {"lone continuation byte", "a\x80z", "a\\x80z"},
        {"sequence cut short", "\xE2\x82-", "\\xe2\\x82-"},
        {"overlong forms", "\xC0\xAF\xE0\x80\xAF", "\\xc0\\xaf\\xe0\\x80\\xaf"},
        {"surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80\xF5", "\\xf4\\x90\\x80\\x80\\xf5"},
        {"valid multibyte text", "S\u00e3o Paulo \u00a0\u2192 \U0001F6A2 \U0010FFFF",
         "S\u00e3o Paulo \u00a0\u2192 \U0001F6A2 \U0010FFFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textForMessage(c.text), c.shown);
    }
    // A path is escaped alike but shown whole, far beyond the limit of other text.
    EXPECT_EQ(pathForMessage(std::string(200, 'a') + "\x1b"), std::string(200, 'a') + "\\x1b");
}

}  // namespace

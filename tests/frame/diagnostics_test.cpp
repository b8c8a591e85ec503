#include "Diagnostics.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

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
// and bytes that are no UTF-8 count one character each.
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
        {"two-byte characters",
         [&] {
             std::string text;
             for (int k = 0; k < 61; ++k)
                 text += accented;
             return text;
         }(),
         [&] {
             std::string text;
             for (int k = 0; k < 60; ++k)
                 text += accented;
             return text + ellipsis;
         }()},
        {"a four-byte character at the cut", std::string(59, 'a') + symbol + "b",
         std::string(59, 'a') + symbol + ellipsis},
        {"bytes that are no UTF-8", std::string(100, '\xFF'), std::string(60, '\xFF') + ellipsis},
        {"stray continuation bytes", std::string(100, '\x80'), std::string(60, '\x80') + ellipsis},
        {"a sequence cut short by the text's end", std::string(60, 'a') + "\xE2\x80",
         std::string(60, 'a') + ellipsis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textForMessage(c.text), c.shown);
    }
}

}  // namespace

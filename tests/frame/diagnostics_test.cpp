#include "Diagnostics.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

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

}  // namespace

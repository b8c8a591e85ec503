// Cache files are replaced whole or not at all, and a failure says which file and why.
#include "CacheFileWriter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Diagnostics.h"
#include "FileSizeLimit.h"
#include "TempFolder.h"

namespace {

using Names = std::vector<std::string>;

TEST(CacheFileWriter, ReplacesTheFileAndLeavesNothingBesideIt) {
    TempFolder folder;
    folder.write("cache.csv", "old text that is longer than the new one\n");
    MessageCapture output;
    EXPECT_TRUE(CacheFileWriter(folder.path() + "cache.csv").write("new\n"));
    EXPECT_TRUE(CacheFileWriter(folder.path() + "fresh.csv").write("first\n"));

    EXPECT_EQ(output.take(), "");
    EXPECT_EQ(folder.read("cache.csv"), "new\n");
    EXPECT_EQ(folder.read("fresh.csv"), "first\n");
    EXPECT_EQ(folder.entryNames(), (Names{"cache.csv", "fresh.csv"}));
}

// Two programs writing one cache each write a file of their own; a name already taken, as one left
// by an earlier process with the same id, is stepped over and left alone.
TEST(CacheFileWriter, ATemporaryNameThatIsTakenIsLeftAlone) {
    TempFolder folder;
    std::string const taken = ".cache.csv." + std::to_string(getpid()) + "-0.tmp";
    folder.write(taken, "another writer's\n");
    MessageCapture output;
    EXPECT_TRUE(CacheFileWriter(folder.path() + "cache.csv").write("mine\n"));

    EXPECT_EQ(output.take(), "");
    EXPECT_EQ(folder.read("cache.csv"), "mine\n");
    EXPECT_EQ(folder.read(taken), "another writer's\n");
    EXPECT_EQ(folder.entryNames(), (Names{taken, "cache.csv"}));
}

// A disk that fills up part-way: the file keeps what it had, or stays missing, never a part.
TEST(CacheFileWriter, AWriteThatFailsPartWayLeavesTheOldFileOrNone) {
    std::string const text(64 * 1024, 'x');
    for (bool const hadFile : {true, false}) {
        SCOPED_TRACE(hadFile ? "with an old file" : "without a file");
        TempFolder folder;
        if (hadFile)
            folder.write("cache.csv", "old\n");
        MessageCapture output;
        {
            FileSizeLimit limit(1000);
            EXPECT_FALSE(CacheFileWriter(folder.path() + "cache.csv").write(text));
        }
        EXPECT_EQ(output.take(), "Cannot write " + folder.path() + "cache.csv: File too large\n");
        EXPECT_EQ(folder.entryNames(), hadFile ? Names{"cache.csv"} : Names{});
        EXPECT_EQ(folder.read("cache.csv"), hadFile ? "old\n" : "");
    }
}

TEST(CacheFileWriter, APlaceThatCannotTakeTheFileIsNamedWithTheReason) {
    struct Case {
        char const* name;
        std::string file;
        char const* reason;
    };
    std::vector<Case> const cases = {
        {"missing folder", "missing/cache.csv", "No such file or directory"},
        {"folder in place of the file", "folder", "Is a directory"},
        {"file in place of the folder", "plain/cache.csv", "Not a directory"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.write("folder/inside", "kept\n");
        folder.write("plain", "kept\n");
        MessageCapture output;
        EXPECT_FALSE(CacheFileWriter(folder.path() + c.file).write("text\n"));
        EXPECT_EQ(output.take(), "Cannot write " + folder.path() + c.file + ": " + c.reason + "\n");
        EXPECT_EQ(folder.entryNames(), (Names{"folder", "plain"}));
        EXPECT_EQ(folder.read("folder/inside"), "kept\n");
        EXPECT_EQ(folder.read("plain"), "kept\n");
    }
}

}  // namespace

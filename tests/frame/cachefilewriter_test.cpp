// Cache files are replaced whole or not at all, and a failure says which file and why.
#include "CacheFileWriter.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Diagnostics.h"
#include "FileSizeLimit.h"
#include "TempFolder.h"

namespace {

using Names = std::vector<std::string>;

// Another process that holds a writer's lock on a file until this goes, as a writer that is still
// at work holds its temporary file.
class LockHolder {
public:
    explicit LockHolder(std::string const& path) {
        int locked[2], done[2];
        if (pipe(locked) != 0 || pipe(done) != 0)
            ADD_FAILURE() << "no pipe";
        child = fork();
        if (child == 0) {
            close(done[1]);
            int const fd = open(path.c_str(), O_RDONLY);
            char const answer = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 1 : 0;
            char ignored;
            if (::write(locked[1], &answer, 1) == 1)
                while (::read(done[0], &ignored, 1) < 0) {
                }
            _exit(0);
        }
        close(locked[1]);
        close(done[0]);
        char answer = 0;
        if (::read(locked[0], &answer, 1) != 1 || answer != 1)
            ADD_FAILURE() << "the other process could not lock " << path;
        close(locked[0]);
        release = done[1];
    }
    ~LockHolder() {
        close(release);
        waitpid(child, nullptr, 0);
    }
    LockHolder(LockHolder const&) = delete;
    LockHolder& operator=(LockHolder const&) = delete;

private:
    pid_t child = -1;
    int release = -1;
};

mode_t permissionsOf(std::string const& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

class Umask {
public:
    explicit Umask(mode_t mask) : saved(umask(mask)) {}
    ~Umask() { umask(saved); }
    Umask(Umask const&) = delete;
    Umask& operator=(Umask const&) = delete;

private:
    mode_t saved;
};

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

// Two programs writing one cache each write a file of their own; a name already taken by a writer
// still at work (another process with the same id, in another process namespace) is stepped over
// and left alone.
TEST(CacheFileWriter, ATemporaryNameThatIsTakenIsLeftAlone) {
    TempFolder folder;
    std::string const taken = ".cache.csv." + std::to_string(getpid()) + "-0.tmp";
    folder.write(taken, "another writer's\n");
    LockHolder writerAtWork(folder.path() + taken);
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

// A write killed before it was done leaves its temporary file; the next write of the same file
// removes it, but neither a temporary file that a running writer holds nor anything else.
TEST(CacheFileWriter, RemovesTheTemporaryFilesOfKilledWritersOnly) {
    TempFolder folder;
    Names const stale = {".cache.csv.1-0.tmp", ".cache.csv.4194304-12.tmp"};
    Names const others = {
        ".cache.csv.12-0.tmp.bak", ".cache.csv.1x-0.tmp", ".cache.csv.12.tmp",    ".cache.csv.-0.tmp",
        "cache.csv.12-0.tmp",      ".other.csv.12-0.tmp", ".cache.csv.12-0.tmp~",
    };
    for (std::string const& name : stale)
        folder.write(name, "cut short");
    for (std::string const& name : others)
        folder.write(name, "not a temporary of this cache");
    std::string const held = ".cache.csv.77-0.tmp";
    folder.write(held, "being written");
    // A folder and a link of the pattern are no writer's files either.
    folder.write(".cache.csv.13-0.tmp/inside", "kept");
    folder.write("elsewhere", "kept");
    ASSERT_EQ(symlink((folder.path() + "elsewhere").c_str(), (folder.path() + ".cache.csv.14-0.tmp").c_str()),
              0);

    MessageCapture output;
    {
        LockHolder writerAtWork(folder.path() + held);
        EXPECT_TRUE(CacheFileWriter(folder.path() + "cache.csv").write("whole\n"));
    }
    EXPECT_EQ(output.take(), "");
    EXPECT_EQ(folder.read("cache.csv"), "whole\n");
    for (std::string const& name : stale)
        EXPECT_FALSE(folder.exists(name)) << name;
    for (std::string const& name : others)
        EXPECT_EQ(folder.read(name), "not a temporary of this cache") << name;
    EXPECT_EQ(folder.read(held), "being written");
    EXPECT_EQ(folder.read(".cache.csv.13-0.tmp/inside"), "kept");
    EXPECT_EQ(folder.read(".cache.csv.14-0.tmp"), "kept");
    EXPECT_EQ(folder.read("elsewhere"), "kept");
}

// Two programs started together write the same cache, and each removes what it takes for another's
// leftovers: neither may lose its own temporary file to the other, and the cache is one of theirs.
TEST(CacheFileWriter, WritersRacingOnOneCacheAllSucceed) {
    TempFolder folder;
    std::string const cache = folder.path() + "cache.csv";
    int const writers = 4, rounds = 40;
    std::vector<pid_t> children;
    for (int w = 0; w < writers; ++w) {
        pid_t const child = fork();
        if (child == 0) {
            std::string const text(8192, char('a' + w));
            bool allWritten = true;
            for (int r = 0; r < rounds; ++r)
                allWritten = CacheFileWriter(cache).write(text) && allWritten;
            _exit(allWritten ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t const child : children) {
        int status = -1;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
    }
    std::string const content = folder.read("cache.csv");
    ASSERT_EQ(content.size(), 8192u);
    EXPECT_EQ(content, std::string(8192, content[0]));
    EXPECT_EQ(folder.entryNames(), (Names{"cache.csv"}));
}

// The file at the end of a link is replaced and the link stays, also a link to a file not yet there.
TEST(CacheFileWriter, ALinkKeepsPointingAtTheReplacedFile) {
    struct Case {
        char const* name;
        std::string link;  // the link cache.csv's text; relative ones start from the folder
        char const* file;  // the file it leads to, below the folder
        bool fileExists;
    };
    TempFolder folder;
    std::vector<Case> const cases = {
        {"relative link", "real/a.csv", "real/a.csv", true},
        {"absolute link to a link", folder.path() + "link-to-b", "real/b.csv", true},
        {"link to a file not yet there", "real/c.csv", "real/c.csv", false},
    };
    ASSERT_EQ(symlink("real/b.csv", (folder.path() + "link-to-b").c_str()), 0);
    folder.write("real/other", "kept\n");
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fileExists)
            folder.write(c.file, "old\n");
        std::string const link = folder.path() + "cache.csv";
        unlink(link.c_str());
        ASSERT_EQ(symlink(c.link.c_str(), link.c_str()), 0);
        MessageCapture output;
        EXPECT_TRUE(CacheFileWriter(link).write("new\n"));
        EXPECT_EQ(output.take(), "");
        char target[256] = {};
        EXPECT_EQ(readlink(link.c_str(), target, sizeof(target) - 1), ssize_t(c.link.size()));
        EXPECT_EQ(std::string(target), c.link);
        EXPECT_EQ(folder.read(c.file), "new\n");
    }
    EXPECT_EQ(folder.entryNames(), (Names{"cache.csv", "link-to-b", "real"}));
    EXPECT_EQ(folder.read("real/other"), "kept\n");
}

// A user's file that only its owner may read stays so when it is replaced; a new file gets the
// permissions any new file gets.
TEST(CacheFileWriter, AReplacedFileKeepsItsPermissions) {
    TempFolder folder;
    Umask mask(027);
    folder.write("private.bmp", "old");
    folder.write("shared.bmp", "old");
    ASSERT_EQ(chmod((folder.path() + "private.bmp").c_str(), 0600), 0);
    ASSERT_EQ(chmod((folder.path() + "shared.bmp").c_str(), 0664), 0);
    for (char const* name : {"private.bmp", "shared.bmp", "new.bmp"})
        EXPECT_TRUE(CacheFileWriter(folder.path() + name).write("new")) << name;

    EXPECT_EQ(folder.read("private.bmp"), "new");
    EXPECT_EQ(permissionsOf(folder.path() + "private.bmp"), mode_t(0600));
    EXPECT_EQ(permissionsOf(folder.path() + "shared.bmp"), mode_t(0664));
    EXPECT_EQ(permissionsOf(folder.path() + "new.bmp"), mode_t(0640));
}

// What is there and is not a regular file is refused as it is, and nothing is written beside it.
TEST(CacheFileWriter, WhatIsNotARegularFileIsRefused) {
    TempFolder folder;
    ASSERT_EQ(mkfifo((folder.path() + "pipe").c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/null", (folder.path() + "to-null").c_str()), 0);
    for (char const* name : {"pipe", "to-null"}) {
        MessageCapture output;
        EXPECT_FALSE(CacheFileWriter(folder.path() + name).write("text\n")) << name;
        EXPECT_EQ(output.take(), "Cannot write " + folder.path() + name + ": it is not a regular file\n");
    }
    struct stat info {};
    ASSERT_EQ(lstat((folder.path() + "pipe").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    ASSERT_EQ(lstat((folder.path() + "to-null").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(folder.entryNames(), (Names{"pipe", "to-null"}));
}

}  // namespace

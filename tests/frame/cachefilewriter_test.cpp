// Cache files are replaced whole or not at all, and a failure says which file and why.
#include "CacheFileWriter.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Diagnostics.h"
#include "FileSizeLimit.h"
#include "KilledWriter.h"
#include "PlainUser.h"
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
    std::string const cache = folder.path() + "cache.csv";
    Names taken;
    {
        CacheFileWriter first(cache);  // shows the name this process takes first
        ASSERT_TRUE(first.prepare("first\n"));
        taken = folder.entryNames();
    }
    ASSERT_EQ(taken.size(), 1u);
    folder.write(taken[0], "another writer's\n");
    LockHolder writerAtWork(folder.path() + taken[0]);
    MessageCapture output;
    EXPECT_TRUE(CacheFileWriter(cache).write("mine\n"));

    EXPECT_EQ(output.take(), "");
    EXPECT_EQ(folder.read("cache.csv"), "mine\n");
    EXPECT_EQ(folder.read(taken[0]), "another writer's\n");
    EXPECT_EQ(folder.entryNames(), (Names{taken[0], "cache.csv"}));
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
// removes it, but neither a temporary file that a running writer holds nor anything else: not the
// user's own files that look alike, nor those of another file.
TEST(CacheFileWriter, RemovesTheTemporaryFilesOfKilledWritersOnly) {
    TempFolder folder;
    Names const left = temporariesOfKilledWriters(folder.path() + "cache.csv", "cut short", 3);
    ASSERT_EQ(left.size(), 3u);
    Names const stale = {left[0], left[1]};
    std::string const held = left[2];
    // The writer's name up to its process id and counter, "-N.tmp"; and one of another file.
    std::string const stem = held.substr(0, held.rfind('.', held.size() - 5) + 1);
    std::string otherDigest = stem;
    otherDigest[otherDigest.size() - 2] = otherDigest[otherDigest.size() - 2] == '0' ? '1' : '0';
    Names const otherFiles =
        temporariesOfKilledWriters(folder.path() + "other.csv", "not a temporary of this cache");
    ASSERT_EQ(otherFiles.size(), 1u);
    Names const others = {
        ".cache.csv.2024-01.tmp", ".cache.csv.12-0.tmp", held + ".bak",   held + "~",
        held.substr(1),           stem + "1x-0.tmp",     stem + "12.tmp", stem + "-0.tmp",
        otherDigest + "12-0.tmp",
    };
    for (std::string const& name : others)
        folder.write(name, "not a temporary of this cache");
    // A folder and a link of the pattern are no writer's files either.
    folder.write(stem + "13-0.tmp/inside", "kept");
    folder.write("elsewhere", "kept");
    ASSERT_EQ(symlink((folder.path() + "elsewhere").c_str(), (folder.path() + stem + "14-0.tmp").c_str()), 0);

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
    EXPECT_EQ(folder.read(otherFiles[0]), "not a temporary of this cache");
    EXPECT_EQ(folder.read(held), "cut short");
    EXPECT_EQ(folder.read(stem + "13-0.tmp/inside"), "kept");
    EXPECT_EQ(folder.read(stem + "14-0.tmp"), "kept");
    EXPECT_EQ(folder.read("elsewhere"), "kept");
}

// Any name the file system takes can be written, also one too long to take a temporary file's
// additions whole; and two such names that begin alike keep their temporary files apart.
TEST(CacheFileWriter, WritesNamesUpToTheFileSystemsLimit) {
    std::string wide;
    for (int i = 0; i < 84; ++i)
        wide += "\u65e5";  // three bytes each
    struct Case {
        char const* name;
        std::string stem;  // the names are the stem and one more letter
    };
    std::vector<Case> const cases = {
        {"250 bytes", std::string(249, 'n')},
        {"255 bytes", std::string(254, 'n')},
        {"255 bytes, mostly characters of three bytes", wide + "xy"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        std::string const first = c.stem + "a", second = c.stem + "b";
        folder.write(first, "old\n");
        MessageCapture output;
        ASSERT_TRUE(CacheFileWriter(folder.path() + first).write("new\n")) << output.take();
        ASSERT_TRUE(CacheFileWriter(folder.path() + second).write("new\n")) << output.take();
        EXPECT_EQ(output.take(), "");
        EXPECT_EQ(folder.read(first), "new\n");
        EXPECT_EQ(folder.entryNames(), (Names{first, second}));

        Names const leftByFirst = temporariesOfKilledWriters(folder.path() + first, "cut short");
        Names const leftBySecond = temporariesOfKilledWriters(folder.path() + second, "cut short");
        ASSERT_EQ(leftByFirst.size(), 1u);
        ASSERT_EQ(leftBySecond.size(), 1u);
        // A shortened name keeps its characters whole.
        EXPECT_EQ(QString::fromUtf8(leftByFirst[0].c_str()).toStdString(), leftByFirst[0]);
        EXPECT_TRUE(CacheFileWriter(folder.path() + first).write("newer\n"));
        EXPECT_EQ(output.take(), "");
        EXPECT_EQ(folder.read(first), "newer\n");
        EXPECT_EQ(folder.entryNames(), (Names{leftBySecond[0], first, second}));
    }
}

// A folder that takes no new file is named as the cause, not the file, which its owner sees is
// writable; the file keeps its bytes.
TEST(CacheFileWriter, AFolderThatTakesNoNewFileIsNamed) {
    TempFolder folder;
    ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
    folder.write("locked/cache.csv", "old\n");
    std::string const cache = folder.path() + "locked/cache.csv";
    FolderWithoutNewFiles locked(folder.path() + "locked", cache);
    std::optional<std::string> const output =
        messagesAsPlainUser([&cache] { CacheFileWriter(cache).write("new\n"); });
    if (!output)
        GTEST_SKIP() << "no process that permission bits bind could be started";
    EXPECT_EQ(*output, "Cannot write " + cache + ": its folder " + folder.path() +
                           "locked cannot be written (Permission denied)\n");
    EXPECT_EQ(folder.read("locked/cache.csv"), "old\n");
    EXPECT_EQ(folder.entryNames(), (Names{"locked"}));
}

// A program this one starts must not inherit the hold on a temporary file: the file would pass for
// one still being written for as long as that program runs, also after this one was killed.
TEST(CacheFileWriter, ProgramsItStartsDoNotInheritItsFiles) {
    TempFolder folder;
    CacheFileWriter writer(folder.path() + "cache.csv");
    ASSERT_TRUE(writer.prepare("text\n"));
    Names const temporary = folder.entryNames();
    ASSERT_EQ(temporary.size(), 1u);
    int held = 0;
    for (auto const& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (!std::filesystem::equivalent(entry.path(), folder.path() + temporary[0], error) || error)
            continue;
        ++held;
        int const fd = std::stoi(entry.path().filename().string());
        EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << "descriptor " << fd;
    }
    EXPECT_GT(held, 0);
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

#include "CacheFileWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include "Diagnostics.h"

namespace {

// As many links as the system itself follows before it gives up with ELOOP.
const int kMaxLinks = 40;
const char* const kTemporarySuffix = ".tmp";

void printCannotWrite(const std::string& path, const std::string& cause) {
    printMessage("Cannot write %s: %s\n", path.c_str(), cause.c_str());
}

std::string systemWords(int error) {
    return std::strerror(error != 0 ? error : EIO);
}

// The folder part of a path, ending with "/", or empty for a bare name.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) {
    return path.substr(folderOf(path).size());
}

// Hidden, so that a file left by a killed process does not pass for data; the process id and the
// counter keep writers of the same file apart. Only names of exactly this form are ever removed as
// stale: "." NAME "." PID "-" N ".tmp".
std::string temporaryNamePrefix(const std::string& name) {
    return "." + name + ".";
}

// Beside the target, so that the rename stays within one file system.
std::string temporaryPathFor(const std::string& target, const int& attempt) {
    return folderOf(target) + temporaryNamePrefix(nameOf(target)) + std::to_string(getpid()) + "-" +
           std::to_string(attempt) + kTemporarySuffix;
}

bool allDigits(const std::string& text) {
    if (text.empty())
        return false;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

bool isTemporaryNameOf(const std::string& entry, const std::string& name) {
    const std::string prefix = temporaryNamePrefix(name);
    const size_t suffixLength = std::strlen(kTemporarySuffix);
    if (entry.size() <= prefix.size() + suffixLength || entry.compare(0, prefix.size(), prefix) != 0 ||
        entry.compare(entry.size() - suffixLength, suffixLength, kTemporarySuffix) != 0)
        return false;
    const std::string middle = entry.substr(prefix.size(), entry.size() - prefix.size() - suffixLength);
    const size_t dash = middle.find('-');
    return dash != std::string::npos && allDigits(middle.substr(0, dash)) &&
           allDigits(middle.substr(dash + 1));
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the descriptor still holds the file the name gives.
bool stillNamedBy(int fd, const std::string& name) {
    struct stat opened, named;
    return fstat(fd, &opened) == 0 && opened.st_nlink > 0 && lstat(name.c_str(), &named) == 0 &&
           sameFile(opened, named);
}

// A writer holds its temporary file's lock from just after it created the file until the file has
// its final name; so a lock taken at once, on the file the name still gives, means its writer is gone.
void removeIfStale(const std::string& temporary) {
    const int fd = open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        stillNamedBy(fd, temporary))
        unlink(temporary.c_str());
    close(fd);
}

// The end of the chain of symbolic links that starts at path; a relative link is read from the
// folder of the link. A link to nowhere leads to the file it names, which a write then creates.
bool followLinks(const std::string& path, std::string& end, int& error) {
    std::string current = path;
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat info;
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            end = current;
            return true;
        }
        std::vector<char> link(PATH_MAX + 1);
        const ssize_t length = readlink(current.c_str(), link.data(), link.size());
        if (length < 0 || size_t(length) >= link.size()) {
            error = length < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        const std::string next(link.data(), size_t(length));
        current = next[0] == '/' ? next : folderOf(current) + next;
    }
    error = ELOOP;
    return false;
}

}  // namespace

CacheFileWriter::CacheFileWriter(std::string path) : CacheFileWriter(std::move(path), printCannotWrite) {}

CacheFileWriter::CacheFileWriter(std::string path, FailureReporter reportFailure)
    : path(std::move(path)), reportFailure(std::move(reportFailure)) {}

CacheFileWriter::~CacheFileWriter() {
    if (file >= 0)
        close(file);
    // Still under its lock, so no other program can have taken the name over.
    if (!temporaryPath.empty() && !renamed)
        unlink(temporaryPath.c_str());
    if (lock >= 0)
        close(lock);
}

bool CacheFileWriter::write(const std::string& text) {
    return write({Chunk{text.data(), text.size()}});
}

bool CacheFileWriter::write(std::initializer_list<Chunk> chunks) {
    return prepare(chunks) && commit();
}

bool CacheFileWriter::prepare(const std::string& text) {
    return prepare({Chunk{text.data(), text.size()}});
}

bool CacheFileWriter::prepare(std::initializer_list<Chunk> chunks) {
    if (!findTarget())
        return false;
    // Each killed start left one more temporary file beside the target; they end here.
    removeStaleTemporaries(target);
    prepared = createTemporary() && writeChunks(chunks) && closeTemporary();
    return prepared;
}

bool CacheFileWriter::commit() {
    // A temporary file that failed part-way never takes the name.
    return prepared && renameOverTarget();
}

bool CacheFileWriter::findTarget() {
    int linkError = 0;
    if (!followLinks(path, target, linkError))
        return fail(linkError);
    struct stat info;
    if (stat(target.c_str(), &info) != 0) {
        const int error = errno;
        // Without a name ("folder/") there is no file to create, and no temporary name either.
        if (error != ENOENT || nameOf(target).empty())
            return fail(error);
        targetExists = false;
        return true;
    }
    // A rename would put a plain file in place of a device or a pipe, and writing into one in place
    // is not a file that is saved.
    if (S_ISDIR(info.st_mode))
        return fail(EISDIR);
    if (!S_ISREG(info.st_mode))
        return fail("it is not a regular file");
    targetExists = true;
    targetMode = info.st_mode & 0777;
    return true;
}

bool CacheFileWriter::createTemporary() {
    const int maxAttempts = 100;
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        const std::string candidate = temporaryPathFor(target, attempt);
        // Never opens a file that exists, so no other writer's file is taken over. A new file gets the
        // permissions of any new file; one that replaces a file is readable by its owner alone until
        // it has the permissions of the file it replaces.
        const int fd =
            open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, targetExists ? 0600 : 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return fail(errno);
        }
        // A file system without locks leaves the file unlocked, and then no other writer can take it
        // either. Another writer's removal of stale files may have come between the creation and
        // the lock: then the name is no longer this file's and another one is taken.
        while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        if (!stillNamedBy(fd, candidate)) {
            close(fd);
            continue;
        }
        file = fd;
        temporaryPath = candidate;
        lock = dup(fd);
        if (lock < 0)
            return fail(errno);
        if (targetExists)
            fchmod(file, targetMode);
        return true;
    }
    return fail(EEXIST);
}

bool CacheFileWriter::writeChunks(std::initializer_list<Chunk> chunks) {
    for (const Chunk& chunk : chunks) {
        const char* next = static_cast<const char*>(chunk.data);
        size_t left = chunk.size;
        while (left > 0) {
            errno = 0;
            const ssize_t written = ::write(file, next, left);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return fail(errno);
            next += written;
            left -= size_t(written);
        }
    }
    return true;
}

bool CacheFileWriter::closeTemporary() {
    // The file must be on the disk before its name replaces the target: otherwise a crash could still
    // leave an empty file behind the new name.
    const bool synced = fsync(file) == 0;
    const int syncError = errno;
    const bool closed = close(file) == 0 || errno == EINTR;
    const int closeError = errno;
    file = -1;
    if (!synced)
        return fail(syncError);
    if (!closed)
        return fail(closeError);
    return true;
}

bool CacheFileWriter::renameOverTarget() {
    if (std::rename(temporaryPath.c_str(), target.c_str()) != 0)
        return fail(errno);
    renamed = true;
    return true;
}

bool CacheFileWriter::fail(int error) {
    return fail(systemWords(error));
}

bool CacheFileWriter::fail(const std::string& cause) {
    reportFailure(path, cause);
    return false;
}

void removeStaleTemporaries(const std::string& path) {
    const std::string folder = folderOf(path);
    const std::string name = nameOf(path);
    DIR* entries = opendir(folder.empty() ? "." : folder.c_str());
    if (entries == nullptr)
        return;
    std::vector<std::string> stale;
    while (const dirent* entry = readdir(entries)) {
        if (isTemporaryNameOf(entry->d_name, name))
            stale.push_back(folder + entry->d_name);
    }
    closedir(entries);
    for (const std::string& temporary : stale)
        removeIfStale(temporary);
}

void reportCannotWrite(const std::string& path, int error) {
    printCannotWrite(path, systemWords(error));
}

#include "CacheFileWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "Diagnostics.h"

namespace {

// As many links as the system itself follows before it gives up with ELOOP.
const int kMaxLinks = 40;
const int kMaxAttempts = 100;
const char* const kProgramTag = ".moxview-";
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

// The folder as the user would type it: without the closing "/", except for the root.
std::string folderForMessage(const std::string& path) {
    const std::string folder = folderOf(path);
    if (folder.empty())
        return "the working folder";
    return "its folder " + (folder == "/" ? folder : folder.substr(0, folder.size() - 1));
}

// The longest file name the folder's file system takes; no more than a directory entry can hold.
size_t nameLimitOf(const std::string& folder) {
    const long limit = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return limit > 0 && limit < NAME_MAX ? size_t(limit) : size_t(NAME_MAX);
}

// 64-bit FNV-1a: fixed by its definition, so that every run of the program names the temporary
// files of one target alike.
std::string nameDigest(const std::string& name) {
    uint64_t hash = 14695981039346656037ull;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The first bytes of the name, at most limit of them and never part of a UTF-8 character.
std::string leadingPart(const std::string& name, size_t limit) {
    if (name.size() <= limit)
        return name;
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    return name.substr(0, cut);
}

// A temporary file is named "." NAME ".moxview-" DIGEST "." PID "-" N ".tmp": hidden, so that one
// left by a killed process does not pass for data; the program's tag and the digest of the whole
// target name, which no file of the user's plausibly has, so that only the program's own files are
// ever removed as stale; the process id and the counter keep writers of the same file apart. NAME
// is the target's name, cut short where the whole would pass the file system's limit on names;
// the digest still tells apart two targets whose long names begin alike.
std::string temporaryNameStem(const std::string& name, const std::string& folder) {
    const size_t pidDigits = std::numeric_limits<pid_t>::digits10 + 1;
    const size_t attemptDigits = std::to_string(kMaxAttempts - 1).size();
    const std::string digest = nameDigest(name);
    const size_t fixedBytes = 1 + std::strlen(kProgramTag) + digest.size() + 1 + pidDigits + 1 +
                              attemptDigits + std::strlen(kTemporarySuffix);
    const size_t limit = nameLimitOf(folder);
    const size_t nameBytes = limit > fixedBytes ? limit - fixedBytes : 0;
    return "." + leadingPart(name, nameBytes) + kProgramTag + digest + ".";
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

bool isTemporaryNameOf(const std::string& entry, const std::string& stem) {
    const size_t suffixLength = std::strlen(kTemporarySuffix);
    if (entry.size() <= stem.size() + suffixLength || entry.compare(0, stem.size(), stem) != 0 ||
        entry.compare(entry.size() - suffixLength, suffixLength, kTemporarySuffix) != 0)
        return false;
    const std::string middle = entry.substr(stem.size(), entry.size() - stem.size() - suffixLength);
    const size_t dash = middle.find('-');
    return dash != std::string::npos && allDigits(middle.substr(0, dash)) &&
           allDigits(middle.substr(dash + 1));
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the descriptor still holds the file that the name, read from the folder, gives.
bool stillNamedBy(int fd, int folder, const char* name) {
    struct stat opened, named;
    return fstat(fd, &opened) == 0 && opened.st_nlink > 0 &&
           fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(opened, named);
}

// A writer holds its temporary file's lock from just after it created the file until the file has
// its final name; so a lock taken at once, on the file the name still gives, means its writer is gone.
// Every step reads the name from the one descriptor of the folder, so a folder renamed or replaced
// meanwhile cannot send the removal elsewhere, and the name is checked against the locked file right
// before it goes. A removal by name cannot be tied to a descriptor, though: a file that another
// program renames onto the name in the instant between that check and the removal is still removed.
void removeIfStale(int folder, const char* name) {
    const int fd = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        stillNamedBy(fd, folder, name))
        unlinkat(folder, name, 0);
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
    // Beside the target, so that the rename stays within one file system.
    const std::string folder = folderOf(target);
    const std::string stem =
        folder + temporaryNameStem(nameOf(target), folder) + std::to_string(getpid()) + "-";
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        const std::string candidate = stem + std::to_string(attempt) + kTemporarySuffix;
        // Never opens a file that exists, so no other writer's file is taken over. A new file gets the
        // permissions of any new file; one that replaces a file is readable by its owner alone until
        // it has the permissions of the file it replaces.
        const int fd =
            open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, targetExists ? 0600 : 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return failToCreate(errno);
        }
        // A file system without locks leaves the file unlocked, and then no other writer can take it
        // either. Another writer's removal of stale files may have come between the creation and
        // the lock: then the name is no longer this file's and another one is taken.
        while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        if (!stillNamedBy(fd, AT_FDCWD, candidate.c_str())) {
            close(fd);
            continue;
        }
        file = fd;
        temporaryPath = candidate;
        // Not inherited by a program this one starts: its lock would outlive a killed writer there.
        lock = fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (lock < 0)
            return fail(errno);
        if (targetExists)
            fchmod(file, targetMode);
        return true;
    }
    return fail(EEXIST);
}

// The file itself may well be writable: what failed is a new entry in its folder, so the message
// names the folder, where the user has to look.
bool CacheFileWriter::failToCreate(int error) {
    if (error == EACCES || error == EPERM || error == EROFS)
        return fail(folderForMessage(target) + " cannot be written (" + systemWords(error) + ")");
    return fail(error);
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
    const std::string stem = temporaryNameStem(nameOf(path), folder);
    const int folderFd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return;
    DIR* entries = fdopendir(folderFd);
    if (entries == nullptr) {
        close(folderFd);
        return;
    }
    std::vector<std::string> stale;
    while (const dirent* entry = readdir(entries)) {
        if (isTemporaryNameOf(entry->d_name, stem))
            stale.push_back(entry->d_name);
    }
    for (const std::string& temporary : stale)
        removeIfStale(dirfd(entries), temporary.c_str());
    closedir(entries);
}

void reportCannotWrite(const std::string& path, int error) {
    printCannotWrite(path, systemWords(error));
}

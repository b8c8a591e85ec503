#include "CacheFileWriter.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "Diagnostics.h"

namespace {

// Beside the cache, so that the rename stays within one file system, and hidden, so that a file
// left by a killed process does not pass for data. The process id keeps two programs writing the
// same cache apart; the counter steps past a name left by an earlier process with the same id.
std::string temporaryPathFor(const std::string& path, const int& attempt) {
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, nameStart) + "." + path.substr(nameStart) + "." + std::to_string(getpid()) + "-" +
           std::to_string(attempt) + ".tmp";
}

}  // namespace

CacheFileWriter::CacheFileWriter(std::string path) : path(std::move(path)) {}

CacheFileWriter::~CacheFileWriter() {
    if (file != nullptr)
        std::fclose(file);
    if (!temporaryPath.empty() && !renamed)
        std::remove(temporaryPath.c_str());
}

bool CacheFileWriter::write(const std::string& text) {
    return createTemporary() && writeTemporary(text) && closeTemporary() && renameOverCache();
}

bool CacheFileWriter::createTemporary() {
    const int maxAttempts = 100;
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        const std::string candidate = temporaryPathFor(path, attempt);
        // "x": never opens a file that exists, so no other writer's file is taken over.
        file = std::fopen(candidate.c_str(), "wbx");
        if (file != nullptr) {
            temporaryPath = candidate;
            return true;
        }
        if (errno != EEXIST)
            return fail();
    }
    return fail();
}

bool CacheFileWriter::writeTemporary(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size())
        return fail();
    return true;
}

bool CacheFileWriter::closeTemporary() {
    // Buffered bytes may fail only now, and the file must be on the disk before its name replaces
    // the cache: otherwise a crash could still leave an empty cache behind the new name.
    const bool flushed = std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    const int flushError = errno;
    const bool closed = std::fclose(file) == 0;
    file = nullptr;
    if (!flushed)
        errno = flushError;
    if (!flushed || !closed)
        return fail();
    return true;
}

bool CacheFileWriter::renameOverCache() {
    if (std::rename(temporaryPath.c_str(), path.c_str()) != 0)
        return fail();
    renamed = true;
    return true;
}

bool CacheFileWriter::fail() {
    reportCannotWrite(path, errno);
    return false;
}

void reportCannotWrite(const std::string& path, int error) {
    printMessage("Cannot write %s: %s\n", path.c_str(), std::strerror(error != 0 ? error : EIO));
}

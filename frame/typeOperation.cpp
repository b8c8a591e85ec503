#include "typeOperation.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "CacheFileWriter.h"
#include "Diagnostics.h"

namespace {

template <typename Stream>
bool openStream(Stream& stream, const char* path, std::ios_base::openmode mode, const bool& binary) {
    if (binary)
        mode |= std::ios_base::binary;
    errno = 0;
    stream.open(path, mode);
    return stream.is_open();
}

// Editors on some systems start a UTF-8 text with a byte-order mark, which would make the first
// field of the first line unreadable.
void skipByteOrderMark(std::ifstream& stream) {
    const char mark[] = {'\xEF', '\xBB', '\xBF'};
    char start[sizeof(mark)] = {};
    stream.read(start, sizeof(mark));
    if (stream.gcount() == std::streamsize(sizeof(mark)) && std::equal(start, start + sizeof(mark), mark))
        return;
    stream.clear();
    stream.seekg(0);
}

}  // namespace

bool open_file(std::ifstream& stream, const char* path, const bool& binary) {
    // A folder opens as a stream too, and reading it throws or yields nonsense sizes: only regular
    // files (or links to them) are data.
    std::error_code error;
    if (std::filesystem::exists(path, error) && !std::filesystem::is_regular_file(path, error)) {
        printMessage("Fail to read file: %s.\n", pathForMessage(path).c_str());
        return false;
    }
    if (!openStream(stream, path, std::ios_base::in, binary)) {
        printMessage("Fail to read file: %s.\n", pathForMessage(path).c_str());
        return false;
    }
    if (!binary)
        skipByteOrderMark(stream);
    return true;
}

bool open_file(std::ofstream& stream, const char* path, const bool& binary) {
    if (openStream(stream, path, std::ios_base::out | std::ios_base::trunc, binary))
        return true;
    reportCannotWrite(path, errno);
    return false;
}

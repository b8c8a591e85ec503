// Writes the program's cache files whole or not at all. A cache written in place and cut short (a
// full disk, a crash) would be read back at every later start as if it were complete; so the text
// goes to a temporary file beside the cache, every write and the close are checked, and only a
// complete file is renamed over the cache.
#ifndef MOXVIEW_CACHE_FILE_WRITER_H
#define MOXVIEW_CACHE_FILE_WRITER_H

#include <cstdio>
#include <string>

class CacheFileWriter {
public:
    explicit CacheFileWriter(std::string path);
    // Removes the temporary file unless it became the cache.
    ~CacheFileWriter();
    CacheFileWriter(const CacheFileWriter&) = delete;
    CacheFileWriter& operator=(const CacheFileWriter&) = delete;

    // Replaces the file at the path with text. On failure the file stays as it was (or missing),
    // "Cannot write PATH: REASON" is printed on one line and the result is false.
    bool write(const std::string& text);

private:
    bool createTemporary();
    bool writeTemporary(const std::string& text);
    bool closeTemporary();
    bool renameOverCache();
    bool fail();

    std::string path;
    std::string temporaryPath;
    std::FILE* file = nullptr;
    bool renamed = false;
};

// The one line said of any file the program cannot write: "Cannot write PATH: REASON", REASON the
// system's words for error (a general input/output error when error is 0, as a short write may
// leave errno unset).
void reportCannotWrite(const std::string& path, int error);

#endif

// Writes the program's files whole or not at all: the caches and the screenshot. A file written in
// place and cut short (a full disk, a crash) would be read back at every later start as if it were
// complete, and an existing file would be lost with it; so the bytes go to a temporary file beside
// the target, every write, the flush to the disk and the close are checked, and only a complete file
// is renamed over the target.
//
// The temporary file's name carries the program's tag and a digest of the target's name, so that no
// file of the user's is taken for one, and is cut to fit the file system's limit on names, so that
// any name the target may have can be written. The writer holds an advisory lock on its temporary
// file until the file has its final name. A temporary file that nobody holds was left by a writer
// that was killed: the next write of the same file removes it, and never one that another writer
// still holds.
#ifndef MOXVIEW_CACHE_FILE_WRITER_H
#define MOXVIEW_CACHE_FILE_WRITER_H

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>

class CacheFileWriter {
public:
    // Told once of a failure: the path as the writer was given it, and the cause in words.
    using FailureReporter = std::function<void(const std::string& path, const std::string& cause)>;
    struct Chunk {
        const void* data;
        size_t size;
    };

    // A failure prints "Cannot write PATH: REASON" on one line. When the folder takes no new file,
    // REASON names the folder, as the file itself may well be writable.
    explicit CacheFileWriter(std::string path);
    CacheFileWriter(std::string path, FailureReporter reportFailure);
    // Removes the temporary file unless it became the target.
    ~CacheFileWriter();
    CacheFileWriter(const CacheFileWriter&) = delete;
    CacheFileWriter& operator=(const CacheFileWriter&) = delete;

    // Replaces the file at the path with the text, or with the chunks one after another. A symbolic
    // link stays and the file it leads to is replaced. A replaced file keeps its permission bits; a
    // new file gets those of any new file (0666 less the umask). What is there and is not a regular
    // file (a folder, a device, a pipe) is refused. On failure the file stays as it was (or missing),
    // no temporary file is left, the reporter is told why and the result is false.
    bool write(const std::string& text);
    bool write(std::initializer_list<Chunk> chunks);

    // The two steps of a write, for a set of files that must be replaced together or not at all:
    // prepare writes the whole temporary file and checks it is on the disk; commit then gives it
    // the file's name. A writer that goes without its commit leaves the file as it was.
    bool prepare(const std::string& text);
    bool prepare(std::initializer_list<Chunk> chunks);
    bool commit();

private:
    bool findTarget();
    bool createTemporary();
    bool failToCreate(int error);
    bool writeChunks(std::initializer_list<Chunk> chunks);
    bool closeTemporary();
    bool renameOverTarget();
    bool fail(int error);
    bool fail(const std::string& cause);

    std::string path;
    FailureReporter reportFailure;
    // The file the bytes are meant for: the path, or the end of its chain of symbolic links.
    std::string target;
    bool targetExists = false;
    mode_t targetMode = 0;
    std::string temporaryPath;
    int file = -1;
    // A second descriptor of the temporary file, which keeps its lock until it has been renamed.
    int lock = -1;
    bool prepared = false;
    bool renamed = false;
};

// Removes the temporary files that writers of the file at path left behind when they were killed
// before they were done. Only names of the writer's own pattern for that file are touched, and only
// files that no running writer holds.
void removeStaleTemporaries(const std::string& path);

// The one line said of any file the program cannot write: "Cannot write PATH: REASON", REASON the
// system's words for error (a general input/output error when error is 0, as a short write may
// leave errno unset).
void reportCannotWrite(const std::string& path, int error);

#endif

/*
 * Carries out the replacement steps in replace, reporting each change that has been made to the
 * observer. All writers are made by writerTelling, so they share the one error string that
 * replace's caller passed in. They stay in replace's local vector from prepareAll until commitAll.
 * A failure before the old last file goes removes the marker and returns false; a failure while
 * renaming leaves the marker for a later run.
 */
#include "DataSetReplacement.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "CacheFileWriter.h"

namespace fs = std::filesystem;

namespace {

const char* const kMarkerText =
    "moxview-datagen is replacing the data set in this folder. If this file stays, it was stopped "
    "before it was done; its next run replaces the files here, also without --replace.\n";

// The callback holds error by reference, so the writer must not outlive the string. In replace,
// both live for the whole call.
std::unique_ptr<CacheFileWriter> writerTelling(std::string& error, const std::string& path) {
    return std::make_unique<CacheFileWriter>(path,
                                             [&error](const std::string& failed, const std::string& cause) {
                                                 error = "cannot write " + failed + ": " + cause;
                                             });
}

bool isThere(const std::string& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present; any other error
    // reading the status also counts as present.
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

}  // namespace

DataSetReplacement::DataSetReplacement(std::vector<std::string> files, std::string marker,
                                       std::vector<std::string> caches)
    : files(std::move(files)), marker(std::move(marker)), caches(std::move(caches)) {}

std::vector<std::string> DataSetReplacement::existingFiles() const {
    std::vector<std::string> found;
    for (const std::string& path : files) {
        if (isThere(path)) {
            found.push_back(path);
        }
    }
    return found;
}

bool DataSetReplacement::isUnfinished() const {
    return isThere(marker);
}

void DataSetReplacement::removeStaleTemporaries() const {
    for (const std::string& path : files) {
        ::removeStaleTemporaries(path);
    }
    ::removeStaleTemporaries(marker);
}

bool DataSetReplacement::replace(const std::vector<std::string>& texts,
                                 std::vector<std::string>& removedCaches, std::string& error,
                                 const ChangeObserver& observer) const {
    Writers writers;
    // A failed prepare leaves only temporary files, which removeStaleTemporaries can clear later.
    if (!prepareAll(texts, writers, error)) {
        return false;
    }
    observer("wrote the temporary files");
    if (!writeMarker(error)) {
        return false;
    }
    observer("wrote " + marker);
    if (!removeLastFile(error, observer)) {
        // The set there is still whole: a marker left now would let a later run replace it unasked.
        std::error_code ignored;
        fs::remove(marker, ignored);
        return false;
    }
    removeCaches(removedCaches, observer);
    if (!commitAll(writers, observer)) {
        error += "; the data set there stays incomplete until moxview-datagen runs again";
        return false;
    }
    // A marker that stays only lets a later run replace this set, which is the generator's own.
    std::error_code ignored;
    if (fs::remove(marker, ignored)) {
        observer("removed " + marker);
    }
    return true;
}

bool DataSetReplacement::prepareAll(const std::vector<std::string>& texts, Writers& writers,
                                    std::string& error) const {
    for (size_t i = 0; i < files.size(); ++i) {
        writers.push_back(writerTelling(error, files[i]));
        // texts needs at least as many entries as files, index for index. The loop stops at the
        // first file that fails, and the writer's callback has filled error by then.
        if (!writers.back()->prepare(texts[i])) {
            return false;
        }
    }
    return true;
}

bool DataSetReplacement::writeMarker(std::string& error) const {
    // The writer is a temporary and is gone once write returns.
    return writerTelling(error, marker)->write(kMarkerText);
}

// The file a link leads to goes, not the link: the new file takes the name the link leads to, and
// the link then finds it again.
bool DataSetReplacement::removeLastFile(std::string& error, const ChangeObserver& observer) const {
    std::error_code ec;
    // canonical follows links, so target is the real file behind files.back().
    const fs::path target = fs::canonical(files.back(), ec);
    // Nothing there, or a link to nothing: the set looks incomplete already.
    if (ec == std::errc::no_such_file_or_directory) {
        return true;
    }
    // remove is only tried when canonical succeeded. It returns false without an error when the
    // file had gone in the meantime, and then there is nothing to report.
    const bool removed = !ec && fs::remove(target, ec);
    if (ec) {
        error = "cannot remove " + files.back() + ": " + ec.message() + "; nothing was replaced";
        return false;
    }
    if (removed) {
        observer("removed " + files.back());
    }
    return true;
}

void DataSetReplacement::removeCaches(std::vector<std::string>& removedCaches,
                                      const ChangeObserver& observer) const {
    for (const std::string& cache : caches) {
        std::error_code ec;
        // A cache that is absent or cannot be removed is skipped silently; only removed caches
        // reach removedCaches and the observer.
        if (fs::remove(cache, ec)) {
            removedCaches.push_back(cache);
            observer("removed " + cache);
        }
    }
}

bool DataSetReplacement::commitAll(const Writers& writers, const ChangeObserver& observer) const {
    for (size_t i = 0; i < writers.size(); ++i) {
        // The files are committed in path order, so the last file, which marks the set complete,
        // takes its name last; the loop stops at the first failure.
        if (!writers[i]->commit()) {
            return false;
        }
        observer("renamed the new " + files[i]);
    }
    return true;
}

// Puts the files of a data set in place so that the program, killed at any moment, leaves the old
// set whole, the new set whole, or a set without its last file, which run.sh takes for missing and
// has generated again. The steps:
//   1. every new file is written to a temporary file beside it; nothing that a reader sees changes;
//   2. a marker says that the folder holds an unfinished replacement of the generator's own;
//   3. the old last file goes, so that from now on the set looks incomplete;
//   4. the caches that the application derived from the old set go;
//   5. the other new files take their names, one after another;
//   6. the last file takes its name: the new set is whole;
//   7. the marker goes.
// A run that finds the marker may replace what a stopped run left without being asked to: those
// files are either the set the user asked to replace or the generator's own.
#ifndef MOXVIEW_DATA_SET_REPLACEMENT_H
#define MOXVIEW_DATA_SET_REPLACEMENT_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CacheFileWriter;

class DataSetReplacement {
public:
    // Told of each change to the folder just after it is made, in a few words: a test stops the
    // program there to see what a kill would leave.
    using ChangeObserver = std::function<void(const std::string& change)>;

    // files: the paths of the set, the one whose presence says the set is complete last. caches:
    // files the application derives from a set and keeps beside it.
    DataSetReplacement(std::vector<std::string> files, std::string marker, std::vector<std::string> caches);

    // The files of the set that are there already.
    std::vector<std::string> existingFiles() const;
    // Whether a run was stopped while it replaced the set.
    bool isUnfinished() const;
    // Removes the temporary files that killed runs left beside the set's files and the marker.
    void removeStaleTemporaries() const;

    // texts: the new content of each file, in the order of the paths. On failure error says why;
    // the folder then holds the old set whole, unless error says that it stays incomplete.
    bool replace(const std::vector<std::string>& texts, std::vector<std::string>& removedCaches,
                 std::string& error, const ChangeObserver& observer) const;

private:
    using Writers = std::vector<std::unique_ptr<CacheFileWriter>>;

    bool prepareAll(const std::vector<std::string>& texts, Writers& writers, std::string& error) const;
    bool writeMarker(std::string& error) const;
    bool removeLastFile(std::string& error, const ChangeObserver& observer) const;
    void removeCaches(std::vector<std::string>& removedCaches, const ChangeObserver& observer) const;
    bool commitAll(const Writers& writers, const ChangeObserver& observer) const;

    std::vector<std::string> files;
    std::string marker;
    std::vector<std::string> caches;
};

#endif

// The temporary files that writers leave when they are killed before they are done: made by real
// writers in another process that ends without cleaning up, so they carry the writers' own names.
#ifndef MOXVIEW_TESTS_KILLED_WRITER_H
#define MOXVIEW_TESTS_KILLED_WRITER_H

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CacheFileWriter.h"

// The entries of a folder, hidden ones too, in ascending order.
inline std::vector<std::string> entriesOf(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The names, ascending, of the temporary files that count writers of the file at path leave beside
// it when they are killed once their text is on the disk.
inline std::vector<std::string> temporariesOfKilledWriters(const std::string& path, const std::string& text,
                                                           int count = 1) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const std::vector<std::string> before = entriesOf(folder);
    const pid_t child = fork();
    if (child == 0) {
        // Each writer holds its file while the next one starts, as writers still at work do.
        std::vector<std::unique_ptr<CacheFileWriter>> writers;
        bool prepared = true;
        for (int i = 0; i < count; ++i) {
            writers.push_back(std::make_unique<CacheFileWriter>(
                path, [](const std::string& failed, const std::string& cause) {
                    std::fprintf(stderr, "Cannot write %s: %s\n", failed.c_str(), cause.c_str());
                }));
            prepared = writers.back()->prepare(text) && prepared;
        }
        _exit(prepared ? 0 : 1);  // without the writers' clean-up, as a killed process ends
    }
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer of " << path << " failed";
    const std::vector<std::string> after = entriesOf(folder);
    std::vector<std::string> left;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(left));
    return left;
}

#endif

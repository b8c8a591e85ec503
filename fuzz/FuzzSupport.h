// Shared by the libFuzzer targets of the data readers: a private folder for the files a reader is
// given, the input written into it, the input cut into parts, and invariant checks that end the
// run with a message libFuzzer reports as a crash.
#ifndef MOXVIEW_FUZZ_SUPPORT_H
#define MOXVIEW_FUZZ_SUPPORT_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#define FUZZ_CHECK(condition)                                                                 \
    do {                                                                                      \
        if (!(condition)) {                                                                   \
            fprintf(stderr, "%s:%d: invariant failed: %s\n", __FILE__, __LINE__, #condition); \
            abort();                                                                          \
        }                                                                                     \
    } while (0)

// A folder of this process, removed at exit; the readers' progress lines go to /dev/null, since
// printing them for every input would slow fuzzing to a crawl (errors of the run go to stderr).
inline std::string const& fuzzFolder() {
    static std::string const folder = [] {
        if (!freopen("/dev/null", "w", stdout))
            abort();
        // Every input is written to a file: in memory, where there is such a folder, that is many
        // times faster than on a disk.
        std::error_code error;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::string pattern = (base / "moxview-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            abort();
        static std::string const removeAtExit = pattern;
        atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removeAtExit, ignored);
        });
        return pattern + "/";
    }();
    return folder;
}

// Writes text to a file below the fuzz folder, creating its folders, and returns its path.
inline std::string writeFuzzFile(std::string const& relativePath, std::string_view text) {
    std::string path = fuzzFolder() + relativePath;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), std::streamsize(text.size()));
    return path;
}

// The input cut at each line "--" into at most count parts; missing parts are empty.
inline std::vector<std::string_view> fuzzParts(uint8_t const* data, size_t size, size_t count) {
    std::string_view rest(reinterpret_cast<char const*>(data), size);
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < count) {
        size_t cut = rest.find("\n--\n");
        if (cut == std::string_view::npos)
            break;
        parts.push_back(rest.substr(0, cut + 1));
        rest.remove_prefix(cut + 4);
    }
    parts.push_back(rest);
    parts.resize(count);
    return parts;
}

#endif

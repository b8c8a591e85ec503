// Helpers of the tests that read and write BMP files.
#ifndef MOXVIEW_TESTS_BMP_TEST_SUPPORT_H
#define MOXVIEW_TESTS_BMP_TEST_SUPPORT_H

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

inline std::vector<unsigned char> readAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// BMP header fields are little-endian whatever the machine.
inline uint32_t le32(const std::vector<unsigned char>& bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

inline void put32(std::vector<unsigned char>& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = (unsigned char)(v >> (8 * i));
}

// A 54-byte header of a 900 x 800 24-bit image plus a few pixel bytes.
inline std::vector<unsigned char> templateBytes(uint16_t bits = 24, uint32_t compression = 0) {
    std::vector<unsigned char> bytes(64, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(bytes, 2, 54 + 2700 * 800);
    put32(bytes, 10, 54);
    put32(bytes, 14, 40);
    put32(bytes, 18, 900);
    put32(bytes, 22, 800);
    bytes[26] = 1;
    bytes[28] = (unsigned char)bits;
    put32(bytes, 30, compression);
    put32(bytes, 34, 2700 * 800);
    put32(bytes, 38, 2835);
    put32(bytes, 42, 2835);
    return bytes;
}

// The BMP writer reads its template from the working directory: while this lives, that is a fresh
// empty directory of the test's own, removed again at the end.
class ScratchWorkingDirectory {
public:
    explicit ScratchWorkingDirectory(const std::filesystem::path& dir)
        : previous(std::filesystem::current_path()), dir(dir) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
    }
    ~ScratchWorkingDirectory() {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(dir);
    }
    ScratchWorkingDirectory(const ScratchWorkingDirectory&) = delete;
    ScratchWorkingDirectory& operator=(const ScratchWorkingDirectory&) = delete;

    const std::filesystem::path previous;
    const std::filesystem::path dir;
};

#endif

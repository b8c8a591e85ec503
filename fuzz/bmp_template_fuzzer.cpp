// The screenshot template "dummy.bmp": a template is taken only when it describes an uncompressed
// 24-bit image with its pixels after a 54-byte header, and an image written under it keeps its
// header but for the size fields, which describe the image.
#include <cstring>
#include <iterator>

#include "FuzzSupport.h"
#include "ImageSaving.h"

namespace {

uint32_t readLE32(unsigned char const* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

std::string readFile(std::string const& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    // The writer takes its template from the working directory.
    static bool const inFolder = chdir(fuzzFolder().c_str()) == 0;
    FUZZ_CHECK(inFolder);
    writeFuzzFile("dummy.bmp", std::string_view(reinterpret_cast<char const*>(data), size));

    unsigned char header[kBMPHeaderSize];
    bool const usable = readBMPTemplateHeader("dummy.bmp", header);
    if (usable) {
        FUZZ_CHECK(size >= size_t(kBMPHeaderSize) && std::memcmp(header, data, kBMPHeaderSize) == 0);
        FUZZ_CHECK(header[0] == 'B' && header[1] == 'M' && readLE32(header + 10) == 54);
        FUZZ_CHECK(readLE32(header + 14) == 40 && header[28] == 24 && header[29] == 0 &&
                   readLE32(header + 30) == 0);
    }

    int const width = 5, height = 3;
    std::vector<unsigned char> rows(size_t(bmpRowBytes(width)) * height, 0x7f);
    std::remove("shot.bmp");
    bool const written = writeBMP("shot.bmp", width, height, rows);
    FUZZ_CHECK(written == usable);
    if (!written)
        return 0;
    std::string const image = readFile("shot.bmp");
    FUZZ_CHECK(image.size() == size_t(kBMPHeaderSize) + rows.size());
    auto const* bytes = reinterpret_cast<unsigned char const*>(image.data());
    FUZZ_CHECK(readLE32(bytes + 2) == image.size() && readLE32(bytes + 34) == rows.size());
    FUZZ_CHECK(readLE32(bytes + 18) == uint32_t(width) && readLE32(bytes + 22) == uint32_t(height));
    for (int k = 0; k < kBMPHeaderSize; ++k) {
        bool const sizeField = (k >= 2 && k < 6) || (k >= 18 && k < 26) || (k >= 34 && k < 38);
        FUZZ_CHECK(sizeField || bytes[k] == data[k]);
    }
    FUZZ_CHECK(std::memcmp(bytes + kBMPHeaderSize, rows.data(), rows.size()) == 0);
    return 0;
}

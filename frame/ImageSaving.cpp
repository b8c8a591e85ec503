#include <GL/glew.h>

#include "ImageSaving.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "Diagnostics.h"

namespace {
const char* const kTemplatePath = "dummy.bmp";

uint32_t readLE32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

uint16_t readLE16(const unsigned char* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

void writeLE32(unsigned char* p, const uint32_t& value) {
    for (int i = 0; i < 4; ++i)
        p[i] = (unsigned char)((value >> (8 * i)) & 0xff);
}

bool isTemplateFile(const char* path) {
    std::error_code error;
    return std::filesystem::equivalent(path, kTemplatePath, error) && !error;
}

// A half-written image is worse than none; devices and the like are left alone.
bool reportWriteFailure(const char* path) {
    printMessage("can't write file");
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error))
        std::filesystem::remove(path, error);
    return false;
}

// Each writer reads the template once per image; a bad one is reported alike by both.
bool loadTemplateHeader(unsigned char header[kBMPHeaderSize]) {
    if (readBMPTemplateHeader(kTemplatePath, header))
        return true;
    printMessage("can't read dummy.bmp");
    return false;
}

bool writeUnderHeader(unsigned char header[kBMPHeaderSize], const char* path, const int& width,
                      const int& height, const std::vector<unsigned char>& rows) {
    int64_t imageBytes = int64_t(bmpRowBytes(width)) * height;
    if (width <= 0 || height <= 0 || int64_t(rows.size()) != imageBytes || isTemplateFile(path)) {
        printMessage("can't write file");
        return false;
    }

    writeLE32(header + 2, uint32_t(kBMPHeaderSize + imageBytes));
    writeLE32(header + 18, uint32_t(width));
    writeLE32(header + 22, uint32_t(height));
    writeLE32(header + 34, uint32_t(imageBytes));

    std::ofstream file(path, std::ios_base::out | std::ios_base::binary | std::ios_base::trunc);
    if (!file.is_open()) {
        printMessage("can't write file");
        return false;
    }
    file.write(reinterpret_cast<const char*>(header), kBMPHeaderSize);
    file.write(reinterpret_cast<const char*>(rows.data()), std::streamsize(rows.size()));
    file.close();
    if (file.fail())
        return reportWriteFailure(path);
    return true;
}

}  // namespace

int bmpRowBytes(const int& width) {
    return (3 * width + 3) / 4 * 4;
}

bool readBMPTemplateHeader(const char* templatePath, unsigned char header[kBMPHeaderSize]) {
    std::ifstream file(templatePath, std::ios_base::in | std::ios_base::binary);
    if (!file.read(reinterpret_cast<char*>(header), kBMPHeaderSize))
        return false;
    bool isBitmap = header[0] == 'B' && header[1] == 'M';
    bool pixelsFollowHeader = readLE32(header + 10) == uint32_t(kBMPHeaderSize);
    bool plainInfoHeader = readLE32(header + 14) == 40;
    bool is24Bit = readLE16(header + 28) == 24;
    bool uncompressed = readLE32(header + 30) == 0;
    return isBitmap && pixelsFollowHeader && plainInfoHeader && is24Bit && uncompressed;
}

bool writeBMP(const char* path, const int& width, const int& height, const std::vector<unsigned char>& rows) {
    unsigned char header[kBMPHeaderSize];
    return loadTemplateHeader(header) && writeUnderHeader(header, path, width, height, rows);
}

bool saveBMP(const char* path, const int& width, const int& height) {
    unsigned char header[kBMPHeaderSize];
    if (!loadTemplateHeader(header))
        return false;
    if (width <= 0 || height <= 0) {
        printMessage("can't write file");
        return false;
    }
    // Zero-filled, so the padding at the end of each row is defined: OpenGL skips it.
    std::vector<unsigned char> rows(size_t(bmpRowBytes(width)) * size_t(height), 0);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadPixels(0, 0, width, height, GL_BGR, GL_UNSIGNED_BYTE, rows.data());
    glPopClientAttrib();
    return writeUnderHeader(header, path, width, height, rows);
}

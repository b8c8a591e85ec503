/*
 * Writes the current OpenGL picture, or rows already prepared, as an uncompressed 24-bit BMP file.
 * Each write copies the header of a template file, checks its layout, and patches its size, width
 * and height fields before the rows are written after it. saveBMP reads pixels from the current
 * read framebuffer, going through a single-sample copy when the frame is multisampled and
 * framebuffer objects exist; writeBMP takes rows already in BMP layout. Each failure prints a
 * message and, when a reason string is given, stores the cause there.
 */
#include <GL/glew.h>

#include "ImageSaving.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "CacheFileWriter.h"
#include "ColorFramebuffer.h"
#include "Diagnostics.h"

namespace {
const char* const kTemplatePath = "dummy.bmp";

// BMP fields are little-endian whatever the host's byte order, so they are assembled byte by byte.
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

// Any error in the comparison counts as not the template, so the write goes ahead.
bool isTemplateFile(const char* path) {
    std::error_code error;
    return std::filesystem::equivalent(path, kTemplatePath, error) && !error;
}

// The system's words for a failed call.
std::string systemReason(int error) {
    return error != 0 ? std::strerror(error) : "the file could not be read";
}

bool failToRead(const std::string& cause, std::string* reason) {
    printMessage("can't read dummy.bmp\n");
    if (reason)
        *reason = cause;
    return false;
}

// Each writer reads the template once per image; a bad one is reported alike by both.
bool loadTemplateHeader(unsigned char header[kBMPHeaderSize], std::string* reason) {
    std::string cause;
    if (readBMPTemplateHeader(kTemplatePath, header, &cause))
        return true;
    std::error_code error;
    // If the absolute path cannot be formed, the error is ignored and the quoted path comes out
    // empty.
    const std::filesystem::path where = std::filesystem::absolute(kTemplatePath, error);
    return failToRead("the image template \"" + where.string() + "\" " + cause, reason);
}

bool writeUnderHeader(unsigned char header[kBMPHeaderSize], const char* path, const int& width,
                      const int& height, const std::vector<unsigned char>& rows, std::string* reason) {
    // Computed in 64 bits, so width times height cannot overflow int. Rows must match exactly:
    // with width 5 each row is 16 bytes, so a 5 by 2 image needs 32.
    int64_t imageBytes = int64_t(bmpRowBytes(width)) * height;
    if (width <= 0 || height <= 0)
        return failToWriteImage(path, "the image has no pixels", reason);
    if (int64_t(rows.size()) != imageBytes)
        return failToWriteImage(path, "its pixel rows do not fit its size", reason);
    if (isTemplateFile(path))
        return failToWriteImage(path, "it is the image template, which is never overwritten", reason);

    // Patches the file size, width, height and pixel-data size fields; bit depth and the rest keep
    // the template's values checked on load.
    writeLE32(header + 2, uint32_t(kBMPHeaderSize + imageBytes));
    writeLE32(header + 18, uint32_t(width));
    writeLE32(header + 22, uint32_t(height));
    writeLE32(header + 34, uint32_t(imageBytes));

    std::string cause;
    // Only the second callback argument, the cause, is kept for the message.
    CacheFileWriter file(path, [&cause](const std::string&, const std::string& why) { cause = why; });
    if (!file.write({{header, size_t(kBMPHeaderSize)}, {rows.data(), rows.size()}}))
        return failToWriteImage(path, cause, reason);
    return true;
}

// Restores the framebuffer bindings it found when it goes.
class FramebufferBindings {
public:
    FramebufferBindings() {
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    }
    ~FramebufferBindings() {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(draw));
    }
    FramebufferBindings(const FramebufferBindings&) = delete;
    FramebufferBindings& operator=(const FramebufferBindings&) = delete;

    GLint read = 0;
    GLint draw = 0;
};

// Alignment 4 pads each row to a multiple of 4 bytes, matching bmpRowBytes, and the other pack
// settings are reset so rows follow each other; BGR order and bottom-to-top rows are how a BMP
// with positive height stores pixels.
void readPixels(const int& width, const int& height, std::vector<unsigned char>& rows) {
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadPixels(0, 0, width, height, GL_BGR, GL_UNSIGNED_BYTE, rows.data());
    glPopClientAttrib();
}

// A multisampled frame keeps several samples per pixel, which the screen shows averaged. Read
// directly, some drivers (Mesa's among them) give one sample per pixel instead: the smoothing of
// every edge is lost and thin lines break up. So the samples are averaged into a single-sample
// buffer first, as the screen does, and the pixels read from there.
void readResolvedPixels(const int& width, const int& height, std::vector<unsigned char>& rows) {
    // Declared first, so destroyed last: the caller's bindings return after the temporary buffer
    // is gone.
    FramebufferBindings bindings;
    ColorFramebuffer resolved;
    resolved.allocate(0, width, height);
    // Leaves the resolved buffer bound for reading.
    copyRectangle(GLuint(bindings.read), 0, 0, resolved.name(), 0, 0, width, height, resolved.name());
    readPixels(width, height, rows);
    resolved.release();
}

bool isMultisampled() {
    GLint sampleBuffers = 0;
    // A nonzero sample-buffer count for the current framebuffer means the samples must be resolved
    // before reading.
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    return sampleBuffers > 0;
}

}  // namespace

bool failToWriteImage(const char* path, const std::string& cause, std::string* reason) {
    printMessage("can't write file \"%s\": %s\n", path, cause.c_str());
    if (reason)
        *reason = cause;
    return false;
}

// Three bytes per pixel rounded up to a multiple of 4: width 5 gives (15 + 3) / 4 * 4 = 16, width
// 4 gives 12.
int bmpRowBytes(const int& width) {
    return (3 * width + 3) / 4 * 4;
}

bool readBMPTemplateHeader(const char* templatePath, unsigned char header[kBMPHeaderSize],
                           std::string* reason) {
    std::string cause;
    // Cleared so that systemReason can recognise a failure that set no errno.
    errno = 0;
    std::FILE* file = std::fopen(templatePath, "rb");
    if (file == nullptr) {
        cause = "cannot be read: " + systemReason(errno);
    } else {
        if (std::fread(header, 1, kBMPHeaderSize, file) != size_t(kBMPHeaderSize))
            cause = "is shorter than a BMP header";
        std::fclose(file);
    }
    // Checks the signature, that pixels start right after the header, a 40-byte info header, 24
    // bits per pixel and no compression.
    if (cause.empty()) {
        bool isBitmap = header[0] == 'B' && header[1] == 'M';
        bool pixelsFollowHeader = readLE32(header + 10) == uint32_t(kBMPHeaderSize);
        bool plainInfoHeader = readLE32(header + 14) == 40;
        bool is24Bit = readLE16(header + 28) == 24;
        bool uncompressed = readLE32(header + 30) == 0;
        if (!(isBitmap && pixelsFollowHeader && plainInfoHeader && is24Bit && uncompressed))
            cause = "is not an uncompressed 24-bit BMP with a 54-byte header";
    }
    // Written on success too, then as an empty string.
    if (reason)
        *reason = cause;
    return cause.empty();
}

bool writeBMP(const char* path, const int& width, const int& height, const std::vector<unsigned char>& rows,
              std::string* reason) {
    unsigned char header[kBMPHeaderSize];
    // The template is read first, so a bad template is reported before the rows are checked.
    return loadTemplateHeader(header, reason) && writeUnderHeader(header, path, width, height, rows, reason);
}

bool saveBMP(const char* path, const int& width, const int& height, std::string* reason) {
    unsigned char header[kBMPHeaderSize];
    if (!loadTemplateHeader(header, reason))
        return false;
    if (width <= 0 || height <= 0)
        return failToWriteImage(path, "the image has no pixels", reason);
    // Zero-filled, so the padding at the end of each row is defined: OpenGL skips it.
    std::vector<unsigned char> rows(size_t(bmpRowBytes(width)) * size_t(height), 0);
    // Drains errors left by earlier calls, so the check after the read sees only errors from the
    // read itself.
    while (glGetError() != GL_NO_ERROR) {
    }
    // Without framebuffer objects no resolve is possible, so a multisampled frame is read
    // directly.
    if (isMultisampled() && hasFramebufferObjects())
        readResolvedPixels(width, height, rows);
    else
        readPixels(width, height, rows);
    if (glGetError() != GL_NO_ERROR)
        return failToWriteImage(path, "the picture could not be read from OpenGL", reason);
    return writeUnderHeader(header, path, width, height, rows, reason);
}

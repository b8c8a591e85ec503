// Screenshot export as an uncompressed 24-bit BMP whose header is copied from the template image
// "dummy.bmp" in the working directory.
#ifndef MOXVIEW_IMAGE_SAVING_H
#define MOXVIEW_IMAGE_SAVING_H

#include <string>
#include <vector>

const int kBMPHeaderSize = 54;

// Bytes per pixel row: three per pixel, padded to a multiple of four.
int bmpRowBytes(const int& width);

// Reads the first 54 bytes of a template and checks that it describes an uncompressed 24-bit
// image whose pixels start right after them. False when it is missing, short or of another kind;
// then reason, when given, says which, in words that follow the template's name ("is shorter ...").
bool readBMPTemplateHeader(const char* templatePath, unsigned char header[kBMPHeaderSize],
                           std::string* reason = nullptr);

// Prints the line of an image that could not be written, "can't write file" with the path and the
// cause; sets reason to the cause when given, and returns false.
bool failToWriteImage(const char* path, const std::string& cause, std::string* reason);

// Writes rows (bottom row first, blue-green-red, bmpRowBytes(width) bytes each) under the header of
// the template "dummy.bmp", with the size fields set for this image. The file is written whole or not
// at all, as CacheFileWriter writes it: a file that was there keeps its bytes when the write fails,
// and what is not a regular file is refused. Refuses to overwrite the template, also through a link.
// On failure prints the line "can't read dummy.bmp", or "can't write file" with the path and the
// cause, returns false and, when given, sets reason to the cause in words for the user.
bool writeBMP(const char* path, const int& width, const int& height, const std::vector<unsigned char>& rows,
              std::string* reason = nullptr);

// Saves the colour buffer of the current OpenGL context, rectangle (0, 0, width, height), to path,
// as it shows on the screen: the samples of a multisampled frame are averaged first. Reads the
// buffer OpenGL currently reads from, so call it before the frame is swapped away. Fails as writeBMP.
bool saveBMP(const char* path, const int& width, const int& height, std::string* reason = nullptr);

#endif

// Screenshot export as an uncompressed 24-bit BMP whose header is copied from the template image
// "dummy.bmp" in the working directory.
#ifndef MOXVIEW_IMAGE_SAVING_H
#define MOXVIEW_IMAGE_SAVING_H

#include <vector>

const int kBMPHeaderSize = 54;

// Bytes per pixel row: three per pixel, padded to a multiple of four.
int bmpRowBytes(const int& width);

// Reads the first 54 bytes of a template and checks that it describes an uncompressed 24-bit
// image whose pixels start right after them. False when it is missing, short or of another kind.
bool readBMPTemplateHeader(const char* templatePath, unsigned char header[kBMPHeaderSize]);

// Writes rows (bottom row first, blue-green-red, bmpRowBytes(width) bytes each) under the header of
// the template "dummy.bmp", with the size fields set for this image. Refuses to overwrite the template.
// Prints "can't read dummy.bmp" or "can't write file" (no line end) and returns false on failure.
bool writeBMP(const char* path, const int& width, const int& height, const std::vector<unsigned char>& rows);

// Saves the colour buffer of the current OpenGL context, rectangle (0, 0, width, height), to path.
// Reads the buffer OpenGL currently reads from, so call it before the frame is swapped away.
bool saveBMP(const char* path, const int& width, const int& height);

#endif

// Writes the screenshot template: a white, uncompressed 24-bit BMP of the viewport's size whose
// 54-byte header the screenshot export copies.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {
const int kWidth = 900;
const int kHeight = 800;
const uint32_t kPixelsPerMetre = 2835;  // 72 dots per inch

void put16(std::vector<unsigned char>& out, const uint16_t& v) {
    out.push_back((unsigned char)(v & 0xff));
    out.push_back((unsigned char)(v >> 8));
}

void put32(std::vector<unsigned char>& out, const uint32_t& v) {
    for (int i = 0; i < 4; ++i)
        out.push_back((unsigned char)((v >> (8 * i)) & 0xff));
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        printf("usage: %s OUTPUT.bmp\n", argv[0]);
        return 1;
    }
    const uint32_t rowBytes = (3 * kWidth + 3) / 4 * 4;
    const uint32_t imageBytes = rowBytes * kHeight;

    std::vector<unsigned char> header;
    header.push_back('B');
    header.push_back('M');
    put32(header, 54 + imageBytes);  // file size
    put32(header, 0);                // reserved
    put32(header, 54);               // pixel data offset
    put32(header, 40);               // information header size
    put32(header, kWidth);
    put32(header, kHeight);
    put16(header, 1);   // planes
    put16(header, 24);  // bits per pixel
    put32(header, 0);   // no compression
    put32(header, imageBytes);
    put32(header, kPixelsPerMetre);
    put32(header, kPixelsPerMetre);
    put32(header, 0);  // palette colours
    put32(header, 0);  // important colours

    std::vector<unsigned char> pixels(imageBytes, 0xff);
    std::ofstream file(argv[1], std::ios_base::out | std::ios_base::binary | std::ios_base::trunc);
    file.write(reinterpret_cast<const char*>(header.data()), std::streamsize(header.size()));
    file.write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(pixels.size()));
    file.close();
    if (file.fail()) {
        printf("can't write file %s\n", argv[1]);
        return 1;
    }
    return 0;
}

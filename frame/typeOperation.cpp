#include "typeOperation.h"

#include "Diagnostics.h"

namespace {

template <typename Stream>
bool openStream(Stream& stream, const char* path, std::ios_base::openmode mode, const bool& binary) {
    if (binary)
        mode |= std::ios_base::binary;
    stream.open(path, mode);
    if (!stream.is_open()) {
        printMessage("Fail to read file: %s.\n", path);
        return false;
    }
    return true;
}

}  // namespace

bool open_file(std::ifstream& stream, const char* path, const bool& binary) {
    return openStream(stream, path, std::ios_base::in, binary);
}

bool open_file(std::ofstream& stream, const char* path, const bool& binary) {
    return openStream(stream, path, std::ios_base::out | std::ios_base::trunc, binary);
}

#include "typeOperation.h"

#include <cstdio>

bool open_file(std::ifstream& stream, const char* path, const bool& binary) {
    std::ios_base::openmode mode = std::ios_base::in;
    if (binary)
        mode |= std::ios_base::binary;
    stream.open(path, mode);
    if (!stream.is_open()) {
        printf("Fail to read file: %s.\n", path);
        return false;
    }
    return true;
}

bool open_file(std::ofstream& stream, const char* path, const bool& binary) {
    std::ios_base::openmode mode = std::ios_base::out | std::ios_base::trunc;
    if (binary)
        mode |= std::ios_base::binary;
    stream.open(path, mode);
    if (!stream.is_open()) {
        printf("Fail to read file: %s.\n", path);
        return false;
    }
    return true;
}

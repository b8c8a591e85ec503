#include "TextLines.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

#include "Diagnostics.h"
#include "typeOperation.h"

bool readWholeFile(char const* path, std::string& text) {
    std::ifstream file;
    if (!open_file(file, path, false))
        return false;
    // open_file lets only regular files through, so the size is known; a read error still must not
    // end the program.
    try {
        // open_file may have read past a byte-order mark: the text starts where it left off.
        std::streamoff const start = file.tellg();
        file.seekg(0, std::ios::end);
        std::streamoff const size = std::streamoff(file.tellg()) - start;
        file.seekg(start);
        if (start < 0 || size < 0 || !file)
            throw std::ios_base::failure("no size");
        text.resize(size_t(size));
        file.read(text.data(), size);
        text.resize(size_t(file.gcount()));
    } catch (std::exception const&) {
        text.clear();
        printMessage("Fail to read file: %s.\n", pathForMessage(path).c_str());
        return false;
    }
    return true;
}

LineReader::LineReader(std::string_view text) : text(text), lineFeed(text.find('\n')) {}

bool LineReader::next(std::string_view& line) {
    if (position >= text.size())
        return false;
    if (lineFeed != std::string_view::npos && lineFeed < position)
        lineFeed = text.find('\n', position);
    size_t const limit = lineFeed == std::string_view::npos ? text.size() : lineFeed;
    // memchr, as find does for '\n': most files are long and their lines short.
    void const* carriageReturn = std::memchr(text.data() + position, '\r', limit - position);
    size_t const end =
        carriageReturn ? size_t(static_cast<char const*>(carriageReturn) - text.data()) : limit;
    line = text.substr(position, end - position);
    if (end == text.size())
        position = end;
    else if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
        position = end + 2;
    else
        position = end + 1;
    ++number;
    return true;
}

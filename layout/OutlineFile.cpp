#include "OutlineFile.h"

#include <sstream>

#include "TextLines.h"

namespace {

// The white-space-separated numbers of one line up to the first that does not parse.
template <typename T>
std::vector<T> parseNumbers(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::vector<T> values;
    T value;
    while (in >> value)
        values.push_back(value);
    return values;
}

}  // namespace

bool read_outline_file(std::string_view text, OutlineFile& out, std::string& problem) {
    OutlineFile file;
    LineReader lines(text);
    std::string_view line;
    if (lines.next(line))
        file.groups = parseNumbers<int>(line);
    if (lines.next(line))
        file.polygonCounts = parseNumbers<int>(line);
    long long total = 0;
    for (int count : file.polygonCounts) {
        if (count < 0) {
            problem = "negative polygon count";
            return false;
        }
        total += count;
    }
    // Polygons are collected as their lines arrive, so a count larger than the file is noticed
    // before anything is kept and never sizes a list by itself.
    while ((long long)(file.polygons.size()) < total && lines.next(line)) {
        const std::vector<float> values = parseNumbers<float>(line);
        std::vector<vec2f>& polygon = file.polygons.emplace_back();
        for (size_t i = 0; i + 1 < values.size(); i += 2)
            polygon.push_back(makeVec2f(values[i], values[i + 1]));
    }
    if ((long long)(file.polygons.size()) < total) {
        problem = std::to_string(file.polygons.size()) + " of " + std::to_string(total) + " polygon lines";
        return false;
    }
    out = std::move(file);
    return true;
}

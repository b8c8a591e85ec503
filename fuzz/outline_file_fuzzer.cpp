// The borough outline file: a file that is read has as many polygons as its counts add up to, and
// a file that is not read leaves the outlines untouched.
#include <numeric>
#include <string_view>

#include "FuzzSupport.h"
#include "OutlineFile.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    OutlineFile outlines;
    outlines.groups = {-1};
    std::string problem;
    if (!read_outline_file(text, outlines, problem)) {
        FUZZ_CHECK(!problem.empty());
        FUZZ_CHECK(outlines.groups == std::vector<int>{-1} && outlines.polygons.empty());
        return 0;
    }
    long long total = 0;
    for (int count : outlines.polygonCounts) {
        FUZZ_CHECK(count >= 0);
        total += count;
    }
    FUZZ_CHECK((long long)(outlines.polygons.size()) == total);
    // No polygon holds more points than its line had numbers.
    size_t points = 0;
    for (auto const& polygon : outlines.polygons)
        points += polygon.size();
    FUZZ_CHECK(points <= size / 2 + 1);
    return 0;
}

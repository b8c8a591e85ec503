// A node attribute file over a fixed node index: positions and groups are sized to the index, and
// with more than twelve groups every group is ranked into 0 to 12.
#include <cmath>
#include <set>

#include "FuzzSupport.h"
#include "HighOrderNetworkData.h"

namespace {

// Nodes [0] to [15], [0, 1], [1, 2], [3, 4] and [0, 1, 2]: more than thirteen, so that ranking shows.
std::map<HighOrderNode, int> const& nodeIndex() {
    static std::map<HighOrderNode, int> const index = [] {
        std::map<HighOrderNode, int> nodes;
        for (int place = 0; place < 16; ++place)
            nodes.emplace(HighOrderNode({place}), int(nodes.size()));
        for (std::vector<int> const& path : {std::vector<int>{0, 1}, {1, 2}, {3, 4}, {0, 1, 2}})
            nodes.emplace(HighOrderNode(path), int(nodes.size()));
        return nodes;
    }();
    return index;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    std::string const path = writeFuzzFile("attribs.csv", text);
    std::map<HighOrderNode, int> index = nodeIndex();
    std::vector<vec2f> positions;
    std::vector<int> groups;
    FUZZ_CHECK(HighOrderNetworkData::readMoxAttribs(positions, groups, index, path.c_str()));
    FUZZ_CHECK(positions.size() == index.size() && groups.size() == index.size());
    // A position is read from a row or unknown, never anything between.
    for (vec2f const& p : positions)
        FUZZ_CHECK(isHONodePositionKnown(p) || (std::isnan(p.x) && std::isnan(p.y)));
    // Twelve groups or fewer stay as read, beside the 0 of nodes without a row; more are ranked
    // into 0 to 12.
    std::set<int> distinct(groups.begin(), groups.end());
    FUZZ_CHECK(distinct.size() <= 13);
    return 0;
}

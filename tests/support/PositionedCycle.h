// A data set folder whose attribute file a test writes row by row: the first-order nodes [0] to
// [15], numbered 0 to 15, on one network that passes flow round a cycle.
#ifndef MOXVIEW_TESTS_POSITIONED_CYCLE_H
#define MOXVIEW_TESTS_POSITIONED_CYCLE_H

#include <functional>
#include <string>

#include "TempFolder.h"

const int kCycleNodes = 16;

// "x,y" of node k on a 4 x 4 grid 10 apart: four columns and four rows.
inline std::string gridPosition(int k) {
    return std::to_string(10 * (k % 4)) + "," + std::to_string(10 * (k / 4));
}

// The row of node k gives position(k) as its "x,y" and k % 3 as its group; an empty text leaves the
// row out. The row of node k is line k + 1 when no row before it is left out; reversed, the rows
// come last node first.
inline void writePositionedCycle(TempFolder const& folder, std::function<std::string(int)> const& position,
                                 bool reversed = false) {
    std::string network, attributes;
    for (int k = 0; k < kCycleNodes; ++k) {
        network += std::to_string(k) + "," + std::to_string((k + 1) % kCycleNodes) + ",1\n";
        if (!position(k).empty()) {
            const std::string row =
                std::to_string(k) + "," + position(k) + "," + std::to_string(k % 3) + "\n";
            attributes = reversed ? row + attributes : attributes + row;
        }
    }
    folder.write("meta.json", "{\"networks\": [\"a.csv\"]}");
    folder.write("a.csv", network);
    folder.write("attribs.csv", attributes);
}

#endif

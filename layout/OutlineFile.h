// The outline file of the place groups (boroughs): line 1 the group ids, line 2 the number of
// polygons of each group, then one polygon per line as longitude-latitude pairs; further lines are
// ignored. Each line is read as white-space-separated numbers up to the first that does not parse.
#ifndef MOXVIEW_OUTLINE_FILE_H
#define MOXVIEW_OUTLINE_FILE_H

#include <string>
#include <string_view>
#include <vector>

#include "typeOperation.h"

struct OutlineFile {
    std::vector<int> groups;
    std::vector<int> polygonCounts;
    // In file order, the polygons of group 0 first; points as (longitude, latitude).
    std::vector<std::vector<vec2f>> polygons;
};

// Reads the file's text. False, with out unchanged and the reason in problem, when a polygon count is
// negative or the file has fewer polygon lines than the counts add up to.
bool read_outline_file(std::string_view text, OutlineFile& out, std::string& problem);

#endif

// A higher-order node as the generator handles it: the places of a path, oldest first and the
// current place last, with the text form and the order the network files use.
#ifndef MOXVIEW_PLACE_PATH_H
#define MOXVIEW_PLACE_PATH_H

#include <string>
#include <vector>

using PlacePath = std::vector<int>;

// Current place first, then the history from the most recent to the oldest, joined by "|".
std::string placePathText(const PlacePath& path);

// Shorter paths first; paths of one length by current place, then by the most recent history
// element, and so on backwards.
struct PlacePathLess {
    bool operator()(const PlacePath& a, const PlacePath& b) const;
};

#endif

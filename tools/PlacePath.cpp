/*
 * Gives place paths a text form and an ordering, both reading from the current place backwards.
 */
#include "PlacePath.h"

std::string placePathText(const PlacePath& path) {
    std::string text;
    // Walks from the back: {3, 7, 5} gives "5|7|3".
    for (size_t i = path.size(); i-- > 0;) {
        if (i + 1 < path.size()) {
            text += '|';
        }
        text += std::to_string(path[i]);
    }
    return text;
}

bool PlacePathLess::operator()(const PlacePath& a, const PlacePath& b) const {
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    for (size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i]) {
            return a[i] < b[i];
        }
    }
    return false;
}

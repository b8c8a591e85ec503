/*
 * Gives a higher-order node its text form, and the ordering by which node maps number nodes.
 */
#include "HighOrderNode.h"

std::string HighOrderNode::toString() const {
    std::string text;
    for (auto id = path.rbegin(); id != path.rend(); ++id) {
        if (id != path.rbegin())
            text += '|';
        text += std::to_string(*id);
    }
    return text;
}

bool operator<(HighOrderNode const& a, HighOrderNode const& b) {
    if (a.path.size() == b.path.size()) {
        // Compares from the current place backwards, so [2, 3] sorts before [1, 5] because 3 < 5,
        // whatever the older elements are.
        for (size_t k = a.path.size(); k-- > 0;) {
            if (a.path[k] != b.path[k])
                return a.path[k] < b.path[k];
        }
    }
    return a.path.size() < b.path.size();
}

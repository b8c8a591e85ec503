// Value types of the network model: the higher-order node (a path of first-order places), the
// edge record, and the dense numbering of keys in first-seen order.
#ifndef MOXVIEW_HIGH_ORDER_NODE_H
#define MOXVIEW_HIGH_ORDER_NODE_H

#include <map>
#include <string>
#include <vector>

// A node of order k: k first-order ids, the oldest history element first and the current place
// last. Nodes key every ordered map of nodes, so operator< below fixes node numbering.
class HighOrderNode {
public:
    HighOrderNode() = default;
    HighOrderNode(std::vector<int> const& ids) : path(ids) {}

    int order() const { return int(path.size()); }
    // The path must not be empty.
    int currentNode() const { return path.back(); }
    bool isFirstOrder() const { return path.size() == 1; }
    // "current|most recent|...|oldest", e.g. [12, 7, 40] gives "40|7|12"; empty path gives "".
    std::string toString() const;

    std::vector<int> path;
};

// Shorter paths first; equal lengths compare from the current place towards the oldest element.
bool operator<(HighOrderNode const& a, HighOrderNode const& b);

struct HighOrderEdge {
    HighOrderEdge(int const& from, int const& to, float const& weight)
        : from(from), to(to), weight(weight), probability(0.0f) {}

    int from;
    int to;
    // In a difference network both are differences and may be negative.
    float weight;
    float probability;
};

// Returns the number of key, giving an unseen key the next free number (0, 1, 2, ...). The key
// type is taken from the map alone, so a text literal can number std::string keys.
template <typename K>
int getItemIndex(std::map<K, int>& index, typename std::map<K, int>::key_type const& key) {
    // One search serves both the lookup and the insertion: loaders number every line's keys.
    auto found = index.lower_bound(key);
    if (found != index.end() && !index.key_comp()(key, found->first))
        return found->second;
    int number = int(index.size());
    index.emplace_hint(found, key, number);
    return number;
}

// The inverse of a numbering by getItemIndex: keys[n] is the key numbered n.
template <typename K>
void keysInNumberOrder(std::map<K, int> const& index, std::vector<K>& keys) {
    keys.resize(index.size());
    for (auto const& entry : index)
        keys[entry.second] = entry.first;
}

#endif

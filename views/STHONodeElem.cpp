/*
 * Orders source records by the weight of their usage status, then by the last place of the path,
 * then by path length, then by the earlier places from newest to oldest.
 */
#include "STHONodeElem.h"

const int stho_node_status_weight[4] = {-200, 100, -100, 0};

namespace {
int statusWeight(const unsigned char& status) {
    // Any status above 3 weighs 0, the same as status 3.
    return status < 4 ? stho_node_status_weight[status] : 0;
}
}  // namespace

bool operator<(const STHONodeElem& a, const STHONodeElem& b) {
    const int wa = statusWeight(a.status);
    const int wb = statusWeight(b.status);
    if (wa != wb)
        return wa < wb;
    const std::vector<int>& pa = a.node->path;
    const std::vector<int>& pb = b.node->path;
    // Both paths must be non-empty.
    if (pa.back() != pb.back())
        return pa.back() < pb.back();
    if (pa.size() != pb.size())
        return pa.size() < pb.size();
    // Most recent history first, back to the oldest.
    for (int k = int(pa.size()) - 2; k >= 0; --k) {
        if (pa[k] != pb[k])
            return pa[k] < pb[k];
    }
    return false;
}

// The 2-D layout and the groups of the higher-order nodes. Places keep their relative geography
// but are spread apart so that dense areas do not collapse; the nodes of one place sit in a small
// ring around it, each pointing towards where its history came from. A node's group is the
// cluster of its current place.
#ifndef MOXVIEW_NODE_LAYOUT_H
#define MOXVIEW_NODE_LAYOUT_H

#include <vector>

#include "PlaceClustering.h"
#include "PlacePath.h"
#include "TaxiRegion.h"

class NodeLayout {
public:
    NodeLayout(const std::vector<TaxiRegion>& regions, int numGroups);

    PlanePoint position(const PlacePath& path) const;
    int group(const PlacePath& path) const { return placeGroups[path.back()]; }
    int numGroups() const;

private:
    void spreadAnchors();

    std::vector<PlanePoint> placeAnchors;
    std::vector<int> placeGroups;
};

#endif

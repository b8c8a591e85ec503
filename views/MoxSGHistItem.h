#ifndef MOXVIEW_MOX_SG_HIST_ITEM_H
#define MOXVIEW_MOX_SG_HIST_ITEM_H

#include "typeOperation.h"

// One rectangle of the subgraph view's contribution histogram: the share of one traced node's
// flow that went into one node group, stacked in that group's column.
struct MoxSGHistItem {
    // Bounds included, so that a click on the shared edge of two stacked items takes the first.
    bool contains(const vec2f& p) const;

    int group;
    int node;
    // Place of the node among the contributions, 0 for the largest.
    int rank;
    // Lower-left and upper-right corners in view pixels.
    vec2f min;
    vec2f max;
};

#endif

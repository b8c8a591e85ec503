// Sort record of one target of the source-target view: targets are stacked from the top in the
// order of their key b, then of a, both largest first.
#ifndef MOXVIEW_STHOT_NODE_ELEM_H
#define MOXVIEW_STHOT_NODE_ELEM_H

struct STHOTNodeElem {
    float a;
    float b;
    int index;
};

STHOTNodeElem makeSTHOTNodeElem(const float& a, const float& b, const int& index);

bool operator<(const STHOTNodeElem& x, const STHOTNodeElem& y);

#endif

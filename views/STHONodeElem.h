// Sort record of one source of the source-target view: the sources are listed by usage status
// (difference networks), then by current place, then by history.
#ifndef MOXVIEW_STHO_NODE_ELEM_H
#define MOXVIEW_STHO_NODE_ELEM_H

#include "HighOrderNode.h"

// Sort weight per usage status: not in use, first network only, second network only, both.
// Nodes of the second network come before those of the first; nodes of both stand between them.
extern const int stho_node_status_weight[4];

struct STHONodeElem {
    HighOrderNode* node;
    int id;
    unsigned char status;
};

// Two records of the same node compare equal.
bool operator<(const STHONodeElem& a, const STHONodeElem& b);

#endif

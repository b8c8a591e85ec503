// Accumulator of one history place of the source-target view while its layout is built: the
// leftmost column the place occurs in and the display indices of the sources whose paths hold it.
#ifndef MOXVIEW_DISPLAY_FO_NODE_H
#define MOXVIEW_DISPLAY_FO_NODE_H

struct _DisplayFONode {
    int minColumn = 0;
    float sumY = 0.0f;
    int count = 0;
    int index = -1;
    int foId = -1;
};

#endif

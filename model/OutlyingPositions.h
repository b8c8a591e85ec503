// Which layout positions lie so far from the bulk of the others that the rest could not be drawn
// with them. A view that fits every position into its area gives each axis the span of all
// positions: one coordinate a billion times further out than the others leaves them all on one
// pixel line, however many there are.
#ifndef MOXVIEW_OUTLYING_POSITIONS_H
#define MOXVIEW_OUTLYING_POSITIONS_H

#include <vector>

#include "typeOperation.h"

// Per position: true when its x or its y lies more than a thousand spreads from the median of
// that axis, the spread being the median distance from the median of the coordinates that differ
// from it. At least half of the positions lie within one spread of the median, so with such a
// coordinate in the fit they would share at most a five-hundredth of the axis, under a pixel at the
// subgraph view's size; any coordinate less extreme is kept, so a genuine layout's lonely nodes
// stay. An axis on which all positions agree has no outlier. Positions with a coordinate that is
// not finite are neither judged nor counted in the medians.
std::vector<bool> findOutlyingPositions(std::vector<vec2f> const& positions);

#endif

// Which layout positions lie so far from the others that the rest could not be drawn with them. A
// view that fits every position into its area gives each axis the span of all positions: one
// coordinate a billion times further out than the others leaves them all on one pixel line,
// however many there are.
#ifndef MOXVIEW_OUTLYING_POSITIONS_H
#define MOXVIEW_OUTLYING_POSITIONS_H

#include <vector>

#include "typeOperation.h"

// Per position: true when its x or its y belongs to a far group at either end of that axis: a few
// coordinates further from the nearest of the others than a thousand times the whole span of the
// others. With such a group in the fit the others would share less than a thousandth of the axis,
// under a pixel in any view. A lonely position, or a small group such as an airport outside its
// city, stays unless it is that far out. A far group is a few strays: at most a fifth of the
// positions of an axis are left out, and of fewer than five none. Positions that agree up to noise
// are one dot at any scale and need no room: where more than a fifth of an axis lies beside such a
// cluster, or some lie on either side of it, none is left out; where all the others agree exactly,
// nothing is far from them. The outcome does not depend on the order of the positions. Positions
// with a coordinate that is not finite are neither judged nor counted.
std::vector<bool> findOutlyingPositions(std::vector<vec2f> const& positions);

#endif

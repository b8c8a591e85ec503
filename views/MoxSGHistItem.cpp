/*
 * Point-in-rectangle hit test for one histogram item, its bounds included.
 */
#include "MoxSGHistItem.h"

bool MoxSGHistItem::contains(const vec2f& p) const {
    return inBound(p, min, max);
}

/*
 * Orders target records by larger b first, then larger a; index never decides.
 */
#include "STHOTNodeElem.h"

STHOTNodeElem makeSTHOTNodeElem(const float& a, const float& b, const int& index) {
    return STHOTNodeElem{a, b, index};
}

bool operator<(const STHOTNodeElem& x, const STHOTNodeElem& y) {
    if (x.b != y.b)
        return x.b > y.b;
    return x.a > y.a;
}

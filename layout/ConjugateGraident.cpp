/*
 * Builds the float and double versions of the conjugate-gradient solver, the matrix-vector product
 * and the inner product defined in the header.
 */
#include "ConjugateGraident.h"

template float conjugate_gradient<float>(float**, float*, float*, int const&);
template double conjugate_gradient<double>(double**, double*, double*, int const&);
template void mat_mult<float>(float**, float*, float*, int const&);
template void mat_mult<double>(double**, double*, double*, int const&);
template float inner<float>(float*, float*, int const&);
template double inner<double>(double*, double*, int const&);

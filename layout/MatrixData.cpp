/*
 * Explicit float and double instantiations of MatrixData, matching the header's extern
 * declarations.
 */
#include "MatrixData.h"

template class MatrixData<float>;
template class MatrixData<double>;

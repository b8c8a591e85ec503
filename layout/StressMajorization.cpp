/*
 * Compiles the float and double forms of both stress majorization entries, of updateLz and of
 * maxent stress majorization in this one file.
 */
#include "StressMajorization.h"

template void stressMajorization<float>(float**, float**, float**, int const&, int const&, bool const&);
template void stressMajorization<double>(double**, double**, double**, int const&, int const&, bool const&);
// The overloads without a weight matrix build an n x n matrix of ones and pass it on as the
// weights of the three-matrix form.
template void stressMajorization<float>(float**, float**, int const&, int const&, bool const&);
template void stressMajorization<double>(double**, double**, int const&, int const&, bool const&);
template void updateLz<float>(float**, float**, float**, float**, int const&, int const&);
template void updateLz<double>(double**, double**, double**, double**, int const&, int const&);
template void maxentStressMajorization<float>(float**, float**, int const&, int const&, float const&,
                                              float const&, bool const&);
template void maxentStressMajorization<double>(double**, double**, int const&, int const&, double const&,
                                               double const&, bool const&);

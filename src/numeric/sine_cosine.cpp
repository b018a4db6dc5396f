/*
 * Makes two separate C library calls, one for each value.
 */
#include "numeric/sine_cosine.hpp"

SineCosine LibrarySineCosine(Extended x) { return {std::sin(x), std::cos(x)}; }

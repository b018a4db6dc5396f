#pragma once

#include "errors/element_errors.hpp"

// The decimals an element is written with at least, in the units of the
// report (P and T years, a arcsec, angles degrees): those the orbit catalogue
// itself uses for an orbit of little precision (P and T to 0.001 yr, e to
// 0.0001, a to 0.0001 arcsec, the angles to 0.01 deg), so that a written orbit
// reproduces the fitted one however large its errors. A smaller error shows
// more decimals (the error to two significant digits, the value to its place);
// a larger one never fewer.
inline constexpr int kElementLeastDecimals[kElementCount] = {3, 3, 4, 4, 2, 2, 2};
